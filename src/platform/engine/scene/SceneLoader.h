#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class SceneFiles;
class World;

// Turns scene and prefab files into object trees that are not yet part of
// the world. Loading is all-or-nothing: any fault throws a ContentError that
// names the file, the object path, the component and the field, and nothing
// of the file is kept.
class SceneLoader {
public:
    SceneLoader(World& world, const SceneFiles& files) : world_(world), files_(files) {}

    std::vector<std::unique_ptr<GameObject>> buildScene(std::string_view name);
    std::unique_ptr<GameObject> buildPrefab(std::string_view name);

private:
    World& world_;
    const SceneFiles& files_;
};

}  // namespace engine
