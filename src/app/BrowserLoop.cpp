#include "app/BrowserLoop.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameRunner.h"

namespace game {

namespace {
constexpr auto kSaveInterval = std::chrono::seconds(2);

// The page copies the saves folder to IndexedDB (index.html).
void writeSavesBack() {
    EM_ASM({ if (Module.syncSaves) Module.syncSaves(); });
}

struct BrowserRun {
    std::unique_ptr<GameRun> run;
    std::chrono::steady_clock::time_point lastSave = std::chrono::steady_clock::now();
    std::string drawnScene;
};

// One line when a scene's first frame is drawn, timed from the page's start
// (the browser test holds the first mission frame to its budget).
void reportFirstFrame(BrowserRun& browser) {
    const std::string& scene = browser.run->world().activeSceneName();
    if (scene == browser.drawnScene) return;
    browser.drawnScene = scene;
    std::printf("game: first frame of scene '%s' at %.0f ms after the page started\n", scene.c_str(),
                emscripten_get_now());
    std::fflush(stdout);
}

void animationFrame(void* state) {
    auto& browser = *static_cast<BrowserRun*>(state);
    if (browser.run->step()) {
        reportFirstFrame(browser);
        const auto now = std::chrono::steady_clock::now();
        if (now - browser.lastSave >= kSaveInterval) {
            writeSavesBack();
            browser.lastSave = now;
        }
        return;
    }
    const int exitCode = browser.run->finish();
    // The loop handed its state over at the start; it ends here.
    emscripten_cancel_main_loop();
    std::unique_ptr<BrowserRun>(&browser).reset();
    writeSavesBack();
    std::printf("game: exit %d\n", exitCode);
    std::fflush(stdout);
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, exitCode);
}
}  // namespace

void runGameInBrowser(const Settings& settings) {
    int exitCode = 0;
    auto browser = std::make_unique<BrowserRun>();
    browser->run = GameRun::start(settings, exitCode);
    if (!browser->run) {
        std::printf("game: exit %d\n", exitCode);
        std::fflush(stdout);
        std::exit(exitCode);
    }
    // The loop owns the run from here (main's stack does not outlive this
    // call); 0: the browser's animation frame callback sets the pace.
    emscripten_set_main_loop_arg(animationFrame, browser.release(), 0, 1);
    std::abort();  // not reached: the call above never returns
}

}  // namespace game
