#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class Log;

// Materials by name: those added by code, then content/materials/<name>.json
// ({"shader": "lit", "color": [r, g, b, a], "texture": "sprite",
// "emission": [r, g, b, a], "colors": {...}, "floats": {...}}). A name that
// cannot be found or read is reported once and drawn with a magenta material.
class MaterialLibrary {
public:
    MaterialLibrary(std::filesystem::path materialDir, Log& log);

    void add(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& find(std::string_view name);

    // For renderers that name no material: lit white (times their colour).
    const std::shared_ptr<Material>& defaultLit() const { return defaultLit_; }
    // The procedural gradient sky.
    const std::shared_ptr<Material>& defaultSkybox() const { return defaultSkybox_; }

    // One material file's text; throws std::exception saying what is wrong.
    static std::shared_ptr<Material> read(const std::string& name, std::string_view text);

private:
    std::shared_ptr<Material> load(const std::string& name);

    std::filesystem::path dir_;
    Log& log_;
    std::shared_ptr<Material> defaultLit_;
    std::shared_ptr<Material> defaultSkybox_;
    std::shared_ptr<Material> missing_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
