#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Pace.h"
#include "sdk/AdSettings.h"

namespace game {

inline constexpr const char* kGameTitle = "Skyline Giants";
inline constexpr const char* kGameDirName = "skyline-giants";
inline constexpr const char* kGameVersion = "0.1.0";
inline constexpr int kFirstMission = 1;
inline constexpr int kLastMission = 20;
// The longest run --seconds or a script's time may name: over eleven days of
// play, where a mistyped exponent would mean forever.
inline constexpr double kMaxRunSeconds = 1'000'000.0;

struct WindowSize {
    int width = 1280;
    int height = 720;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What the command line sets. Absent values keep these defaults.
struct Settings {
    bool headless = false;
    bool windowed = false;              // default: fullscreen
    WindowSize size;                    // the window, or the headless picture
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
    bool showHelp = false;
    bool showVersion = false;
    // Write every registered component type as JSON and exit.
    bool showTypes = false;
    std::optional<std::string> scene;  // default: the start-up scene
    double seconds = 0.0;              // 0: run until quit
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> prefs;
    std::optional<std::filesystem::path> content;
    std::optional<int> mission;  // written to "CurrentLevel" before the first scene opens
    bool autoplay = false;  // a bot plays the mission (or, without a mission, the whole flow)
    int missions = 0;       // with the flow: end after this many missions (0: no end)
    Pace pace = Pace::Full;  // with --autoplay: how fast the bot's hands are
    std::optional<std::filesystem::path> input;  // a script of timed inputs to replay
    std::optional<std::filesystem::path> dump;   // the scene as JSON when the run ends
    bool mouseLookAlways = false;  // default: the mouse looks while the right button is held
    sdk::AdSettings ads;    // default: what a player meets in the field
    // Scheme, host and port of the promotion catalog and of the fallback list.
    std::optional<std::string> catalogBase;
    std::optional<std::string> fallbackBase;
    bool offline = false;   // the platform reports no network; web requests fail
    bool gles = false;      // OpenGL ES 3.0 (a phone's API) instead of GL 3.3 core
    std::optional<std::filesystem::path> caFile;  // extra trusted CA (PEM) for HTTPS
    bool developer = false;  // the screens show their test tools
};

struct ParseResult {
    Settings settings;
    std::string error;  // empty when the arguments are fine
};

ParseResult parseSettings(const std::vector<std::string>& args);
std::string usage();

}  // namespace game
