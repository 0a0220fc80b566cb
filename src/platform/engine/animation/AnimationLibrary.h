#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/model/ModelLibrary.h"

namespace engine {

// Clips and controllers by name: content/animations/<name>.json under a
// root folder, and inline texts (tests) that take precedence over files.
// A clip named "<model>#<clip>" is that clip of content/models/<model>.glb.
// Each name is read once; a file that fails keeps failing with the same error.
class AnimationLibrary {
public:
    AnimationLibrary() = default;
    explicit AnimationLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The folder that holds the files (content/animations/), if any.
    void setFolder(std::filesystem::path folder);
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    // Replaces a file of that name, and whatever was read from it before.
    AnimationLibrary& addInline(std::string name, std::string json);
    // Where "<model>#<clip>" clips come from (content/models/ beside the folder).
    ModelLibrary& models() { return models_; }

    // Throw ContentError naming the file and the field at fault.
    std::shared_ptr<const AnimationClip> clip(std::string_view name);
    std::shared_ptr<const AnimatorController> controller(std::string_view name);

    // How a file is named in messages.
    std::string label(std::string_view name) const;

private:
    template <class T>
    struct Entry {
        std::shared_ptr<const T> value;
        std::string error;
    };
    template <class T, class Parse>
    std::shared_ptr<const T> load(std::map<std::string, Entry<T>, std::less<>>& cache, std::string_view name,
                                  Parse parse);
    Json parse(std::string_view name) const;
    std::shared_ptr<const AnimationClip> modelClip(std::string_view name, std::size_t hash);

    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::string, std::less<>> inline_;
    std::map<std::string, Entry<AnimationClip>, std::less<>> clips_;
    std::map<std::string, Entry<AnimatorController>, std::less<>> controllers_;
    ModelLibrary models_;
};

}  // namespace engine
