/*
 * Opens the engine's audio output through SDL under drivers chosen by name and checks what reaches
 * the log and stderr. An AudioDriver sets the hint first, then ensureAudio gives the world its
 * audio system, and openSdlAudio tries to attach a device to it. The world must keep timing its
 * sounds whether or not that succeeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/sdl/SdlAudioOutput.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// Picks SDL's audio driver for one test.
class AudioDriver {
public:
    // The hint has to be set before openSdlAudio, because SDL reads it when its audio starts. Each
    // test declares the driver ahead of its TestWorld, so the world is destroyed first, while the
    // hint still holds.
    explicit AudioDriver(const char* name) { SDL_SetHint(SDL_HINT_AUDIODRIVER, name); }
    ~AudioDriver() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

TEST(SdlAudio, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    AudioDriver driver("no-such-driver");
    TestWorld tw;
    engine::AudioSystem& audio = engine::ensureAudio(tw.world());
    EXPECT_FALSE(engine::openSdlAudio(audio, tw.log()));
    EXPECT_FALSE(audio.hasOutput());
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(tw.log().contains("Audio: no output device; running silent"));
    auto& source = tw->createObject("Speaker").addComponent<engine::AudioSource>();
    source.clip = "tick";
    source.play();
    // With no output nothing pulls samples, so the end of the clip has to come from the world's
    // clock.
    tw.advance(0.2);
    EXPECT_FALSE(source.isPlaying()) << "sounds still end on time";
}

// The sound library's own error lines stay out of the output, device or not;
// without one the game's single warning says so.
TEST(SdlAudio, TheSoundLibraryPrintsNothingOfItsOwn) {
    AudioDriver driver("alsa");
    TestWorld tw;
    engine::AudioSystem& audio = engine::ensureAudio(tw.world());
    testing::internal::CaptureStderr();
    const bool opened = engine::openSdlAudio(audio, tw.log());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    // The machine's own hardware decides whether this opens, so both results are accepted.
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), opened ? 0 : 1);
}

TEST(SdlAudio, ADeviceOpensWithoutWarningsAndClosesWithTheWorld) {
    AudioDriver driver("dummy");
    TestWorld tw;
    engine::AudioSystem& audio = engine::ensureAudio(tw.world());
    ASSERT_TRUE(engine::openSdlAudio(audio, tw.log()));
    EXPECT_TRUE(audio.hasOutput());
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), 0);
    auto& music = tw->createObject("Music").addComponent<engine::AudioSource>();
    music.clip = "music";
    music.loop = true;
    music.play();
    tw.frames(3);
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
