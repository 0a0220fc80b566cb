/*
 * Drives physics scenes step by step and checks which trigger events the probe components
 * recorded. The scene tests build a world from JSON text, with a zone placed first and a hero
 * last, then move or toggle the hero or the zone and compare the probes' counters with the physics
 * world's own contact count. One parameterised suite sends the hero right through the zone, the
 * other ends an existing contact by switching something off. The last test leaves scenes aside and
 * feeds touches by hand to the contact bookkeeping, where each finish() turns the touches since
 * the previous one into a list of changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerContacts.h"

using engine::Rigidbody;
using physics_test::componentOf;
using physics_test::loadScene;
using physics_test::physicsOf;
using physics_test::steps;
using physics_test::TriggerProbe;
using ::testing::ElementsAre;

namespace {

// A trigger box (two listeners) with a static wall in a corner of it, out of
// the hero's way: static colliders never touch triggers.
const std::string kZone = R"(
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
                                 {"type":"TriggerProbe","label":"a"},{"type":"TriggerProbe","label":"b"}]},
    {"name":"Wall","position":[0,0.75,0.75],"components":[{"type":"BoxCollider","size":[0.4,0.4,0.4]}]})";

// The object must be active when this is called: find() skips inactive ones and the result is used
// without a check.
std::vector<TriggerProbe*> probesOf(test_support::TestWorld& tw, const char* path) {
    return tw->find(path)->getComponents<TriggerProbe>();
}

struct PassCase {
    std::string name;
    std::string hero;
    // The object whose collider the zone meets.
    std::string touching;
    // Moves the hero through the zone along +X at 5 m/s for three seconds.
    std::function<void(test_support::TestWorld&)> run;
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

// At 0.02 s a step, 150 steps are 3 s, so a hero starting at x = -5 travels about 15 m and ends
// near x = 10, well beyond the zone.
void pushedByVelocity(test_support::TestWorld& tw) {
    componentOf<Rigidbody>(tw, "Hero").setVelocity({5.0f, 0.0f, 0.0f});
    steps(tw, 150);
}

// The move is cut into 0.1 m pieces with a step after each, so physics sees the hero inside the
// zone. A single 15 m jump would skip over the box without any contact.
void movedByTheGame(test_support::TestWorld& tw) {
    for (int i = 0; i < 150; ++i) {
        tw->find("Hero")->transform().translate({5.0f * 0.02f, 0.0f, 0.0f});
        steps(tw, 1);
    }
}

class TriggerPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(TriggerPass, GivesOneEnterAndOneExitToEveryComponentOfBothObjects) {
    auto tw = loadScene("[" + kZone + "," + GetParam().hero + "]");
    GetParam().run(tw);
    // The sphere leaves the box once its centre passes x = 1.5. Without this check a hero that got
    // stuck would show up only as a puzzling missing exit.
    ASSERT_GT(tw->find("Hero")->transform().position().x, 5.0f) << "the hero went through";

    for (TriggerProbe* zone : probesOf(tw, "Zone")) {
        SCOPED_TRACE("zone listener " + zone->label);
        EXPECT_EQ(zone->enters, 1);
        EXPECT_EQ(zone->exits, 1);
        EXPECT_EQ(zone->playerEnters, 1);
        // The name is that of the object holding the collider, not the body: with the collider on
        // a child, the zone has to report "Feet" although "Hero" carries the Rigidbody.
        EXPECT_THAT(zone->others, ElementsAre(GetParam().touching)) << "never the static wall";
        // The sphere (radius 0.5) meets the box face at x = -1. Contacts are
        // found at the start of a step and reported after it: up to two
        // steps of travel (0.1 each) late, never before touching.
        ASSERT_EQ(zone->otherPositionAtEnter.size(), 1u);
        // The lower bound is the centre's position at first touch, -1 - 0.5 = -1.5. The upper one
        // allows two steps of 0.1 plus 0.01 for rounding, so the enter must arrive before x =
        // -1.29.
        EXPECT_GT(zone->otherPositionAtEnter[0].x, -1.5f);
        EXPECT_LT(zone->otherPositionAtEnter[0].x, -1.5f + 0.21f);
    }
    // The hero's probe sits beside the Rigidbody, so in the child collider case this also shows
    // that a contact of the child reaches the components of the body's object.
    std::vector<TriggerProbe*> hero = probesOf(tw, "Hero");
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0]->enters, 1);
    EXPECT_EQ(hero[0]->exits, 1);
    EXPECT_THAT(hero[0]->others, ElementsAre("Zone"));
    // A contact that was reported as ended but still kept in the books would show here.
    EXPECT_EQ(physicsOf(tw).triggerContactCount(), 0u);
}

// Each hero starts at x = -5, clear of the zone, and travels along the x axis. The wall's nearest
// edge is 0.55 away in both y and z, about 0.78 from that axis, so the sphere of radius 0.5 passes
// it.
INSTANTIATE_TEST_SUITE_P(Movers, TriggerPass,
                         ::testing::Values(PassCase{"DynamicBody",
                                                    R"({"name":"Hero","tag":"Player","position":[-5,0,0],"components":[
                     {"type":"Rigidbody","useGravity":false},{"type":"SphereCollider"},{"type":"TriggerProbe"}]})",
                                                    "Hero", pushedByVelocity},
                                           PassCase{"KinematicBody",
                                                    R"({"name":"Hero","tag":"Player","position":[-5,0,0],"components":[
                     {"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider"},{"type":"TriggerProbe"}]})",
                                                    "Hero", movedByTheGame},
                                           PassCase{"ChildColliderOfABody",
                                                    R"({"name":"Hero","tag":"Player","position":[-5,0,0],"components":[
                     {"type":"Rigidbody","useGravity":false},{"type":"TriggerProbe"}],
                     "children":[{"name":"Feet","tag":"Player","components":[{"type":"SphereCollider"}]}]})",
                                                    "Feet", pushedByVelocity},
                                           PassCase{"TriggerOnABody",
                                                    R"({"name":"Hero","tag":"Player","position":[-5,0,0],"components":[
                     {"type":"Rigidbody","useGravity":false},{"type":"SphereCollider","isTrigger":true},
                     {"type":"TriggerProbe"}]})",
                                                    "Hero", pushedByVelocity}),
                         [](const auto& info) { return info.param.name; });

struct SwitchCase {
    std::string name;
    // Called with false to end the contact and, when comesBack is set, with true to restore it.
    std::function<void(test_support::TestWorld&, bool on)> toggle;
    bool comesBack;
    // Bullet objects that leave with it (a body without colliders stays).
    int objectsGone;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchingOff : public ::testing::TestWithParam<SwitchCase> {};

// Switching off ends a contact silently (no exit); see README-physics.md.
TEST_P(SwitchingOff, EndsTheContactWithoutANewEnterAndComingBackEntersOnce) {
    // Neither the hero nor the zone is given a position, so they overlap from the start and the
    // first enter needs no movement.
    auto tw = loadScene("[" + kZone + R"(,
        {"name":"Hero","tag":"Player","components":[
            {"type":"Rigidbody","useGravity":false},{"type":"SphereCollider"},{"type":"TriggerProbe"}]}])");
    steps(tw, 3);
    // The probes are fetched while everything is still active, because find() could not reach the
    // hero once it is deactivated.
    TriggerProbe& zone = *probesOf(tw, "Zone")[0];
    TriggerProbe& hero = *probesOf(tw, "Hero")[0];
    ASSERT_EQ(zone.enters, 1);
    const int objectsBefore = physicsOf(tw).bulletObjectCount();

    GetParam().toggle(tw, false);
    steps(tw, 5);
    EXPECT_EQ(zone.enters, 1);
    EXPECT_EQ(zone.exits, 0);
    EXPECT_EQ(physicsOf(tw).triggerContactCount(), 0u);
    EXPECT_EQ(physicsOf(tw).bulletObjectCount(), objectsBefore - GetParam().objectsGone);
    // In the destroyed case the hero's probe belongs to an object that is gone, so the reference
    // must not be read past this point.
    if (!GetParam().comesBack) return;

    GetParam().toggle(tw, true);
    steps(tw, 5);
    // Two enters are the one from the start and the one from coming back. The exits stay at 0
    // because the contact in between ended silently.
    EXPECT_EQ(zone.enters, 2);
    EXPECT_EQ(hero.enters, 2);
    EXPECT_EQ(zone.exits, 0);
    EXPECT_EQ(physicsOf(tw).bulletObjectCount(), objectsBefore);
}

// The scene text must keep the hero as its last root: here the zone is root 0, the wall root 1 and
// the hero root 2.
engine::GameObject& heroObject(test_support::TestWorld& tw) {
    // find() skips inactive objects; the hero is the last root.
    return tw->root(tw->rootCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchingOff,
    ::testing::Values(SwitchCase{"HeroColliderDisabled",
                                 [](test_support::TestWorld& tw, bool on) {
                                     heroObject(tw).getComponent<engine::SphereCollider>()->setEnabled(on);
                                 },
                                 true, 0},
                      SwitchCase{"HeroObjectDeactivated",
                                 [](test_support::TestWorld& tw, bool on) { heroObject(tw).setActive(on); }, true, 1},
                      SwitchCase{"ZoneColliderDisabled",
                                 [](test_support::TestWorld& tw, bool on) {
                                     tw->root(0).getComponent<engine::Collider>()->setEnabled(on);
                                 },
                                 true, 1},
                      SwitchCase{"HeroDestroyed",
                                 [](test_support::TestWorld& tw, bool) { tw->destroy(heroObject(tw)); }, false, 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace

// Touches come in Bullet's order with repeats; each change goes out once, in
// the colliders' order (their serials), whatever stays in touch.
TEST(TriggerContacts, ReportsEachChangeOnceInTheCollidersOrder) {
    engine::BoxCollider c1, c2, c3, c4;
    engine::TriggerContacts contacts;
    std::vector<engine::TriggerContacts::Change> changes;
    // Writes the changes as text, "+12 " for a contact begun between serials 1 and 2 and "-12 "
    // for its end. Serials must stay single digits, or the pairs could not be told apart.
    const auto told = [&] {
        std::string text;
        for (const auto& c : changes)
            text += (c.began ? "+" : "-") + std::to_string(c.pair.low) + std::to_string(c.pair.high) + " ";
        return text;
    };
    // Five touches leave three contacts: 2-1 and 1-2 are the same pair, and a collider touching
    // itself does not count. The result is sorted by serial although 3-4 came first.
    contacts.touch(c3, 3, c4, 4);
    contacts.touch(c2, 2, c1, 1);
    contacts.touch(c1, 1, c2, 2);
    contacts.touch(c1, 1, c3, 3);
    contacts.touch(c2, 2, c2, 2);
    contacts.finish(changes);
    EXPECT_EQ(told(), "+12 +13 +34 ");
    ASSERT_FALSE(changes.empty());
    // The pair is put in serial order together with its colliders: c1 comes first although the
    // first touch of this pair named c2 first.
    EXPECT_EQ(changes[0].pair.first, &c1);
    EXPECT_EQ(changes[0].pair.second, &c2);
    EXPECT_EQ(contacts.size(), 3u);

    // Pairs 1-2 and 1-3 are not touched again and so end, 2-4 is new, and 3-4 goes on unreported
    // although its colliders are now named the other way round. finish() also replaces the old
    // content of the list.
    contacts.touch(c2, 2, c4, 4);
    contacts.touch(c4, 4, c3, 3);
    contacts.finish(changes);
    EXPECT_EQ(told(), "-12 -13 +24 ");

    contacts.touch(c2, 2, c4, 4);
    contacts.touch(c3, 3, c4, 4);
    // Both contacts of serial 4 were in force and touched again in this round. Forgetting it must
    // drop the touches too, or finish() would report them as new.
    contacts.forget(4);
    contacts.finish(changes);
    EXPECT_EQ(told(), "") << "a forgotten collider's contacts end silently";
    EXPECT_EQ(contacts.size(), 0u);
}
