// bake_nav: bakes the navigation meshes of scenes into the content folder,
// beside each scene file, so that loading a scene does not build one.
//
//     bake_nav [--content DIR] [--check] [SCENE...]    (default scene: Mission)

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "kits/navigation/NavBake.h"
#include "kits/navigation/NavigationSystem.h"

#ifndef GAME_CONTENT_DIR
// A build that defines the folder itself wins over this fallback, and --content overrides either
// when the tool runs.
#define GAME_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* kUsage =
    "usage: bake_nav [--content DIR] [--check] [SCENE...]\n"
    "  writes <content>/scenes/<SCENE>.nav for each scene (default: Mission)\n"
    "  --check   write nothing; fail when a committed bake differs from a fresh one\n";

// The scene as the game opens it, one frame in: what its agents first see.
std::optional<navigation::NavBake> bake(const std::string& content, const std::string& scene, std::string& whyNot) {
    // Each call builds a world of its own, so scenes named together on one command line share no
    // objects. The preference store is a new in-memory one, which keeps a bake independent of a
    // player's saved progress.
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(content);
    setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
    engine::World world(std::move(setup));
    engine::registerRenderTypes(world.types());
    game::registerGameTypes(world.types());
    world.loadScene(scene);
    world.frame(1.0 / 60.0);
    // The load hands back no result here, so failure shows only in the active scene's name,
    // compared once the frame has run.
    if (world.activeSceneName() != scene) {
        whyNot = "the scene did not open (see the log above)";
        return std::nullopt;
    }
    navigation::NavigationSystem& navigation = navigation::ensureNavigation(world);
    const navigation::NavGeometry geometry = navigation.sceneGeometry();
    std::unique_ptr<navigation::NavMesh> mesh = navigation::NavMesh::build(geometry, navigation.settings(), whyNot);
    if (!mesh) return std::nullopt;
    // The hash covers the same geometry and settings the mesh was built from, so both must come
    // from this one snapshot; asking for the geometry again could pair the mesh with another
    // input's hash.
    return navigation::NavBake::of(*mesh, navigation::NavBake::hashOf(geometry, navigation.settings()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = GAME_CONTENT_DIR;
    bool check = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--content" && i + 1 < argc) {
            // The ++i consumes the folder so that it is not taken for a scene. As the last
            // argument, --content has no folder to take, falls to the unknown-option branch and
            // ends the run with 2.
            content = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "bake_nav: unknown option '" << a << "'\n" << kUsage;
            return 2;
        } else {
            scenes.push_back(a);
        }
    }
    if (scenes.empty()) scenes.push_back("Mission");

    int failures = 0;
    for (const std::string& scene : scenes) {
        std::string whyNot;
        std::optional<navigation::NavBake> fresh;
        try {
            fresh = bake(content, scene, whyNot);
        } catch (const std::exception& e) {
            // A scene that throws leaves fresh empty and is reported below like any other failed
            // bake, so the remaining scenes still get their turn.
            whyNot = e.what();
        }
        const engine::ContentDirectory folder(content);
        const std::filesystem::path file = *folder.sceneCompanion(scene, navigation::NavBake::kExtension);
        if (!fresh) {
            std::cerr << "bake_nav: [" << scene << "] " << whyNot << "\n";
            ++failures;
            continue;
        }
        if (check) {
            std::string unreadable;
            const std::optional<navigation::NavBake> committed = navigation::NavBake::read(file, unreadable);
            // Compared as encoded bytes, so any difference in what encode writes fails the check.
            // A bake that could not be read is caught first, before it would be dereferenced, and
            // its reason is printed instead.
            if (!committed || committed->encode() != fresh->encode()) {
                std::cerr << "bake_nav: [" << file.string() << "] "
                          << (committed ? "differs from a fresh bake" : unreadable) << "; run bake_nav\n";
                ++failures;
            }
        } else if (!fresh->write(file)) {
            std::cerr << "bake_nav: [" << file.string() << "] cannot be written\n";
            ++failures;
        } else {
            std::cout << "bake_nav: wrote " << file.string() << " (" << fresh->tile.size() << " bytes)\n";
        }
    }
    return failures == 0 ? 0 : 1;
}
