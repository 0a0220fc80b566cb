/*
 * Shared test fixtures that turn the engine's callbacks into a list of strings which tests compare
 * in order. A journal lives in the world as a system; recorder components find it through their
 * world and append a line for each hook. Since systems and components write to the same list, the
 * order between them can be checked too.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/TypeBuilder.h"

namespace engine_test {

// Collects what fixture components and systems saw, in order.
class Journal final : public engine::WorldSystem {
public:
    std::vector<std::string> lines;
    // Off by default, so tests about component hooks are not cluttered by system phases.
    bool recordSystems = false;

    void add(std::string line) { lines.push_back(std::move(line)); }
    void fixedStep(double) override { system("physics"); }
    void input() override { system("input"); }
    void animate(double) override { system("animate"); }
    void render() override { system("render"); }
    void clear() { lines.clear(); }
    // Hands over the lines and leaves the list empty, so the next check sees only what came later.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

private:
    void system(const char* what) {
        if (recordSystems) add(what);
    }
};

inline Journal& journalOf(engine::World& world) {
    // Looks before adding, so every caller in a world shares one journal.
    if (auto* j = world.system<Journal>()) return *j;
    return world.addSystem<Journal>();
}

// Writes "<label>.<hook>" for every hook it receives. Optional actions make
// it switch another object on in start or off in update.
class Recorder : public engine::Component {
public:
    std::string label = "r";
    bool recordFrames = true;
    engine::Ref<engine::GameObject> activateInStart;
    engine::Ref<engine::GameObject> target;
    // Counts even when recordFrames is false, so a test can check updates without journal lines.
    int updates = 0;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        // Activation happens inside the start phase, which lets tests chain starts from one object
        // to the next.
        if (activateInStart) activateInStart->setActive(true);
    }
    void update() override {
        ++updates;
        if (recordFrames) note("update");
    }
    void lateUpdate() override {
        if (recordFrames) note("lateUpdate");
    }
    void fixedUpdate() override {
        if (recordFrames) note("fixedUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const char* hook) { journalOf(world()).add(label + "." + hook); }
};

inline void registerFixtures(engine::TypeRegistry& types) {
    types.add<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("recordFrames", &Recorder::recordFrames)
        .field("activateInStart", &Recorder::activateInStart)
        .field("target", &Recorder::target);
}

}  // namespace engine_test
