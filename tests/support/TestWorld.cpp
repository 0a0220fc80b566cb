#include "support/TestWorld.h"

#include <cmath>

#include "engine/core/MemoryPrefStore.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"

namespace test_support {

TestWorld::TestWorld(engine::InlineScenes scenes, std::uint64_t seed, OpenPrefs openPrefs) {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::InlineScenes>(std::move(scenes));
    setup.openPrefs = openPrefs ? std::move(openPrefs)
                                : [](engine::Log&) -> std::unique_ptr<engine::PrefStore> {
                                      return std::make_unique<engine::MemoryPrefStore>();
                                  };
    setup.seed = seed;
    world_ = std::make_unique<engine::World>(std::move(setup));
    // As the game's composition root does: every test world knows the widgets.
    engine::registerUiTypes(world_->types());
    engine::registerAudioTypes(world_->types());
    world_->log().capture();
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void TestWorld::advance(double seconds) {
    // The epsilon absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame: 1.5 s should take 90 frames.
    const double target = world_->time().unscaledTime + seconds;
    while (world_->time().unscaledTime < target - engine::Time::epsilon) frame();
}

void TestWorld::load(std::string_view scene) {
    world_->loadScene(scene);
    frame();
}

bool TestWorld::click(std::string_view path) {
    engine::GameObject* object = world_->find(path);
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) return false;
    // The event runs later, inside the frame, so it holds a Ref and does nothing if the button has
    // gone by then.
    world_->queueUiEvent([ref = engine::Ref<engine::Button>(button)] {
        if (ref) ref->click();
    });
    frame();
    return true;
}

}  // namespace test_support
