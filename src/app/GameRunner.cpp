/*
 * Turns the settings into a run, steps it frame by frame and maps how it ended to an exit code.
 * GameRun::start takes the prefs lock, builds the world, then adds the input replay, renderer,
 * devices and bots before loading the first scene. step() advances one frame and tells whether
 * another should follow; finish() logs, writes the screenshot and dump, and picks the code.
 * runGame drives the three in a plain loop, while a host with its own frame callback calls them
 * itself. What they share sits in GameRun::State, whose raw pointers refer to systems held by its
 * world.
 */
#include "app/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "shared/DeveloperMode.h"
#include "shared/SavedProgress.h"
#include "app/AdCloser.h"
#include "app/AutoplayBot.h"
#include "app/InputScript.h"
#include "app/FlowBot.h"
#include "app/MissionReporter.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/net/WebSystem.h"
#include "engine/platform/SystemAddressOpener.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserAddressOpener.h"
#endif
#include "engine/prefs/PrefsLock.h"
#include "engine/prefs/PrefsPath.h"
#ifndef __EMSCRIPTEN__
#include "engine/render/HeadlessContext.h"
#endif
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/SceneFiles.h"
#include "engine/scene/TypeSchema.h"
#include "engine/sdl/SdlAudioOutput.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlScreenSleep.h"
#include "sdk/SimulatedAdNetworks.h"
#include "promo/PromoService.h"

#ifndef GAME_CONTENT_DIR
// Used when the build defines no directory. The path is relative, so it depends on the working
// directory unless the settings give a content path.
#define GAME_CONTENT_DIR "content"
#endif

