/*
 * Plays clips through audio sources in a test world and checks the samples that the mixer gives
 * back. A test sets fields on a source, calls play(), runs a frame and then pulls frames with
 * mix(), so a changed source passes through a frame before it is heard. Two clocks are at work:
 * mix() moves the place in the clip by the frames it draws, while the isPlaying() checks follow
 * the time given to tw.advance(). The fixture builds a new world for each test, but the cases
 * inside one test share its source and the master volume.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// Loud enough that two sources at full volume pass full scale: 0.8 + 0.8 = 1.6, which the mix must
// clamp to 1.
constexpr float kLevel = 0.8f;
// Four different values, so a mixed sample tells which place in the clip it came from.
const std::vector<float> kRamp{0.1f, 0.2f, 0.3f, 0.4f};

// A world with the audio system, a flat clip of 0.1 s, a four-sample ramp
// and one source.
struct Audio : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it, in declaration
    // order.
    TestWorld tw;
    engine::AudioSystem& audio = engine::ensureAudio(tw.world());
    engine::AudioSource& source = tw->createObject("Speaker").addComponent<engine::AudioSource>();

    // Both clips are made at the mixer's own rate, so one clip sample is one mixed frame and
    // results compare directly with kRamp. A rate of 48000 would give "flat" 4800 samples.
    Audio() {
        const int rate = audio.mixer().sampleRate();
        audio.addClip("flat", {rate, std::vector<float>(static_cast<std::size_t>(rate / 10), kLevel)});
        audio.addClip("ramp", {rate, kRamp});
    }
    // The left channel of the next `frames` mixed frames; both channels carry the same.
    std::vector<float> mix(std::size_t frames) {
        // Filled with a value outside the sample range, so a frame the mixer left unwritten shows
        // as -9 and is not taken for silence.
        std::vector<float> out(frames * engine::Mixer::kChannels, -9.0f);
        audio.mixer().mix(out.data(), frames);
        std::vector<float> left;
        for (std::size_t f = 0; f < frames; ++f) {
            EXPECT_EQ(out[2 * f], out[2 * f + 1]);
            left.push_back(out[2 * f]);
        }
        return left;
    }
};

TEST_F(Audio, ASourceMixesAtItsVolumeTimesTheMasterVolume) {
    const struct {
        const char* name;
        float volume;
        float master;
        bool mute;
        bool stopped;
        float gain;
    } cases[] = {
        {"full", 1.0f, 1.0f, false, false, 1.0f},     {"half of half", 0.5f, 0.5f, false, false, 0.25f},
        {"muted", 0.5f, 1.0f, true, false, 0.0f},     {"stopped", 1.0f, 1.0f, false, true, 0.0f},
        {"master off", 1.0f, 0.0f, false, false, 0.0f},
    };
    source.clip = "flat";
    // The expected gain is volume times master, so "half of half" gives 0.8 * 0.25 = 0.2. Volume,
    // mute and master are set afresh in each case because the source is reused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.volume = c.volume;
        source.mute = c.mute;
        audio.setMasterVolume(c.master);
        source.play();
        // Stopped before any frame has run, so the play() just above must leave no sound behind.
        if (c.stopped) source.stop();
        tw.frame();
        for (float sample : mix(64)) EXPECT_FLOAT_EQ(sample, kLevel * c.gain);
    }
    engine::AudioSource& second = tw->createObject("Second").addComponent<engine::AudioSource>();
    second.clip = "flat";
    // The last case left the master volume at 0; without this reset the sum would be silent.
    source.mute = false;
    source.volume = 1.0f;
    audio.setMasterVolume(1.0f);
    source.play();
    second.play();
    tw.frame();
    EXPECT_FLOAT_EQ(mix(1).front(), 1.0f) << "two sources add up, clamped to full scale";
}

TEST_F(Audio, ALoopingClipWrapsAndAOneShotFallsSilent) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "one shot");
        source.clip = "ramp";
        source.loop = loop;
        source.play();
        tw.frame();
        const std::vector<float> mixed = mix(10);
        // Ten frames run past the four samples: frame 4 is 0.1 again in the loop and 0 in the
        // one-shot, and frame 9 is 0.2 against 0.
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            const float expected = loop ? kRamp[i % kRamp.size()] : i < kRamp.size() ? kRamp[i] : 0.0f;
            EXPECT_FLOAT_EQ(mixed[i], expected) << "frame " << i;
        }
    }
}

TEST_F(Audio, PlayRestartsTheClipAndOtherwiseItKeepsItsPlace) {
    source.clip = "ramp";
    source.loop = true;
    source.play();
    tw.frame();
    EXPECT_EQ(mix(3), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    tw.frame();
    EXPECT_FLOAT_EQ(mix(1).front(), 0.4f) << "a new frame does not rewind";
    source.play();
    tw.frame();
    EXPECT_FLOAT_EQ(mix(1).front(), 0.1f);
}

TEST_F(Audio, AOneShotStopsOnceItsClipHasPlayedAndALoopDoesNot) {
    engine::AudioSource& music = tw->createObject("Music").addComponent<engine::AudioSource>();
    music.clip = "flat";
    music.loop = true;
    source.clip = "flat";
    source.play();
    music.play();
    tw.advance(0.05);
    EXPECT_TRUE(source.isPlaying());
    tw.advance(0.1);
    EXPECT_FALSE(source.isPlaying()) << "the clip lasts 0.1 s";
    EXPECT_TRUE(music.isPlaying());
    // At this scale 0.15 s is 1.5 microseconds of scaled time, so a one-shot timed by the scaled
    // clock would still be playing.
    tw->setTimeScale(0.00001);
    music.loop = false;
    music.play();
    tw.advance(0.15);
    EXPECT_FALSE(music.isPlaying()) << "sounds run on unscaled time";
}

TEST_F(Audio, AnUnknownClipIsOneWarningAndSilence) {
    source.clip = "no such sound";
    source.loop = true;
    source.play();
    tw.frames(3);
    // A second play() of the same missing name must not add a second warning.
    source.play();
    tw.frame();
    for (float sample : mix(16)) EXPECT_EQ(sample, 0.0f);
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(tw.log().contains("Audio: no clip 'no such sound'"));
}

TEST_F(Audio, TheGameSoundsAreSynthesizedAndMusicLoopsSeamlessly) {
    // The fixture adds none of these names, so the clips have to come from the audio system
    // itself.
    for (const char* name : {"tick", "hit", "slam", "projectile", "tornado", "transform", "victory", "failure", "music"}) {
        SCOPED_TRACE(name);
        const engine::AudioClip* clip = audio.clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->duration(), 0.02);
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << "audible";
        EXPECT_LE(peak, 1.0f);
    }
    const engine::AudioClip& music = *audio.clip("music");
    EXPECT_NEAR(music.samples.back(), music.samples.front(), 0.02f) << "no jump where the loop wraps";
}

}  // namespace

TEST_F(Audio, APausedGameHoldsItsSoundsWhereTheyStandAndTheAdsGoOn) {
    engine::GameObject& adLayer = tw->createObject("AdLayer");
    // Set on the parent only; the jingle's object below it is covered as well.
    adLayer.setRunsWhilePaused(true);
    engine::AudioSource& jingle = tw->createObject("Jingle", &adLayer).addComponent<engine::AudioSource>();
    jingle.clip = "ramp";
    jingle.loop = true;
    source.clip = "ramp";
    source.loop = true;
    source.play();
    jingle.play();
    tw.frame();
    EXPECT_FLOAT_EQ(mix(1).front(), 0.2f) << "both at the ramp's first sample";
    engine::GamePause pause = tw->pauseGame();
    tw.frame();
    // The sum tells the outcomes apart: 0.2 + 0 is right, both sounds going on would give 0.4, and
    // both held would give 0.
    EXPECT_FLOAT_EQ(mix(1).front(), 0.2f) << "only the ad's sound goes on, at its second sample";
    pause.release();
    tw.frame();
    EXPECT_FLOAT_EQ(mix(1).front(), 0.2f + 0.3f) << "the game's sound goes on from its second sample";

    // A one-shot's length counts only the time it was heard.
    source.loop = false;
    source.clip = "flat";
    source.play();
    tw.advance(0.05);
    pause = tw->pauseGame();
    tw.advance(1.0);
    EXPECT_TRUE(source.isPlaying()) << "the pause does not use up the clip";
    pause.release();
    // Heard time is 0.05 + 0.07 = 0.12 s, past the clip's 0.1 s; the paused second in between does
    // not count.
    tw.advance(0.07);
    EXPECT_FALSE(source.isPlaying());
}
