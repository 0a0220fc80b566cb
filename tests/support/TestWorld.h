#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/SceneFiles.h"
// Tests register their own fixture components.
#include "engine/scene/TypeBuilder.h"

namespace test_support {

// A world for tests: inline scenes, preferences in memory, the log captured,
// and the clock driven by fixed 1/60 s frames.
class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    using OpenPrefs = std::function<std::unique_ptr<engine::PrefStore>(engine::Log&)>;
    // Preferences in a MemoryPrefStore unless `openPrefs` makes another store.
    explicit TestWorld(engine::InlineScenes scenes = {}, std::uint64_t seed = 1, OpenPrefs openPrefs = {});

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }
    engine::Log& log() { return world_->log(); }
    engine::PrefStore& prefs() { return world_->prefs(); }

    void frame() { world_->frame(kFrame); }
    void frames(int n);
    // Runs frames until this much real time has passed.
    void advance(double seconds);
    // Loads a scene and runs the frame in which it takes effect.
    void load(std::string_view scene);
    // Clicks the button on the object at `path` and runs the frame that
    // handles it. False when there is no such button.
    bool click(std::string_view path);

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace test_support
