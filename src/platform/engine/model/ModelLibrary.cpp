/*
 * Looks models up by name, reading each on first request and keeping either the shared model or
 * its error text in models_. Inline bytes are tried before the folder's .glb file. Changing either
 * source drops the cached results it affects, so the next lookup reads again.
 */
#include "engine/model/ModelLibrary.h"

#include "engine/core/ContentError.h"
#include "engine/scene/SceneFiles.h"

namespace engine {

void ModelLibrary::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    models_.clear();
}

ModelLibrary& ModelLibrary::addInline(std::string name, std::vector<unsigned char> bytes) {
    // Must come before the move of name on the next line. A cached model or error would otherwise
    // hide the new bytes.
    models_.erase(name);
    inline_[std::move(name)] = std::move(bytes);
    return *this;
}

std::string ModelLibrary::label(std::string_view name) const {
    if (inline_.contains(name) || !folder_) return "model '" + std::string(name) + "'";
    return (*folder_ / (std::string(name) + ".glb")).string();
}

std::shared_ptr<const Model> ModelLibrary::model(std::string_view name) {
    if (const auto it = models_.find(name); it != models_.end()) {
        if (it->second.value) return it->second.value;
        throw ContentError(it->second.error);
    }
    Entry entry;
    try {
        if (!isSafeContentName(name)) throw ContentError("Model: [" + label(name) + "] is not a model name");
        if (const auto it = inline_.find(name); it != inline_.end())
            entry.value = std::make_shared<const Model>(Model::fromBytes(it->second, label(name)));
        else if (folder_)
            entry.value = std::make_shared<const Model>(Model::fromFile(*folder_ / (std::string(name) + ".glb")));
        else
            throw ContentError("Model: [" + label(name) + "] not found");
    } catch (const ContentError& e) {
        // Only ContentError is remembered; another exception leaves before the entry is stored, so
        // the next lookup tries again.
        entry.error = e.what();
    }
    auto& stored = models_[std::string(name)] = std::move(entry);
    if (!stored.value) throw ContentError(stored.error);
    return stored.value;
}

}  // namespace engine
