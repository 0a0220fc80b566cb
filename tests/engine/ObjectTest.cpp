/*
 * Covers the engine's object model: references, typed look-ups, transforms, searches, events, type
 * registration and random numbers. Most tests create objects in a fresh world and query them
 * directly; a frame is run where a destruction has to take effect, since destroy only marks its
 * target. The small component and system types below exist to give the look-ups base classes and
 * interfaces to resolve.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <set>

#include "Fixtures.h"
#include "support/TestWorld.h"

using test_support::TestWorld;
using ::testing::ElementsAre;

namespace {

struct Marker : engine::Component {};

// A second base beside Component puts the interface part at an offset.
struct Hittable {
    virtual ~Hittable() = default;
    int hits = 0;
};
// Not a Marker, so a look-up for Marker has to pass over it.
struct Crate : engine::Component, Hittable {};
// Reaches Component through Marker, so it answers to its own type, to that base and to the
// interface.
struct Barrel : Marker, Hittable {};

// Compares each coordinate separately within eps, because rotations leave small rounding errors.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(References, ReadMissingWhenNeverSetAndOnceTheTargetIsDestroyed) {
    TestWorld tw;
    engine::Ref<engine::GameObject> never;
    EXPECT_TRUE(never.missing());

    engine::GameObject& object = tw->createObject("Doomed");
    engine::Ref<engine::GameObject> toObject(object);
    engine::Ref<Marker> toComponent(object.addComponent<Marker>());
    tw->destroy(object);
    EXPECT_TRUE(toObject) << "destruction waits for the end of the frame";
    // The end of this frame carries out the destruction, and references to the object and to its
    // component both go missing.
    tw.frame();
    EXPECT_TRUE(toObject.missing());
    EXPECT_TRUE(toComponent.missing());

    // A new object in the freed memory must not revive the old handle.
    tw->createObject("Newcomer");
    EXPECT_TRUE(toObject.missing());
}

TEST(References, AComponentDestroyedAloneLeavesItsObject) {
    TestWorld tw;
    engine::GameObject& object = tw->createObject("Keeper");
    engine::Ref<Marker> marker(object.addComponent<Marker>());
    // Destroys what the reference points at, the component, and not the object that holds it.
    tw->destroy(*marker);
    tw.frame();
    EXPECT_TRUE(marker.missing());
    EXPECT_EQ(object.getComponent<Marker>(), nullptr);
    EXPECT_EQ(tw->find("Keeper"), &object);
}

// Typed look-ups remember per component type what they learnt: the second
// ask of each pair must give the same answer as the first, for bases,
// interfaces at an offset and misses alike.
TEST(Objects, LookUpsByTypeFindBasesAndInterfacesAndMissOthers) {
    TestWorld tw;
    engine::GameObject& a = tw->createObject("A");
    Crate& crate = a.addComponent<Crate>();
    Barrel& barrel = a.addComponent<Barrel>();
    engine::GameObject& b = tw->createObject("B");
    Barrel& other = b.addComponent<Barrel>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The cast moves the pointer to the interface part of the object, so equality fails if a
        // look-up returns the component's address unadjusted. The crate was added first and so is
        // the one found.
        EXPECT_EQ(a.getComponent<Hittable>(), static_cast<Hittable*>(&crate));
        EXPECT_THAT(a.getComponents<Hittable>(),
                    ElementsAre(static_cast<Hittable*>(&crate), static_cast<Hittable*>(&barrel)));
        EXPECT_EQ(a.getComponent<Marker>(), &barrel);
        EXPECT_EQ(a.getComponent<Barrel>(), &barrel);
        EXPECT_EQ(b.getComponent<Hittable>(), static_cast<Hittable*>(&other));
        EXPECT_EQ(b.getComponent<Crate>(), nullptr);
        EXPECT_THAT(tw->findObjectsOfType<Marker>(), ElementsAre(&barrel, &other));
    }
    // Writing through the found pointer and reading through the component confirms that both mean
    // the same object.
    a.getComponent<Hittable>()->hits = 3;
    EXPECT_EQ(crate.hits, 3);
}

// Systems are looked up the same way: the first that is a T, also through
// an interface at an offset, and one added after a miss is found.
struct Clock {
    virtual ~Clock() = default;
    int ticks = 0;
};
struct Sundial final : engine::WorldSystem, Clock {};
struct Hourglass final : engine::WorldSystem, Clock {};

TEST(Systems, LookUpsFindTheFirstOfATypeThroughInterfacesAndOnesAddedAfterAMiss) {
    TestWorld tw;
    // Asking twice makes sure a miss has been remembered before a matching system is added.
    for (int round = 0; round < 2; ++round) EXPECT_EQ(tw->system<Clock>(), nullptr);
    Hourglass& hourglass = tw->addSystem<Hourglass>();
    Sundial& sundial = tw->addSystem<Sundial>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Both systems have the interface; the hourglass wins because it was added first.
        EXPECT_EQ(tw->system<Clock>(), static_cast<Clock*>(&hourglass));
        EXPECT_EQ(tw->system<Sundial>(), &sundial);
        EXPECT_EQ(tw->system<Hourglass>(), &hourglass);
    }
    tw->system<Clock>()->ticks = 4;
    EXPECT_EQ(hourglass.ticks, 4);
}

TEST(Objects, InstanceIdsAreUniqueAndTagsDefaultToUntagged) {
    TestWorld tw;
    // A set drops duplicates, so five entries mean five different ids.
    std::set<int> ids;
    for (int i = 0; i < 5; ++i) ids.insert(tw->createObject("o").instanceId());
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(tw->createObject("t").tag(), "Untagged");
}

TEST(Transform, EulerAnglesFollowTheLeftHandedConvention) {
    TestWorld tw;
    engine::Transform& t = tw->createObject("T").transform();
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 right;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll left
    };
    // Each row gives the three axes after the rotation. A yaw of 90 degrees turns forward from +Z
    // to +X and right from +X to -Z.
    for (const Case& c : cases) {
        t.setEulerAngles(c.euler);
        EXPECT_TRUE(near(t.forward(), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(near(t.right(), c.right)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(near(t.up(), c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // The angles read back may be a different triple for the same rotation, so the test compares
    // how both turn a vector and not the numbers themselves.
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 181, 5), glm::vec3(45, 270, 300)}) {
        t.setEulerAngles(e);
        EXPECT_TRUE(near(engine::quatFromEuler(t.eulerAngles()) * glm::vec3(0.3f, 0.5f, 0.8f),
                         engine::quatFromEuler(e) * glm::vec3(0.3f, 0.5f, 0.8f)))
            << "round trip of " << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, ChildrenFollowTheirParentAndWorldSettersKeepTheWorldPose) {
    TestWorld tw;
    engine::GameObject& parent = tw->createObject("Parent");
    engine::GameObject& child = tw->createObject("Child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(glm::vec3(2.0f));
    child.transform().setLocalPosition({0, 0, 1});
    // The parent scales the local offset (0, 0, 1) to (0, 0, 2), its yaw turns that into (2, 0,
    // 0), and its position adds 10 on X, giving 12.
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));

    // The setter has to undo the parent's transform: the offset (-10, 5, 0) turned back is (0, 5,
    // -10), and halved it gives the local position (0, 2.5, -5).
    child.transform().setPosition({0, 5, 0});
    EXPECT_TRUE(near(child.transform().position(), {0, 5, 0}));
    // Without a parent the local pose becomes the world pose, so it must be recomputed for the
    // child to stay put.
    child.setParent(nullptr);
    EXPECT_TRUE(near(child.transform().position(), {0, 5, 0})) << "reparenting keeps the world position";
}

TEST(Transform, TheCameraMatrixLooksDownMinusZ) {
    TestWorld tw;
    engine::Transform& camera = tw->createObject("Camera").transform();
    camera.setPosition({0, 2, -10});
    // The point lies 5 units along the camera's +Z forward axis. View space looks down -Z, so it
    // comes out at -5.
    const glm::vec4 ahead = camera.worldToCameraMatrix() * glm::vec4(0, 2, -5, 1);
    EXPECT_TRUE(near(glm::vec3(ahead), {0, 0, -5}));
    camera.setEulerAngles({0, 90, 0});
    const glm::mat4 view = camera.worldToCameraMatrix();
    EXPECT_TRUE(near(glm::vec3(view * glm::vec4(5, 2, -10, 1)), {0, 0, -5})) << "+X is ahead after a right yaw";
    // The point is 3 units from the camera along world -Z, which is the camera's right after the
    // yaw, hence +3 on X.
    EXPECT_TRUE(near(glm::vec3(view * glm::vec4(0, 2, -13, 1)), {3, 0, 0})) << "and world -Z is to the right";
}

TEST(Find, SeesActiveObjectsOnlyInHierarchyOrder) {
    TestWorld tw;
    engine::GameObject& a = tw->createObject("A");
    engine::GameObject& hidden = tw->createObject("Hidden", &a);
    engine::GameObject& b = tw->createObject("B");
    engine::GameObject& leaf = tw->createObject("Leaf", &b);
    for (engine::GameObject* o : {&hidden, &b, &leaf}) o->setTag("Player");
    hidden.setActive(false);
    leaf.addComponent<Marker>();

    // The hidden object comes earlier in the hierarchy and has the tag too, but being inactive it
    // is passed over.
    EXPECT_EQ(tw->findWithTag("Player"), &b);
    EXPECT_THAT(tw->findAllWithTag("Player"), ElementsAre(&b, &leaf));
    EXPECT_EQ(tw->find("Hidden"), nullptr);
    // A slash in the name walks from parent to child, and an inactive object at the end of the
    // path still counts as not found.
    EXPECT_EQ(tw->find("B/Leaf"), &leaf);
    EXPECT_EQ(tw->find("A/Hidden"), nullptr);
    EXPECT_EQ(tw->findObjectOfType<Marker>(), leaf.getComponent<Marker>());
    // Switching off the parent hides the leaf as well, so neither the tag nor the type search
    // finds anything.
    b.setActive(false);
    EXPECT_EQ(tw->findWithTag("Player"), nullptr);
    EXPECT_EQ(tw->findObjectOfType<Marker>(), nullptr);
    hidden.setActive(true);
    EXPECT_EQ(tw->findWithTag("Player"), &hidden);
}

TEST(Find, AnObjectDueForDestructionIsNoLongerFound) {
    TestWorld tw;
    engine::GameObject& first = tw->createObject("Twin");
    engine::GameObject& second = tw->createObject("Twin");
    tw->destroy(first);
    // No frame has run yet: searches skip the object at once, although references to it stay valid
    // until the frame ends.
    EXPECT_EQ(tw->find("Twin"), &second);
}

TEST(Events, ListenersChangedDuringAnInvokeCountFromTheNextOne) {
    engine::Event<int> event;
    std::vector<int> calls;
    // Declared ahead because the first listener captures it by reference and needs the id that is
    // assigned only after that listener is added.
    engine::ListenerId second = 0;
    event.add([&](int v) {
        calls.push_back(v);
        event.remove(second);
        event.add([&](int w) { calls.push_back(w * 100); });
    });
    second = event.add([&](int v) { calls.push_back(-v); });
    // The first listener removes the second and adds a third while the call is under way. The
    // second still runs, giving -1, and the third does not, so no 100 appears.
    event.invoke(1);
    EXPECT_THAT(calls, ElementsAre(1, -1));
}

TEST(Events, AGuardedListenerIsSkippedOnceItsOwnerIsDestroyed) {
    TestWorld tw;
    engine::Event<> event;
    int calls = 0;
    engine::GameObject& owner = tw->createObject("Listener");
    // Passing the owner ties the listener to it; after the destruction the second invoke leaves
    // the count at 1.
    event.add(owner, [&] { ++calls; });
    event.invoke();
    tw->destroy(owner);
    tw.frame();
    event.invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Reflection, RegisteringATypeAfterItIsInUseKeepsItsComponentsValid) {
    TestWorld tw;
    Marker& early = tw->createObject("Early").addComponent<Marker>();
    // The component was added while its type had no name. Registration must fill in that same
    // entry, because the component goes on referring to it, as the address comparison below
    // confirms.
    tw->types().add<Marker>("Marker");
    EXPECT_EQ(early.typeName(), "Marker") << "the nameless entry was completed in place";
    EXPECT_EQ(tw->types().find("Marker"), &early.typeInfo());
}

TEST(Random, TheSameSeedRepeatsTheSameSequence) {
    engine::Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.range(0, 1000));
        fromB.push_back(b.range(0, 1000));
        fromC.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // The lower bound can be drawn and the upper one cannot.
    for (int v : fromA) EXPECT_TRUE(v >= 0 && v < 1000);
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its lower end";
}

}  // namespace
