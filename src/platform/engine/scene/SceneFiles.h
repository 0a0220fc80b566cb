#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSource.h"

namespace engine {

// Scene and prefab files as JSON texts: the content folder in the game,
// inline texts in tests. The scene loader turns them into objects.
class SceneFiles : public SceneSource {
public:
    virtual std::optional<std::string> sceneText(std::string_view name) const = 0;
    virtual std::optional<std::string> prefabText(std::string_view name) const = 0;
    // How a file is named in messages.
    virtual std::string sceneLabel(std::string_view name) const = 0;

    std::vector<std::unique_ptr<GameObject>> buildScene(World& world, std::string_view name) const override;
    std::unique_ptr<GameObject> buildPrefab(World& world, std::string_view name) const override;
};

// content/scenes/index.json lists the scenes; content/scenes/<name>.json and
// content/prefabs/<name>.json hold them.
class ContentDirectory final : public SceneFiles {
public:
    // Throws ContentError when the scene list is missing or malformed.
    explicit ContentDirectory(std::filesystem::path root);

    std::vector<std::string> sceneList() const override { return scenes_; }
    std::optional<std::string> sceneText(std::string_view name) const override;
    std::optional<std::string> prefabText(std::string_view name) const override;
    std::string sceneLabel(std::string_view name) const override;
    std::string prefabLabel(std::string_view name) const override;
    std::optional<std::string> sceneCompanion(std::string_view name, std::string_view extension) const override;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> scenes_;
};

class InlineScenes final : public SceneFiles {
public:
    InlineScenes& scene(std::string name, std::string json);
    InlineScenes& prefab(std::string name, std::string json);

    std::vector<std::string> sceneList() const override { return order_; }
    std::optional<std::string> sceneText(std::string_view name) const override;
    std::optional<std::string> prefabText(std::string_view name) const override;
    std::string sceneLabel(std::string_view name) const override { return "scene '" + std::string(name) + "'"; }
    std::string prefabLabel(std::string_view name) const override { return "prefab '" + std::string(name) + "'"; }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string, std::less<>> scenes_;
    std::map<std::string, std::string, std::less<>> prefabs_;
};

// A content name is a relative path of plain segments: no "..", no root.
bool isSafeContentName(std::string_view name);

}  // namespace engine
