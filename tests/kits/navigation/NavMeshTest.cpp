/*
 * Builds navigation meshes from small hand-made floors, walls, ramps and steps, then checks which
 * surfaces count as walkable and what paths and rays do on them. Geometry goes in as boxes or
 * indexed triangles, a build turns it into a mesh or into a null result with a reason, and queries
 * run on the mesh. A further test takes the bytes of a finished mesh, damages copies in one place
 * each and expects loading to refuse them.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "kits/navigation/NavMesh.h"
#include "NavFixtures.h"

namespace {

using navigation::NavGeometry;
using navigation::NavMesh;
using navigation_test::groundWithWall;
using navigation_test::kWallHalf;

// A 20 m square at y = 0 whose triangles wind clockwise seen from above.
const std::vector<glm::vec3> kQuad{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
// For corners 0, 1, 2 the edges from the first are (0, 0, 20) and (20, 0, 20); their cross product
// is (0, 400, 0), so the front faces up. The other list swaps two corners, which gives -400.
const std::vector<int> kClockwise{0, 1, 2, 0, 2, 3};
const std::vector<int> kCounterClockwise{0, 2, 1, 0, 3, 2};

// A 20 m square tilted about X by `degrees`, its middle at the origin.
NavGeometry ramp(float degrees) {
    NavGeometry g;
    // Turning about X leaves the X axis at y = 0, which lets the test probe ramps and flat floors
    // at the same point.
    g.addTriangles(kQuad, kClockwise, glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)));
    return g;
}

struct SurfaceCase {
    std::string name;
    NavGeometry geometry;
    bool walkable;
};

TEST(NavMeshBuild, OnlyUpFacingFrontsWithinTheSlopeAreWalkable) {
    NavGeometry box;
    box.addBox({0, -1, 0}, {10, 1, 10});
    NavGeometry clockwise;
    clockwise.addTriangles(kQuad, kClockwise);
    NavGeometry reversed;
    reversed.addTriangles(kQuad, kCounterClockwise);
    NavGeometry mirrored;  // a mirroring matrix must not turn the floor over
    mirrored.addTriangles(kQuad, kClockwise, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    NavGeometry turnedBox;
    turnedBox.addBox({0, -1, 0}, {10, 1, 10}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));

    const std::vector<SurfaceCase> cases{
        {"box", box, true},
        {"clockwise quad", clockwise, true},
        {"counter-clockwise quad", reversed, false},
        {"mirrored quad", mirrored, true},
        {"box turned about Y", turnedBox, true},
        {"30 degree ramp", ramp(30.0f), true},
        {"60 degree ramp", ramp(60.0f), false},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whyNot;
        std::unique_ptr<NavMesh> mesh = NavMesh::build(c.geometry, NavMesh::Settings{}, whyNot);
        ASSERT_EQ(mesh != nullptr, c.walkable) << whyNot;
        if (!mesh) {
            EXPECT_NE(whyNot.find("nothing walkable"), std::string::npos) << whyNot;
            continue;
        }
        EXPECT_GT(mesh->polygonCount(), 0);
        // Every floor passes through y = 0 along the X axis. The mesh lies on
        // its top, above by up to a cell height (more on slopes: a cell's
        // highest point counts).
        const std::optional<glm::vec3> onMesh = mesh->nearestPoint({1.0f, 0.5f, 0.0f});
        ASSERT_TRUE(onMesh.has_value());
        EXPECT_GE(onMesh->y, -0.01f);
        EXPECT_LE(onMesh->y, NavMesh::Settings{}.cellHeight + NavMesh::Settings{}.cellSize);
    }
}

TEST(NavMeshBuild, BadInputIsRefusedWithAReason) {
    // The lists are filled directly because addTriangles would refuse them, and here the build's
    // own checks are under test. With four vertices, the highest usable index is 3.
    NavGeometry outOfRange;
    outOfRange.vertices = kQuad;
    outOfRange.indices = {0, 1, 7};
    NavGeometry ragged;
    ragged.vertices = kQuad;
    ragged.indices = {0, 1, 2, 3};
    NavMesh::Settings zeroCells;
    zeroCells.cellSize = 0.0f;
    NavGeometry floor;
    floor.addTriangles(kQuad, kClockwise);

    const struct {
        std::string name;
        NavGeometry geometry;
        NavMesh::Settings settings;
        std::string reason;
    } cases[] = {
        {"empty", NavGeometry{}, {}, "no geometry"},
        {"index out of range", outOfRange, {}, "index 7"},
        {"ragged indices", ragged, {}, "multiple of three"},
        {"zero cell size", floor, zeroCells, "cell sizes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whyNot;
        EXPECT_EQ(NavMesh::build(c.geometry, c.settings, whyNot), nullptr);
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
    }
    // addTriangles refuses the same mistakes before they reach a build.
    NavGeometry g;
    EXPECT_FALSE(g.addTriangles(kQuad, std::vector<int>{0, 1, 9}));
    EXPECT_FALSE(g.addTriangles(kQuad, std::vector<int>{0, 1}));
    EXPECT_TRUE(g.empty());
}

// Detour trusts a tile's counts and indices; a damaged one must be refused
// before it reaches addTile (whose writes it would steer outside the tile).
TEST(NavMeshTile, ADamagedTileIsRefusedWithAReasonAndAWholeOneIsTaken) {
    std::string whyNot;
    const auto built = NavMesh::build(groundWithWall(), {}, whyNot);
    ASSERT_TRUE(built) << whyNot;
    const std::span<const unsigned char> good = built->tileData();
    ASSERT_TRUE(NavMesh::fromTileData(good, {}, whyNot)) << whyNot;

    // Byte offsets in Detour's dtMeshHeader; a dtPoly holds its vertex
    // indices at 4, its neighbours at 16 and its vertex count at 30.
    constexpr std::size_t kPolyCount = 24, kVertCount = 28, kMaxLinkCount = 32, kBvNodeCount = 48, kBminX = 72;
    constexpr std::size_t kHeaderSize = 100;
    // Copies the whole tile and overwrites a few bytes from offset `at`, so a row carries one
    // piece of damage. The bytes must fit inside the tile.
    auto with = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        std::vector<unsigned char> tile(good.begin(), good.end());
        std::copy(bytes.begin(), bytes.end(), tile.begin() + static_cast<std::ptrdiff_t>(at));
        return tile;
    };
    int vertCount = 0;
    std::memcpy(&vertCount, good.data() + kVertCount, sizeof vertCount);
    // Polygons follow the vertices, which take three floats, or 12 bytes, each: with 10 vertices
    // the first polygon would start at 100 + 120 = 220.
    const std::size_t firstPoly = kHeaderSize + 12 * static_cast<std::size_t>(vertCount);
    // The bytes are written low byte first. So 0xba in the third byte of the link count makes it
    // more than 12 million, ff ff ff 7f is a NaN, and ff 7f is 32767, far past the vertices and
    // polygons of this small mesh. A vertex count of 9 is above the six that a Detour polygon can
    // hold.
    const struct {
        const char* name;
        std::vector<unsigned char> tile;
        const char* reason;
    } cases[] = {
        // What damaged the shipped bake in the field: a link count in the millions.
        {"link count", with(kMaxLinkCount + 2, {0xba}), "counts are out of range"},
        {"poly count", with(kPolyCount, {0x01, 0x00}), "counts do not agree"},
        {"bounds", with(kBminX, {0xff, 0xff, 0xff, 0x7f}), "bounds are not finite"},
        {"bv count", with(kBvNodeCount, {0x00, 0x00}), "sections take"},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 4), "sections take"},
        {"vertex index", with(firstPoly + 4, {0xff, 0x7f}), "points outside it"},
        {"neighbour", with(firstPoly + 16, {0xff, 0x7f}), "points outside it"},
        {"vertex count", with(firstPoly + 30, {0x09}), "is malformed"},
        {"header", std::vector<unsigned char>(good.begin(), good.begin() + 40), "shorter than its header"},
        {"magic", with(0, {'X'}), "not a tile of this Detour version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a reason left over from an earlier row could satisfy the check.
        whyNot.clear();
        EXPECT_EQ(NavMesh::fromTileData(c.tile, {}, whyNot), nullptr);
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
    }
}

bool segmentCrossesWall(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i <= 100; ++i) {
        // Steps by a hundredth of the segment: even 20 m is sampled every 0.2 m, well below the
        // wall's 1 m thickness. Points exactly on the wall's edge do not count, and height is
        // ignored.
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
        if (std::abs(p.x) < kWallHalf.x && std::abs(p.z) < kWallHalf.y) return true;
    }
    return false;
}

TEST(NavMeshQuery, PathsAndRaysGoAroundAWall) {
    std::string whyNot;
    std::unique_ptr<NavMesh> mesh = NavMesh::build(groundWithWall(), NavMesh::Settings{}, whyNot);
    ASSERT_NE(mesh, nullptr) << whyNot;

    const glm::vec3 start{0, 0, -10};
    const glm::vec3 goal{0, 0, 10};
    const std::vector<glm::vec3> path = mesh->findPath(start, goal);
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_LT(navigation_test::flatDistance(path.front(), start), 0.01f);
    EXPECT_LT(navigation_test::flatDistance(path.back(), goal), 0.01f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_FALSE(segmentCrossesWall(path[i - 1], path[i])) << "segment " << i;
        // Corners keep the agent's radius from the wall's ends.
        EXPECT_TRUE(std::abs(path[i].x) >= kWallHalf.x + 1.0f || std::abs(path[i].z) > 1.0f) << "corner " << i;
    }

    const NavMesh::RayHit blocked = mesh->raycast(start, goal);
    ASSERT_TRUE(blocked.hit);
    // The wall's near face is at z = -0.5. The ray stops short of it because the mesh keeps the
    // agent's radius clear of walls; the extra metre below allows for rounding to cells.
    EXPECT_LT(blocked.position.z, -kWallHalf.y);
    EXPECT_GT(blocked.position.z, -kWallHalf.y - NavMesh::Settings{}.agentRadius - 1.0f);
    EXPECT_LT(blocked.normal.z, -0.9f) << "the normal faces back toward the start";
    const NavMesh::RayHit alongside = mesh->raycast(start, {6, 0, -10});
    EXPECT_FALSE(alongside.hit);
    EXPECT_NEAR(alongside.position.x, 6.0f, 0.01f);

    // The floor ends at z = 20, so this point is 40 m out: too far to be matched to the mesh, and
    // a path from it is empty.
    EXPECT_FALSE(mesh->nearestPoint({0, 0, 60}).has_value()) << "far off the floor";
    EXPECT_TRUE(mesh->findPath({0, 0, 60}, goal).empty());
}

TEST(NavMeshQuery, StepsUpToTheClimbHeightJoinTheFloor) {
    const struct {
        float step;
        bool reachable;
    } cases[] = {{0.6f, true}, {2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        NavGeometry g = navigation_test::ground();
        // The box is centred at half the step's height, so it stands on the floor: 0.6 gives a top
        // at y = 0.6, with edges at z = 6 and 18.
        g.addBox({0, c.step / 2.0f, 12}, {8, c.step / 2.0f, 6});  // a platform on the floor
        std::string whyNot;
        std::unique_ptr<NavMesh> mesh = NavMesh::build(g, NavMesh::Settings{}, whyNot);
        ASSERT_NE(mesh, nullptr) << whyNot;
        const glm::vec3 onPlatform{0, c.step, 12};
        const std::vector<glm::vec3> path = mesh->findPath({0, 0, -10}, onPlatform);
        // Even an unreachable goal gives a path, one that ends short of it. The platform's near
        // edge lies 6 m from the goal, which is why a path stopped at the foot misses by more than
        // 4 m.
        ASSERT_FALSE(path.empty());
        const float miss = navigation_test::flatDistance(path.back(), onPlatform);
        if (c.reachable) {
            EXPECT_LT(miss, 0.01f);
            // The miss ignores height, so a path that ended at floor level beneath the goal would
            // pass without this second check.
            EXPECT_GT(path.back().y, c.step / 2.0f) << "on the platform, not the floor";
        } else {
            // It stops at the foot of the platform instead.
            EXPECT_GT(miss, 4.0f);
            EXPECT_LT(path.back().y, 0.5f);
        }
    }
}

}  // namespace