namespace game {

namespace {
// Seconds of game time per fixed frame, and also the real time a headless frame is stretched to
// while web requests are out.
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr const char* kMissionScene = "Mission";

#ifdef __EMSCRIPTEN__
// The page's canvas, with WebGL 2 (GL ES 3.0), sized by the page.
std::unique_ptr<engine::GraphicsContext> openContext(engine::World& world, const Settings& settings,
                                                     std::string& error) {
    if (settings.headless) {
        error = "--headless has no meaning in the browser";
        return nullptr;
    }
    // The third value is full screen, where the desktop passes !windowed, and the last asks for GL
    // ES, which is always on here.
    engine::WindowOptions options{kGameTitle, {settings.size.width, settings.size.height}, false, true, true};
    auto window = engine::SdlWindowContext::create(options, world.log());
    if (!window) error = "cannot draw on the page's canvas with WebGL 2 (see the line above)";
    return window;
}
#else
// Either variable is enough, and one that is set but empty counts as unset.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

std::unique_ptr<engine::GraphicsContext> openContext(engine::World& world, const Settings& settings,
                                                     std::string& error) {
    // Handled before the display check, because a headless context has to work on a machine with
    // no display. attachRenderer gets here in a headless run only when a screenshot is wanted,
    // hence the wording of the error.
    if (settings.headless) {
        const auto api = settings.gles ? engine::HeadlessContext::Api::GLES30 : engine::HeadlessContext::Api::DesktopGL33;
        auto context = engine::HeadlessContext::create({settings.size.width, settings.size.height}, world.log(), api);
        if (!context) error = "no headless GL context for --screenshot (see the line above)";
        return context;
    }
    if (!hasDisplay()) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless, or in a virtual display: "
                "xvfb-run -a game ...";
        return nullptr;
    }
    engine::WindowOptions options{kGameTitle, {settings.size.width, settings.size.height}, !settings.windowed, true,
                                  settings.gles};
    auto window = engine::SdlWindowContext::create(options, world.log());
    if (!window) {
        error = "cannot open the game window (see the line above); run with --headless, or in a virtual display: "
                "xvfb-run -a game ...";
    }
    return window;
}
#endif

// Headless runs step fixed frames; a window follows the wall clock.
bool stepsFixedFrames(const Settings& settings) {
#ifdef __EMSCRIPTEN__
    // A browser on a software GL may draw far below 60 frames a second: the
    // bot plays there as it does headless, 1/60 s a frame, so it plays alike.
    if (settings.autoplay) return true;
#endif
    return settings.headless;
}

// Gives the length of the next frame in seconds: 1/60 whatever the real time when fixed, else the
// wall time since the previous call. The first call measures from construction, so start() makes
// the real clock last and its own setup time is not counted as game time.
class FrameClock {
public:
    explicit FrameClock(bool fixed) : fixed_(fixed), last_(std::chrono::steady_clock::now()) {}
    double next() {
        if (fixed_) return kHeadlessFrame;
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    bool fixed_;
    std::chrono::steady_clock::time_point last_;
};

// Keyboard, mouse, touch and pads from the window, and the sound device,
// for as long as the window is open.
class DesktopDevices {
public:
    DesktopDevices(engine::World& world, engine::RenderSystem& renderer, bool mouseLookAlways)
        : renderer_(renderer), input_(world, engine::windowToCanvas) {
        input_.enableControllers();
        // The two flags are opposites: looking around always means the right button is not needed.
        input_.setMouseLookNeedsRightButton(!mouseLookAlways);
        // The callback keeps `this`, so the object must stay where it is (copying is deleted) and
        // the destructor has to remove the listener before input_ is gone.
        listener_ = renderer_.addEventListener([this](const SDL_Event& e) { input_.handle(e); });
        engine::openSdlAudio(engine::ensureAudio(world), world.log());
        world.setScreenSleep(std::make_unique<engine::SdlScreenSleep>());
    }
    ~DesktopDevices() { renderer_.removeEventListener(listener_); }
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;

private:
    engine::RenderSystem& renderer_;
    engine::SdlInput input_;
    engine::ListenerId listener_ = 0;
};

// A window's frame rate and where its frames went, for the log.
void reportFrameTimes(engine::World& world, const engine::RenderSystem* renderer, const Settings& settings) {
    if (!renderer || settings.headless) return;
    const auto& t = renderer->frameTotals();
    if (t.frames == 0) return;
    // The game's share is what remains of the frame after drawing and showing, kept from going
    // below zero. With 600 frames, 10000 ms in all, 3000 drawing and 6000 showing, the line reads
    // 16.7 ms (60.0 fps): game 1.7, draw 5.0, show 10.0.
    const double frame = t.frameMs / t.frames;
    char line[200];
    std::snprintf(line, sizeof line,
                  "Render: %d frames at %.1f ms on average (%.1f fps): game %.1f, draw %.1f, show %.1f ms", t.frames,
                  frame, 1000.0 / frame, std::max(0.0, frame - (t.drawMs + t.showMs) / t.frames), t.drawMs / t.frames,
                  t.showMs / t.frames);
    world.log().info(line);
}

// Both the lock and the prefs store take their path from here; they must name the same file, or
// the lock would guard nothing.
std::filesystem::path prefsFileOf(const Settings& settings) {
    return settings.prefs.value_or(engine::defaultPrefsPath(kGameDirName));
}

std::string sceneNames(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& name : list) out += (out.empty() ? "" : ", ") + engine::printable(name);
    return out.empty() ? "(none)" : out;
}

// The scene the run opens first, by name; empty when the list has none.
std::string firstSceneOf(const Settings& settings, const engine::World& world) {
    // A named scene wins over a mission; with both given, the mission number is still written to
    // the progress in start(). An empty result makes step() fail the run after its first frame.
    if (settings.scene) return *settings.scene;
    if (settings.mission) return kMissionScene;
    return world.sceneList().empty() ? std::string() : world.sceneList().front();
}

// Headless frames run as fast as they can; while web requests are out they
// keep to real time, so replies arrive at the game time they would in play.
void keepRealTimeWhileRequestsRun(const engine::World& world, std::chrono::steady_clock::time_point frameStart) {
    const auto* web = world.system<engine::WebSystem>();
    if (!web || web->inFlight() == 0) return;
    // Measured from the start of the frame, so its own work counts: after 5 ms of work it sleeps
    // about 11.7 ms, and a frame that already took longer than 1/60 s does not wait.
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(kHeadlessFrame)));
}

// True also when no screenshot was asked for; one that was asked for without a renderer is a
// failure.
bool saveFinalScreenshot(engine::RenderSystem* renderer, const Settings& settings) {
    if (!settings.screenshot) return true;
    return renderer && renderer->saveScreenshot(*settings.screenshot);
}

