/*
 * Takes one FoundOnChange through a chain of hierarchy changes and compares what it finds after
 * each. The same finder and scene serve throughout, so each step builds on the one before and
 * their order matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/FoundOnChange.h"
#include "support/TestWorld.h"

namespace {

struct Marker : engine::Component {};

std::vector<std::string> names(const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (const Marker* m : found) out.push_back(m->gameObject().name());
    return out;
}

// The root named `name`, active or not (World::find sees active ones only).
engine::GameObject& root(engine::World& world, const std::string& name) {
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        if (world.root(i).name() == name) return world.root(i);
    throw std::runtime_error("no root " + name);
}

// What a per-frame driver keeps must follow the scene: objects switched on,
// off, destroyed (at once, before the frame deletes them) and added.
TEST(FoundOnChange, FollowsEveryChangeOfTheHierarchyAndNothingElse) {
    test_support::TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "A", "components": [{"type": "Marker"}]},
        {"name": "B", "active": false, "components": [{"type": "Marker"}]}]})"));
    // Has to come before the load, which creates the components by this type name.
    tw->types().add<Marker>("Marker");
    tw.load("Main");
    game::FoundOnChange<Marker> markers;
    using Names = std::vector<std::string>;
    // B has a Marker too but starts inactive, so it must not be listed.
    EXPECT_EQ(names(markers.all(tw.world())), Names{"A"});

    tw->find("A")->transform().setPosition({1.0f, 2.0f, 3.0f});
    const Marker* first = markers.first(tw.world());
    EXPECT_EQ(first, tw->find("A")->getComponent<Marker>()) << "a move changes nothing found";

    // B is still off, so it is looked up through the roots.
    engine::GameObject& b = root(tw.world(), "B");
    b.setActive(true);
    EXPECT_EQ(names(markers.all(tw.world())), (Names{"A", "B"}));

    // Checked on both sides of the frame: A must leave the list while its object still awaits
    // deletion, and the deletion itself must change nothing more.
    tw->destroy(*tw->find("A"));
    EXPECT_EQ(names(markers.all(tw.world())), Names{"B"}) << "going at the end of the frame is gone already";
    tw.frame();
    EXPECT_EQ(names(markers.all(tw.world())), Names{"B"});

    tw->createObject("C").addComponent<Marker>();
    EXPECT_EQ(names(markers.all(tw.world())), (Names{"B", "C"}));
    // A is gone and B is off again, which leaves C as the first.
    b.setActive(false);
    EXPECT_EQ(markers.first(tw.world())->gameObject().name(), "C");
}

}  // namespace
