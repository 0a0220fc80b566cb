/*
 * Supplies scene and prefab texts from a content folder or from memory, and passes build requests
 * to a SceneLoader that asks the same object for those texts. The folder version reads its scene
 * list once, at construction, but opens a scene or prefab file anew at each request. A missing
 * file or an unacceptable name comes back as nullopt, while a file that exists but is refused
 * throws.
 */
#include "engine/scene/SceneFiles.h"


#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Reflection.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
// nullopt when nothing is there; anything else that is no content file (a
// folder, a pipe, a device, a file past the cap) fails the load saying so.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::string text;
    std::string whyNot;
    switch (readRegularFile(path, kMaxContentFileBytes, text, whyNot)) {
        case FileRead::Read: return text;
        case FileRead::Absent: return std::nullopt;
        // Leaves the switch for the throw below, where whyNot holds the reason.
        case FileRead::Refused: break;
    }
    throw ContentError("Scene: [" + path.string() + "] " + whyNot);
}
}  // namespace

// The loader lives for this call only and gets the texts back through *this.
std::vector<std::unique_ptr<GameObject>> SceneFiles::buildScene(World& world, std::string_view name) const {
    return SceneLoader(world, *this).buildScene(name);
}

std::unique_ptr<GameObject> SceneFiles::buildPrefab(World& world, std::string_view name) const {
    return SceneLoader(world, *this).buildPrefab(name);
}

// Checks the name one segment at a time. For "ui/menu" the first slash is at 2, giving "ui" and
// begin 3; the next search finds none and is clipped to the size 7, giving "menu" and begin 8,
// which ends the loop.
bool isSafeContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view segment = name.substr(begin, end - begin);
        // An empty segment comes from a doubled slash, as in "a//b". A backslash separates folders
        // on Windows, and a zero character would end the path early in C file calls.
        if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos)
            return false;
        begin = end + 1;
    }
    return true;
}

// Keeps the names in file order, repeats included. Whether a listed scene's file exists isn't
// checked here.
ContentDirectory::ContentDirectory(std::filesystem::path root) : root_(std::move(root)) {
    const auto indexPath = root_ / "scenes" / "index.json";
    auto text = readFile(indexPath);
    if (!text) throw ContentError("Scene: [" + indexPath.string() + "] cannot be read");
    const Json index = parseContentJson(*text, "Scene: [" + indexPath.string() + "]");
    if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        throw ContentError("Scene: [" + indexPath.string() + "] needs \"scenes\": an array of scene names");
    for (const auto& entry : index["scenes"]) {
        // The string test must come first: get on another type would throw the JSON library's own
        // exception instead of a ContentError.
        if (!entry.is_string() || !isSafeContentName(entry.get<std::string>()))
            throw ContentError("Scene: [" + indexPath.string() + "] holds an entry that is not a scene name: " +
                               printable(entry.dump()));
        scenes_.push_back(entry.get<std::string>());
    }
}

std::optional<std::string> ContentDirectory::sceneText(std::string_view name) const {
    if (!isSafeContentName(name)) return std::nullopt;
    return readFile(root_ / "scenes" / (std::string(name) + ".json"));
}

std::optional<std::string> ContentDirectory::prefabText(std::string_view name) const {
    if (!isSafeContentName(name)) return std::nullopt;
    return readFile(root_ / "prefabs" / (std::string(name) + ".json"));
}

// Builds text for messages only: the name isn't checked and no file is touched.
std::string ContentDirectory::sceneLabel(std::string_view name) const {
    return (root_ / "scenes" / (std::string(name) + ".json")).string();
}

// Returns where the companion file would be, without looking whether it exists.
std::optional<std::string> ContentDirectory::sceneCompanion(std::string_view name, std::string_view extension) const {
    if (!isSafeContentName(name)) return std::nullopt;
    return (root_ / "scenes" / (std::string(name) + std::string(extension))).string();
}

std::string ContentDirectory::prefabLabel(std::string_view name) const {
    return (root_ / "prefabs" / (std::string(name) + ".json")).string();
}

// Adding a name again replaces its text but keeps its place: adding "a", "b", "a" lists a, b with
// the last text for "a". The name is copied into the order before it is moved into the map.
InlineScenes& InlineScenes::scene(std::string name, std::string json) {
    if (!scenes_.contains(name)) order_.push_back(name);
    scenes_[std::move(name)] = std::move(json);
    return *this;
}

InlineScenes& InlineScenes::prefab(std::string name, std::string json) {
    prefabs_[std::move(name)] = std::move(json);
    return *this;
}

// The map's transparent comparison lets it search by string_view without building a string.
std::optional<std::string> InlineScenes::sceneText(std::string_view name) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> InlineScenes::prefabText(std::string_view name) const {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
