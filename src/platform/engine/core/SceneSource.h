#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// Where the world's scenes and prefabs come from. The scene module reads them
// from files (ContentDirectory) or inline texts (InlineScenes); the
// composition root picks one.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Scene names in build order; index 0 is the start-up scene.
    virtual std::vector<std::string> sceneList() const = 0;
    // Object trees not yet part of the world (no hook has run). All or
    // nothing: a fault throws a ContentError naming the file, the object
    // path, the component and the field.
    virtual std::vector<std::unique_ptr<GameObject>> buildScene(World& world, std::string_view name) const = 0;
    virtual std::unique_ptr<GameObject> buildPrefab(World& world, std::string_view name) const = 0;
    // How a prefab file is named in messages.
    virtual std::string prefabLabel(std::string_view name) const = 0;
    // The path of a file kept beside a scene (its baked navigation, say):
    // <name><extension> in the scenes folder; none for sources without files.
    virtual std::optional<std::string> sceneCompanion(std::string_view /*name*/,
                                                      std::string_view /*extension*/) const {
        return std::nullopt;
    }
};

}  // namespace engine
