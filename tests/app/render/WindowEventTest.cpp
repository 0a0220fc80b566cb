/*
 * Drives a real render system through scripted window events and checks what reaches the screen,
 * the disk and the world. The test queues SDL events in a context that wraps a headless one, and
 * the next world frame polls them, so each group of assertions follows a frame call. Key events
 * toggle the debug overlay or save a screenshot, and a quit event sets the world's quit request.
 * Pixels are read back before and after to prove the overlay was really drawn.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>

#include <unistd.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"

namespace render_test {
namespace {

// A headless context that plays back queued window events, as the SDL
// window would pump them.
class ScriptedContext final : public engine::GraphicsContext {
public:
    explicit ScriptedContext(std::unique_ptr<engine::HeadlessContext> inner) : inner_(std::move(inner)) {}
    ~ScriptedContext() override { endLife(); }

    glm::ivec2 drawableSize() const override { return inner_->drawableSize(); }
    std::string describe() const override { return "scripted " + inner_->describe(); }
    engine::ListenerId addEventListener(EventListener listener) override { return listeners_.add(std::move(listener)); }
    void removeEventListener(engine::ListenerId id) override { listeners_.remove(id); }
    void pollEvents() override {
        // The event is popped only after the listeners have run, so the reference they get stays
        // valid. A push from inside a listener does not move deque elements, and that event is
        // delivered in the same poll.
        for (; !queue_.empty(); queue_.pop_front()) listeners_.invoke(queue_.front());
    }
    void push(SDL_Event e) { queue_.push_back(e); }
    void pressKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
    }

private:
    std::unique_ptr<engine::HeadlessContext> inner_;
    engine::Event<const SDL_Event&> listeners_;
    std::deque<SDL_Event> queue_;
};

TEST(WindowEvents, KeysToggleTheOverlayAndSaveScreenshotsEveryEventReachesListenersAndQuitEnds) {
    engine::Log probe;
    probe.capture();
    auto headless = engine::HeadlessContext::create(kSize, probe);
    // Without a headless context the test is skipped, and the first captured log line serves as
    // the reason.
    if (!headless) GTEST_SKIP() << probe.captured().at(0).text;
    auto scripted = std::make_unique<ScriptedContext>(std::move(headless));
    // Taken before the pointer is moved into the renderer. The object keeps its heap address, so
    // the test can go on pushing events through this reference.
    ScriptedContext& script = *scripted;
    // The process id keeps test processes running at the same time out of each other's directory,
    // and removing it first makes the later count of one file exact.
    const auto shots = std::filesystem::temp_directory_path() / ("render-window-events-" + std::to_string(::getpid()));
    std::filesystem::remove_all(shots);

    test_support::TestWorld world;
    engine::registerRenderTypes(world->types());
    engine::RenderSystemOptions options;
    options.screenshotDir = shots;
    auto& renderer = world->addSystem<engine::RenderSystem>(world.world(), std::move(scripted), options);
    auto& camera = world->createObject("Camera").addComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::Color;
    camera.backgroundColor = glm::vec4(1);
    std::vector<Uint32> heard;
    renderer.addEventListener([&](const SDL_Event& e) { heard.push_back(e.type); });

    world.frame();
    // Baseline taken with the white clear colour and no overlay; the later comparisons are
    // relative to it.
    const Pixel before = Picture{renderer.readPixels(), kSize}.atFromBottom(2, 2);
    script.pressKey(SDLK_F3);
    world.frame();
    EXPECT_TRUE(renderer.overlayVisible());
    const Picture withOverlay{renderer.readPixels(), kSize};
    EXPECT_LT(withOverlay.atFromBottom(2, 2).r, before.r - 50) << "the overlay's panel darkens the bottom-left corner";
    EXPECT_EQ(withOverlay.at(2, 2).r, before.r) << "and leaves the top-left (the hero's portrait) alone";

    // Both keys go out in one poll, in push order: one saves a file, the other hides the overlay
    // again.
    script.pressKey(SDLK_F12);
    script.pressKey(SDLK_F3);
    world.frame();
    EXPECT_FALSE(renderer.overlayVisible());
    ASSERT_TRUE(std::filesystem::exists(shots));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), {}), 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    script.push(quit);
    world.frame();
    EXPECT_TRUE(world->quitRequested());
    // F3, F12 and F3 give three key events before the quit, so keys the renderer handles itself
    // still reach outside listeners.
    EXPECT_EQ(heard, (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYDOWN, SDL_KEYDOWN, SDL_QUIT}));
    std::filesystem::remove_all(shots);
}

}  // namespace
}  // namespace render_test