bool writeDump(const engine::World& world, const Settings& settings) {
    if (!settings.dump) return true;
    std::ofstream out(*settings.dump, std::ios::binary | std::ios::trunc);
    out << engine::dumpScene(world);
    // Closing flushes what is still buffered, so the test below also sees an error in the last
    // write, such as a full disk. A file that could not be opened fails the same test.
    out.close();
    if (out) return true;
    std::cerr << "game: cannot write --dump " << settings.dump->string() << "\n";
    return false;
}
}  // namespace

// Needs no world or content. It makes the same two registrations as makeWorld, so a new group of
// types has to be added in both places for the schema to match what the scenes can use.
std::string typeList() {
    engine::TypeRegistry types;
    engine::registerRenderTypes(types);
    registerGameTypes(types);
    return engine::typeSchema(types).dump(2);
}

// Returns null, with the reason printed, when the content directory throws a ContentError. The
// world it returns has no renderer, devices or bots and no scene loaded yet; start() adds those.
std::unique_ptr<engine::World> makeWorld(const Settings& settings) {
    std::unique_ptr<engine::SceneSource> scenes;
    try {
        scenes = std::make_unique<engine::ContentDirectory>(settings.content.value_or(GAME_CONTENT_DIR));
    } catch (const engine::ContentError& e) {
        std::cerr << engine::printable(e.what(), engine::kMaxLogLine) << "\n";
        return nullptr;
    }
    const auto prefsFile = prefsFileOf(settings);
    // Captures the path by value, so the function does not depend on this call's local variable.
    // The log is a parameter because it belongs to the world, which does not exist yet.
    auto openPrefs = [prefsFile](engine::Log& log) { return engine::SqlitePrefStore::open(prefsFile, log); };
    auto world = std::make_unique<engine::World>(engine::WorldSetup{std::move(scenes), openPrefs, settings.seed});
    engine::registerRenderTypes(world->types());
    registerGameTypes(world->types());
    // Headless runs have nobody to close an ad: shown ads end by themselves. In
    // a window (and in the browser) the bot closes them as a player does.
    sdk::installSimulatedAdNetworks(*world, settings.ads, {settings.headless, settings.seed});
    const std::string catalogBase = settings.catalogBase.value_or(promo::defaultCatalogBase());
    const std::string fallbackBase = settings.fallbackBase.value_or(promo::defaultFallbackBase());
    world->addSystem<promo::PromoService>(catalogBase, fallbackBase);
    // Headless runs (tests, CI) record the pages they would open.
#ifdef __EMSCRIPTEN__
    world->setAddressOpener(std::make_unique<engine::BrowserAddressOpener>(world->log()));
#else
    if (!settings.headless) world->setAddressOpener(std::make_unique<engine::SystemAddressOpener>(world->log()));
#endif
    engine::WebSettings web;
    web.offline = settings.offline;
    if (settings.caFile) web.caFile = *settings.caFile;
    // A promotion server on this machine counts as reachable network.
    web.serviceHosts = {promo::hostOf(catalogBase), promo::hostOf(fallbackBase)};
    world->addSystem<engine::WebSystem>(*world, std::move(web));
    if (settings.developer) world->addSystem<shared::DeveloperMode>();
    return world;
}

// A null result has two meanings, told apart by `error`: empty text means a headless run that
// needs no picture, any other text is a failure. Callers must test the text, not the pointer.
engine::RenderSystem* attachRenderer(engine::World& world, const Settings& settings, std::string& error) {
    error.clear();
    if (settings.headless && !settings.screenshot) return nullptr;
    auto context = openContext(world, settings, error);
    if (!context) return nullptr;
    engine::RenderSystemOptions options;
    options.contentRoot = settings.content.value_or(GAME_CONTENT_DIR);
    options.screenshotPrefix = kGameDirName;
    auto& renderer = world.addSystem<engine::RenderSystem>(world, std::move(context), options);
    // The system is already in the world at this point and stays there on failure, so the caller
    // has to give up the whole world, as start() does.
    if (!renderer.hasGraphics()) {
        error = "the renderer cannot start (see the line above)";
        return nullptr;
    }
    return &renderer;
}

