// scenes/index.json, the list of scenes in build order.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/scene/SceneFiles.h"

namespace {
const std::filesystem::path& contentRoot() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-scene-list-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
        return std::filesystem::path(pattern);
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(contentRoot() / "scenes" / "index.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        engine::ContentDirectory content(contentRoot());
    } catch (const engine::ContentError&) {
    }
    return 0;
}
