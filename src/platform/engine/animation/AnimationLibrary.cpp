/*
 * Turns names into shared clips and controllers, from inline texts, files or models. load serves
 * the JSON kinds and modelClip the names with a '#'; both look in the cache first, then store
 * either the value or the error text before returning or throwing. Callers share ownership, so
 * clearing a cache does not take away what they already hold.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/core/RegularFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentJson.h"
#include "engine/scene/SceneFiles.h"

namespace engine {

void AnimationLibrary::setFolder(std::filesystem::path folder) {
    // Must come before the move below, which empties the argument. For content/animations the
    // parent is content, so models are looked for in content/models.
    models_.setFolder(folder.parent_path() / "models");
    folder_ = std::move(folder);
    // Forgets stored errors as well as values, so a name that failed in the old folder gets a new
    // try. Inline texts are kept.
    clips_.clear();
    controllers_.clear();
}

AnimationLibrary& AnimationLibrary::addInline(std::string name, std::string json) {
    // Both caches are cleared because the text does not say whether it will be asked for as a clip
    // or as a controller.
    clips_.erase(name);
    controllers_.erase(name);
    inline_[std::move(name)] = std::move(json);
    return *this;
}

std::string AnimationLibrary::label(std::string_view name) const {
    if (inline_.contains(name) || !folder_) return "animation '" + std::string(name) + "'";
    return (*folder_ / (std::string(name) + ".json")).string();
}

Json AnimationLibrary::parse(std::string_view name) const {
    // The name is checked before it becomes part of a path, and this holds for inline names too.
    if (!isSafeContentName(name)) throw ContentError("Animation: [" + label(name) + "] is not an animation name");
    std::optional<std::string> text;
    if (const auto it = inline_.find(name); it != inline_.end()) {
        text = it->second;
    } else if (folder_) {
        std::string read;
        std::string whyNot;
        switch (readRegularFile(*folder_ / (std::string(name) + ".json"), kMaxContentFileBytes, read, whyNot)) {
            case FileRead::Read: text = std::move(read); break;
            case FileRead::Absent: break;
            case FileRead::Refused: throw ContentError("Animation: [" + label(name) + "] " + whyNot);
        }
    }
    if (!text) throw ContentError("Animation: [" + label(name) + "] not found");
    return parseContentJson(*text, "Animation: [" + label(name) + "]");
}

template <class T, class Parse>
std::shared_ptr<const T> AnimationLibrary::load(std::map<std::string, Entry<T>, std::less<>>& cache,
                                                std::string_view name, Parse parseDoc) {
    if (const auto it = cache.find(name); it != cache.end()) {
        if (it->second.value) return it->second.value;
        throw ContentError(it->second.error);
    }
    Entry<T> entry;
    try {
        const Json doc = parse(name);
        // Errors from parse already name the file, so only those from parseDoc get the label here.
        // Both kinds then reach the outer catch and are stored.
        try {
            entry.value = std::make_shared<const T>(parseDoc(doc));
        } catch (const ContentError& e) {
            throw ContentError("Animation: [" + label(name) + "] " + e.what());
        } catch (const Json::exception& e) {
            // A read the checks above missed still names the file.
            throw ContentError("Animation: [" + label(name) + "] " + e.what());
        }
    } catch (const ContentError& e) {
        entry.error = e.what();
    }
    auto& stored = cache[std::string(name)] = std::move(entry);
    if (!stored.value) throw ContentError(stored.error);
    return stored.value;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) {
    // Names with a '#' skip load, so an inline text under such a name is not used for clips.
    if (const auto hash = name.find('#'); hash != std::string_view::npos) return modelClip(name, hash);
    return load(clips_, name, [&](const Json& doc) { return AnimationClip::fromJson(doc, std::string(name)); });
}

std::shared_ptr<const AnimationClip> AnimationLibrary::modelClip(std::string_view name, std::size_t hash) {
    if (const auto it = clips_.find(name); it != clips_.end()) {
        if (it->second.value) return it->second.value;
        throw ContentError(it->second.error);
    }
    Entry<AnimationClip> entry;
    // Splits at the first '#': "hero#walk" has it at index 4, giving model "hero" and clip "walk".
    // Any later '#' belongs to the clip's name.
    const std::string_view model = name.substr(0, hash), clip = name.substr(hash + 1);
    try {
        const auto source = models_.model(model);
        const Model::Clip* found = source->findClip(clip);
        if (!found) throw ContentError("Model: [" + models_.label(model) + "] has no clip '" + std::string(clip) + "'");
        entry.value = std::make_shared<const AnimationClip>(AnimationClip::fromModel(*found, std::string(name)));
    } catch (const ContentError& e) {
        entry.error = e.what();
    }
    auto& stored = clips_[std::string(name)] = std::move(entry);
    if (!stored.value) throw ContentError(stored.error);
    return stored.value;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) {
    return load(controllers_, name, [](const Json& doc) { return AnimatorController::fromJson(doc); });
}

}  // namespace engine
