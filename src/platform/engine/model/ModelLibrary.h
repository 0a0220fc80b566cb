#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/Model.h"

namespace engine {

// Models by name: content/models/<name>.glb under a folder, and bytes added
// by code (tests) that take precedence. Each name is read once; a file that
// fails keeps failing with the same error.
class ModelLibrary {
public:
    ModelLibrary() = default;
    explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void setFolder(std::filesystem::path folder);
    ModelLibrary& addInline(std::string name, std::vector<unsigned char> bytes);

    // Throws ContentError naming the file and what is wrong.
    std::shared_ptr<const Model> model(std::string_view name);
    std::string label(std::string_view name) const;

private:
    struct Entry {
        std::shared_ptr<const Model> value;
        std::string error;
    };
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::vector<unsigned char>, std::less<>> inline_;
    std::map<std::string, Entry, std::less<>> models_;
};

}  // namespace engine
