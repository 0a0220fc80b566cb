#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameTypes.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"

namespace fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The current input as the scene "Fuzz" and the prefab "Fuzz", beside a small
// prefab that inputs may instance ("box").
class InputSource final : public engine::SceneFiles {
public:
    void set(std::string_view text) { text_ = text; }

    std::vector<std::string> sceneList() const override { return {"Fuzz"}; }
    std::optional<std::string> sceneText(std::string_view name) const override { return pick(name); }
    std::optional<std::string> prefabText(std::string_view name) const override { return pick(name); }
    std::string sceneLabel(std::string_view name) const override { return "scene '" + std::string(name) + "'"; }
    std::string prefabLabel(std::string_view name) const override { return "prefab '" + std::string(name) + "'"; }

private:
    std::optional<std::string> pick(std::string_view name) const {
        if (name == "Fuzz") return text_;
        if (name == "box") return R"({"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "Button"}]})";
        return std::nullopt;
    }
    std::string text_;
};

// One world for the whole run, with every type the game registers (making it
// costs more than reading most inputs). Reading a file leaves no state in it
// that the next input could see: the built objects go with the call, and the
// prefab "Fuzz" never enters the world's cache (a scene that names it is no
// prefab, and a prefab that names it holds itself).
struct FuzzWorld {
    engine::World& world;
    // The files the world reads, for a loader of them.
    const InputSource& files;
};

inline FuzzWorld worldWith(std::string_view input) {
    static InputSource* source = nullptr;
    static const std::unique_ptr<engine::World> world = [] {
        auto owned = std::make_unique<InputSource>();
        source = owned.get();
        auto made = std::make_unique<engine::World>(engine::WorldSetup{std::move(owned), {}, 1});
        made->log().setSink([](const engine::LogLine&) {});
        engine::registerRenderTypes(made->types());
        game::registerGameTypes(made->types());
        return made;
    }();
    source->set(input);
    return {*world, *source};
}

}  // namespace fuzz
