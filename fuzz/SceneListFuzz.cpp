// scenes/index.json, the list of scenes in build order.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/core/ContentError.h"
#include "engine/scene/SceneFiles.h"

namespace {
// Both statics are set up on the first input and reused by later ones. `root` must come before
// `made`, because the subfolder is created inside it.
const std::filesystem::path& contentRoot() {
    static const fuzz::TempFolder root(std::filesystem::temp_directory_path(), "fuzz-scene-list");
    static const bool made = std::filesystem::create_directories(root.path() / "scenes");
    (void)made;
    return root.path();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Truncating drops the previous input's bytes. The stream is a temporary that closes at the
    // end of this statement, so the file is written out before ContentDirectory is built.
    std::ofstream(contentRoot() / "scenes" / "index.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        engine::ContentDirectory content(contentRoot());
    } catch (const engine::ContentError&) {
    }
    return 0;
}
