/*
 * Checks which colliders become navigation geometry and where their triangles end up in the world.
 * The first test fills a world with colliders that count and colliders that do not, collects once,
 * and compares the triangle total and the bounds of each accepted shape. It relies on the shapes
 * coming out in creation order with a fixed number of vertices each. The second test goes the
 * whole way from colliders through a mesh to an agent walking round a wall.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kits/navigation/NavGeometryCollector.h"
#include "NavFixtures.h"

namespace {

using navigation::NavGeometry;

// Starts inside out, so the first vertex replaces both corners. A run without vertices stays
// inside out and fails expectBounds.
struct Bounds {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
};

// The bounds of each run of `perShape` vertices, in order.
std::vector<Bounds> shapeBounds(const NavGeometry& g, const std::vector<std::size_t>& perShape) {
    std::vector<Bounds> out;
    std::size_t at = 0;
    for (std::size_t count : perShape) {
        Bounds b;
        // The second condition stops at the end of the vertices when fewer were collected than the
        // caller listed.
        for (std::size_t i = at; i < at + count && i < g.vertices.size(); ++i) {
            b.min = glm::min(b.min, g.vertices[i]);
            b.max = glm::max(b.max, g.vertices[i]);
        }
        out.push_back(b);
        at += count;
    }
    return out;
}

void expectBounds(const Bounds& b, const glm::vec3& min, const glm::vec3& max, const std::string& what) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max[i], max[i], 1e-4f) << "axis " << i;
    }
}

TEST(NavGeometryCollector, TakesStaticSolidBoxesAndMeshesAsThePhysicsPlacesThem) {
    navigation_test::NavWorld w;
    engine::World& world = w.tw.world();
    // Returns the collider, so that a caller can go on to change it or reach its object.
    const auto box = [&](const std::string& name, const glm::vec3& at, const glm::vec3& size,
                         engine::GameObject* parent = nullptr) -> engine::BoxCollider& {
        engine::GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        engine::BoxCollider& c = o.addComponent<engine::BoxCollider>();
        c.size = size;
        return c;
    };

    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // Under a scaled, turned parent, with the collider's centre offset.
    engine::GameObject& block = world.createObject("Block");
    block.transform().setLocalScale({2, 1, 1});
    block.transform().setEulerAngles({0, 90, 0});
    // The size of 4 along x is doubled by the parent to 8, and the centre offset 0.5 becomes 1.
    // The quarter turn carries that offset to z = -1, so the wall spans z from -5 to 3.
    box("Wall", {0, 2, 0}, {4, 4, 1}, &block).center = {0.5f, 0, 0};
    engine::GameObject& ramp = world.createObject("Ramp");
    ramp.transform().setPosition({10, 0, 10});
    ramp.addComponent<engine::MeshCollider>().setMesh({{0, 0, 0}, {0, 1, 2}, {2, 1, 2}, {2, 0, 0}}, {0, 1, 2, 0, 2, 3});

    // None of these is a static solid floor or wall.
    box("Crate", {5, 1, 5}, {1, 1, 1}).gameObject().addComponent<engine::Rigidbody>();
    // A switched-off body moves nothing: its box is static.
    box("Parked", {-10, 0.5f, -10}, {2, 1, 2}).gameObject().addComponent<engine::Rigidbody>().setEnabled(false);
    // The body sits on the parent: a collider is left out when an object above it carries the
    // moving body, kinematic or not.
    engine::GameObject& cart = world.createObject("Cart");
    cart.addComponent<engine::Rigidbody>().isKinematic = true;
    box("Bed", {0, 1, 0}, {3, 1, 3}, &cart);
    box("Zone", {0, 0, 0}, {9, 9, 9}).isTrigger = true;
    box("Off", {0, 0, 0}, {9, 9, 9}).setEnabled(false);
    box("Hidden", {0, 0, 0}, {9, 9, 9}).gameObject().setActive(false);
    world.createObject("Ball").addComponent<engine::SphereCollider>();
    // The box on an agent's own object must not become an obstacle in the mesh.
    box("Walker", {-5, 3, 5}, {2, 6, 2}).gameObject().addComponent<navigation::NavAgent>();

    const NavGeometry g = navigation::collectStaticGeometry(world);
    // Twelve triangles for a box and two for the ramp: Ground, Wall, Ramp and Parked are what
    // remains.
    ASSERT_EQ(g.triangleCount(), 12u + 12u + 2u + 12u);
    // A box brings 24 vertices, four for each of its six faces, and the ramp its own 4.
    const std::vector<Bounds> b = shapeBounds(g, {24, 24, 4, 24});
    expectBounds(b[0], {-20, -1, -20}, {20, 0, 20}, "ground");
    // Local x (4 wide, scaled 2, centre 0.5 scaled to 1) turns onto world z.
    expectBounds(b[1], {-0.5f, 0, -5}, {0.5f, 4, 3}, "wall");
    expectBounds(b[2], {10, 0, 10}, {12, 1, 12}, "ramp");
    expectBounds(b[3], {-11, 0, -11}, {-9, 1, -9}, "parked");
    EXPECT_EQ(w.tw.log().count(engine::LogLevel::Warning), 0);
}

TEST(NavGeometryCollector, AgentsWalkAroundWallsMadeOfColliders) {
    navigation_test::NavWorld w;
    engine::World& world = w.tw.world();
    engine::GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {40, 1, 40};
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, 0});
    wall.addComponent<engine::BoxCollider>().size = {2 * navigation_test::kWallHalf.x, 4, 2 * navigation_test::kWallHalf.y};

    navigation::NavAgent& agent = w.spawn("Giant", {0, 0, -10});
    ASSERT_TRUE(agent.setDestination({0, 0, 10}));
    // Straight ahead is 20 m. Passing the wall's end at x = 8 takes at least 2 * sqrt(8 * 8 + 10 *
    // 10), about 25.6 m.
    EXPECT_GT(agent.remainingDistance(), 20.5f) << "the path bends around the wall";
    ASSERT_TRUE(w.runUntil([&] { return !agent.hasPath(); }, 30.0));
    EXPECT_LT(navigation_test::flatDistance(agent.transform().position(), {0, 0, 10}), 0.1f);
    // Planning and walking share a single build.
    EXPECT_EQ(w.nav.buildCount(), 1);
}

}  // namespace