// The order of the members matters, since they are destroyed from last to first: the devices
// unhook from the renderer while the world still holds it, then the world goes, and the prefs lock
// is released after it.
struct GameRun::State {
    Settings settings;
    std::optional<engine::PrefsLockAttempt> lock;
    std::unique_ptr<engine::World> world;
    InputReplay* replay = nullptr;
    engine::RenderSystem* renderer = nullptr;
    std::unique_ptr<DesktopDevices> devices;
    MissionReporter* autoplay = nullptr;
    FlowBot* flow = nullptr;
    std::string firstScene;
    // Whether a bot will end the run by itself. If so, a headless run without a time limit does
    // not stop merely because its input script has run out.
    bool botEnds = false;
    // Only a placeholder until start() replaces it.
    FrameClock clock{true};
    bool capped = false;
    bool opening = true;
    // Set when the first scene did not load. finish() then returns it at once, without a log line,
    // screenshot or dump.
    std::optional<int> failed;
};

GameRun::GameRun(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, because the unique_ptr must be able to delete it.
GameRun::~GameRun() = default;

// On null, exitCode tells why: 2 for an input script or scene name that cannot be used, 1 for
// other failures. It is 0 when a run is returned.
std::unique_ptr<GameRun> GameRun::start(const Settings& settings, int& exitCode) {
    auto s = std::make_unique<State>();
    s->settings = settings;
    // Read before the lock is taken and the world built, so a bad script ends the run without
    // touching the prefs.
    std::optional<InputScript> script;
    if (settings.input) {
        std::string error;
        script = loadInputScript(*settings.input, error);
        if (!script) {
            std::cerr << "game: --input " << error << "\n";
            exitCode = 2;
            return nullptr;
        }
    }
    // Must come before makeWorld, which sets up the prefs store on the same file. A lock held
    // elsewhere ends the run; one that cannot be had at all only gives a warning, and the run goes
    // on.
    s->lock = engine::PrefsLock::acquire(prefsFileOf(settings));
    if (s->lock->outcome == engine::PrefsLock::Outcome::InUse) {
        std::cerr << "game: " << s->lock->message << "\n";
        exitCode = 1;
        return nullptr;
    }
    if (s->lock->outcome == engine::PrefsLock::Outcome::Unavailable) std::cerr << "[warning] " << s->lock->message << "\n";
    s->world = makeWorld(settings);
    // Set ahead for the failures below, which then only need to return; the unknown scene
    // overrides it with 2, and the end of the function with 0.
    exitCode = 1;
    if (!s->world) return nullptr;
    engine::World& world = *s->world;
    if (const auto& list = world.sceneList();
        settings.scene && std::find(list.begin(), list.end(), *settings.scene) == list.end()) {
        std::cerr << "game: --scene: no scene '" << engine::printable(*settings.scene) << "'; the scenes are: "
                  << sceneNames(list) << "\n";
        exitCode = 2;
        return nullptr;
    }
    // First among the systems: what it plays is seen in the same frame.
    if (script) s->replay = &world.addSystem<InputReplay>(world, std::move(*script));
    // The mission is passed on through the saved progress, not as an argument to the scene, so it
    // has to be written before loadScene.
    if (settings.mission) shared::SavedProgress(world.prefs()).setCurrentLevel(*settings.mission);
    std::string renderError;
    s->renderer = attachRenderer(world, settings, renderError);
    if (!renderError.empty()) {
        std::cerr << "game: " << renderError << "\n";
        return nullptr;
    }
    if (s->renderer && !settings.headless)
        s->devices = std::make_unique<DesktopDevices>(world, *s->renderer, settings.mouseLookAlways);
    // --autoplay with a mission plays that mission; without one, the whole flow.
    s->autoplay = settings.autoplay ? &startAutoplay(world, std::cout, settings.pace, settings.seed) : nullptr;
    // Added for both kinds of autoplay, while the FlowBot below joins only when neither a mission
    // nor a scene was named.
    if (s->autoplay) world.addSystem<AdCloser>(world);
    if (s->autoplay && !settings.mission && !settings.scene)
        s->flow = &world.addSystem<FlowBot>(world, *s->autoplay, std::cout, settings.missions);
    s->firstScene = firstSceneOf(settings, world);
    world.loadScene(s->firstScene);
    // The flow with 3 missions gives true and with 0, which has no end, false. A single-mission
    // bot gives true, and no bot gives false.
    s->botEnds = s->flow ? settings.missions > 0 : s->autoplay != nullptr;
    s->clock = FrameClock(stepsFixedFrames(settings));
    exitCode = 0;
    return std::unique_ptr<GameRun>(new GameRun(std::move(s)));
}

// Runs one frame and returns true if another should follow. After a quit or a failed opening,
// further calls return false without running a frame.
bool GameRun::step() {
    State& s = *state_;
    engine::World& world = *s.world;
    if (world.quitRequested() || s.failed) return false;
    const auto frameStart = std::chrono::steady_clock::now();
    world.frame(s.clock.next());
    // Broken content must fail automation, not run an empty world.
    if (std::exchange(s.opening, false) && (s.firstScene.empty() || world.activeSceneName() != s.firstScene)) {
        // Checked after the first frame only, as the exchange clears `opening`; later the game may
        // change scenes freely.
        std::cerr << "game: scene '" << engine::printable(s.firstScene) << "' did not load (see the error above)\n";
        s.failed = 1;
        return false;
    }
    if (s.settings.headless) keepRealTimeWhileRequestsRun(world, frameStart);
    // With a flow, only the flow's own count ends the run; the mission bot being finished after
    // one mission must not.
    if (s.flow ? s.flow->finished() : s.autoplay && s.autoplay->finished()) return false;
    const double limit = s.settings.seconds;
    // Adding up 1/60 s steps can land a hair below the limit. The epsilon lets that count as
    // reached, so a 2 second run ends at about 120 fixed frames and not one later. A limit of 0 or
    // less means none.
    s.capped = limit > 0.0 && world.time().unscaledTime >= limit - engine::Time::epsilon;
    if (s.capped) return false;
    // A bot with an end in sight ends the run itself; else a headless run is its inputs.
    if (limit <= 0.0 && s.settings.headless && !s.botEnds && (!s.replay || s.replay->finished())) return false;
    // The frame just run may itself have asked to quit.
    return !world.quitRequested();
}

// Meant to be called once, after the last step. The files are written while the world and renderer
// still exist, so they show the state of the final frame.
int GameRun::finish() {
    State& s = *state_;
    if (s.failed) return *s.failed;
    engine::World& world = *s.world;
    if (s.autoplay && s.capped) s.autoplay->reportStopped(s.settings.seconds);
    world.log().info(std::string(s.capped ? "Game: stopped by --seconds after " : "Game: ran ") +
                     std::to_string(world.time().frameCount) + " frames in scene '" + world.activeSceneName() + "'");
    reportFrameTimes(world, s.renderer, s.settings);
    const bool shot = saveFinalScreenshot(s.renderer, s.settings);
    const bool dumped = writeDump(world, s.settings);
    // Both results were stored first, so a failed screenshot does not keep the dump from being
    // written.
    const bool saved = shot && dumped;
    // A file that could not be written outranks the bot's verdict: with every mission won but the
    // dump failing, the code is 1. The flow's verdict comes before that of the mission bot it
    // works with.
    if (s.flow) return saved ? s.flow->exitCode() : 1;
    if (s.autoplay) return saved ? s.autoplay->exitCode() : 1;
    return saved ? 0 : 1;
}

// The reference is good only as long as the run lives.
engine::World& GameRun::world() { return *state_->world; }

int runGame(const Settings& settings) {
    // First: once the prefs file exists, a signal ends the run cleanly.
    const StopSignals signals;
    int exitCode = 0;
    const std::unique_ptr<GameRun> run = GameRun::start(settings, exitCode);
    if (!run) return exitCode;
    // Signals are looked at between frames, so one that arrives during a frame lets it complete.
    // The run then still goes through finish(), with its log, screenshot and dump.
    while (signals.received() == 0 && run->step()) {
    }
    if (const int signal = signals.received(); signal != 0)
        run->world().log().info("Game: " + StopSignals::nameOf(signal) + " received; ending the run as a quit");
    return run->finish();
}

}  // namespace game
