/*
 * Finds materials by name, reading a JSON file when a name is first asked for. find() looks in the
 * map, else calls load(), which checks the name, reads the file and passes its text to read().
 * read() throws on bad content, and load() turns that into a log line and a null. The null stays
 * in the map, so a bad name is not read or logged again, and find() gives the magenta material in
 * its place.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/core/RegularFile.h"

#include <fstream>
#include <iterator>

#include "engine/scene/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFiles.h"

namespace engine {

namespace {
glm::vec4 readColor(const nlohmann::json& v, const std::string& key) {
    const std::string needs = "'" + printable(key) + "' needs 3 or 4 finite numbers";
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw std::runtime_error(needs);
    // Alpha stays 1 when only three numbers are given.
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!contentFloat(v[i], c[static_cast<int>(i)])) throw std::runtime_error(needs);
    return c;
}
}  // namespace

MaterialLibrary::MaterialLibrary(std::filesystem::path materialDir, Log& log)
    : dir_(std::move(materialDir)),
      log_(log),
      defaultLit_(Material::make("Default", "lit")),
      defaultSkybox_(Material::make("Default-Skybox", "skybox")),
      missing_(Material::make("Missing", "unlit")) {
    missing_->setColor({1.0f, 0.0f, 1.0f, 1.0f});
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
    if (!material) return;
    const std::string name = material->name();
    // Replaces whatever the name held, including the null left by a failed load.
    materials_[name] = std::move(material);
}

const std::shared_ptr<Material>& MaterialLibrary::find(std::string_view name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second ? it->second : missing_;
    // std::map never moves its elements, so the returned reference stays good when later names are
    // added.
    auto& slot = materials_[std::string(name)];
    slot = load(std::string(name));
    return slot ? slot : missing_;
}

std::shared_ptr<Material> MaterialLibrary::read(const std::string& name, std::string_view text) {
    const nlohmann::json j = parseContentJson(text, "the file");
    if (!j.is_object()) throw std::runtime_error("expected an object");
    // The shader is settled before the loop, wherever its key stands in the file, because values
    // can only be set on a material that has one.
    const auto shaderKey = j.find("shader");
    if (shaderKey != j.end() && !shaderKey->is_string()) throw std::runtime_error("'shader' must be a text");
    const std::string shader = shaderKey != j.end() ? shaderKey->get<std::string>() : "lit";
    auto material = Material::make(name, shader);
    if (!material) throw std::runtime_error("unknown shader '" + printable(shader) + "'");
    for (const auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "shader") continue;
        if (key == "color") ok = material->setColor("_Color", readColor(value, key));
        else if (key == "emission") ok = material->setColor("_EmissionColor", readColor(value, key));
        else if (key == "texture") ok = value.is_string() && material->setTexture("_MainTex", value.get<std::string>());
        else if (key == "colors" && value.is_object()) {
            // After the first misfit `ok` stops further calls; the error below then names the
            // group key, not the property.
            for (const auto& [p, c] : value.items()) ok = ok && material->setColor(p, readColor(c, p));
        } else if (key == "floats" && value.is_object()) {
            for (const auto& [p, f] : value.items()) {
                float number = 0.0f;
                if (!contentFloat(f, number)) throw std::runtime_error("'" + printable(p) + "' needs a finite number");
                ok = ok && material->setFloat(p, number);
            }
        } else if (key == "textures" && value.is_object()) {
            for (const auto& [p, t] : value.items())
                ok = ok && t.is_string() && material->setTexture(p, t.get<std::string>());
        } else {
            // A "colors", "floats" or "textures" whose value is not an object ends up here too.
            throw std::runtime_error("unknown key '" + printable(key) + "'");
        }
        if (!ok) throw std::runtime_error("'" + printable(key) + "' does not fit shader '" + shader + "'");
    }
    return material;
}

std::shared_ptr<Material> MaterialLibrary::load(const std::string& name) {
    const std::filesystem::path file = dir_ / (name + ".json");
    auto fail = [&](const std::string& why) {
        log_.error("Render: [material " + file.string() + "] " + why + "; drawn magenta");
        return nullptr;
    };
    // Checked before the disk is touched, since the name becomes part of the path.
    if (!isSafeContentName(name)) return fail("not a content name");
    std::string text;
    std::string whyNot;
    const FileRead got = readRegularFile(file, kMaxContentFileBytes, text, whyNot);
    if (got == FileRead::Absent) return fail("no such file");
    if (got == FileRead::Refused) return fail(whyNot);
    try {
        return read(name, text);
    } catch (const std::exception& e) {
        // Takes JSON parse errors as well as those read() throws itself.
        return fail(e.what());
    }
}

}  // namespace engine
