/*
 * Checks that a navigation mesh saved beside a scene is used on load while it matches the scene,
 * and is otherwise rebuilt with a warning. The fixture keeps a small content folder on disk, and
 * its helpers pass results only through those files: one writes the mesh with a hash of its
 * source, the other loads the scene in a new world that finds it there. So a test must bake before
 * it opens. The last test covers the encoding and the hash alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/MemoryPrefStore.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneFiles.h"
#include "kits/navigation/NavBake.h"
#include "kits/navigation/NavigationSystem.h"

namespace {

namespace fs = std::filesystem;
using navigation::NavBake;

constexpr const char* kYard = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [16, 4, 1]}]}]})";

// A content folder on disk holding the scene "Yard", and worlds that open it.
class BakedYard : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("nav-bake-test-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "scenes");
        writeText(root_ / "scenes" / "index.json", R"({"scenes": ["Yard"]})");
        writeText(root_ / "scenes" / "Yard.json", kYard);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path bakeFile() const { return root_ / "scenes" / "Yard.nav"; }

    struct Opened {
        std::unique_ptr<engine::World> world;
        navigation::NavigationSystem* nav = nullptr;
    };
    // Types and the navigation system have to be in place before the scene loads, and the log is
    // captured first so that warnings raised during loading can be checked.
    Opened open() const {
        engine::WorldSetup setup;
        setup.scenes = std::make_unique<engine::ContentDirectory>(root_);
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
        Opened o{std::make_unique<engine::World>(std::move(setup))};
        o.world->log().capture();
        engine::registerPhysicsTypes(o.world->types());
        o.nav = &navigation::ensureNavigation(*o.world);
        o.world->loadScene("Yard");
        o.world->frame(1.0 / 60.0);
        return o;
    }
    // What bake_nav writes for the scene as it stands.
    void bake() const {
        Opened o = open();
        const navigation::NavGeometry geometry = o.nav->sceneGeometry();
        std::string whyNot;
        const auto mesh = navigation::NavMesh::build(geometry, o.nav->settings(), whyNot);
        ASSERT_TRUE(mesh) << whyNot;
        // The hash comes from the same geometry and settings as the mesh, because a later load
        // compares it with the scene it finds.
        ASSERT_TRUE(NavBake::of(*mesh, NavBake::hashOf(geometry, o.nav->settings())).write(bakeFile()));
    }

    fs::path root_;
};

TEST_F(BakedYard, ACurrentBakeIsReadInsteadOfBuiltAndPathsGoAroundTheWall) {
    bake();
    Opened o = open();
    const navigation::NavMesh* mesh = o.nav->navMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(o.nav->buildCount(), 0);
    EXPECT_EQ(o.world->log().count(engine::LogLevel::Warning), 0);
    const auto path = mesh->findPath({0, 0, -6}, {0, 0, 6});
    ASSERT_GE(path.size(), 3u) << "the straight line crosses the wall";
    EXPECT_TRUE(o.world->log().contains("Scene: [Yard] loaded in "));
}

TEST_F(BakedYard, AStaleOrBrokenBakeIsRebuiltWithAWarningNamingTheFile) {
    bake();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* warning;
    };
    // The moved wall changes the scene, not the bake, so the hashes differ. The pipe must be
    // recognised before it is opened, as opening one for reading waits for a writer; it comes
    // last, so no later bake has to write to it.
    const Case cases[] = {
        {"a moved wall", [&] { writeText(root_ / "scenes" / "Yard.json", std::string(kYard).replace(
                                   std::string(kYard).find("[0, 2, 0]"), 9, "[3, 2, 0]")); },
         "was baked from other static colliders"},
        {"a cut file", [&] { fs::resize_file(bakeFile(), fs::file_size(bakeFile()) - 10); }, "the tile should be"},
        {"another format", [&] { writeText(bakeFile(), std::string("NAVB\x07\0\0\0", 8) + std::string(20, 'x')); }, "format version 7"},
        {"not a bake", [&] { writeText(bakeFile(), "{}"); }, "not a navigation bake"},
        {"a changed tile byte",
         [&] {
             // Opening for both reading and writing keeps the rest of the file; opening for
             // writing alone would empty it first.
             std::fstream f(bakeFile(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(54);
             f.put('\xba');
         },
         "is damaged (its checksum does not match the tile)"},
        {"a pipe", [&] { fs::remove(bakeFile()); ::mkfifo(bakeFile().c_str(), 0644); }, "is a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous row's damage. The scene has to be restored before baking, or the
        // bake would match the moved wall.
        writeText(root_ / "scenes" / "Yard.json", kYard);
        bake();
        c.spoil();
        Opened o = open();
        EXPECT_NE(o.nav->navMesh(), nullptr);
        EXPECT_EQ(o.nav->buildCount(), 1);
        EXPECT_TRUE(o.world->log().contains("Navigation: [" + bakeFile().string() + "] "));
        EXPECT_TRUE(o.world->log().contains(c.warning));
    }
}

TEST(NavBakeFormat, EncodesWhatItDecodesAndTheHashFollowsTheSource) {
    const NavBake bake{0x0123456789abcdefull, {1, 2, 3, 250}};
    std::string whyNot;
    const auto back = NavBake::decode(bake.encode(), whyNot);
    ASSERT_TRUE(back) << whyNot;
    EXPECT_EQ(back->sourceHash, bake.sourceHash);
    EXPECT_EQ(back->tile, bake.tile);

    navigation::NavGeometry a;
    a.addBox({0, 0, 0}, {5, 1, 5});
    navigation::NavGeometry b;
    b.addBox({0, 0.01f, 0}, {5, 1, 5});
    navigation::NavMesh::Settings finer;
    finer.cellSize = 0.3f;
    // Baking and loading hash separately, so equal input must give the same value, while a shift
    // of 1 cm or another cell size must change it.
    EXPECT_EQ(NavBake::hashOf(a, {}), NavBake::hashOf(a, {}));
    EXPECT_NE(NavBake::hashOf(a, {}), NavBake::hashOf(b, {}));
    EXPECT_NE(NavBake::hashOf(a, {}), NavBake::hashOf(a, finer));
}

}  // namespace
