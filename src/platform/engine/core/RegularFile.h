#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// What one content file (a scene, a prefab, a material, a picture) may
// weigh; the largest shipped is under a megabyte.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;

enum class FileRead {
    Read,     // the bytes are in `into`
    Absent,   // nothing at the path
    Refused,  // not a regular file, larger than the cap or unreadable: `whyNot` says which
};

// Reads a file that the game was given or ships (content, scripts, bakes):
// only a regular file, also one reached through a link, of at most
// `maxBytes`. Opened without blocking, so that a pipe is refused instead of
// waited on and a device is never read without end. `whyNot` reads after the
// file's name: "is a named pipe, not a file".
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& into,
                         std::string& whyNot);
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<unsigned char>& into,
                         std::string& whyNot);

}  // namespace engine
