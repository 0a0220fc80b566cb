#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kits/navigation/NavGeometry.h"
#include "kits/navigation/NavMesh.h"

namespace navigation {

// A navigation mesh baked with the content, kept beside its scene as
// <scene>.nav: "NAVB", format version, the source hash, the tile's checksum,
// tile size, the packed Detour tile (all little-endian).
struct NavBake {
    static constexpr std::uint32_t kFormatVersion = 2;
    static constexpr const char* kExtension = ".nav";

    // Of the triangles and settings a mesh is built from: a bake whose hash
    // differs from the scene's was made from other static colliders.
    std::uint64_t sourceHash = 0;
    std::vector<unsigned char> tile;

    static std::uint64_t hashOf(const NavGeometry& geometry, const NavMesh::Settings& settings);
    static NavBake of(const NavMesh& mesh, std::uint64_t sourceHash);

    std::vector<unsigned char> encode() const;
    // nullopt with the reason in `whyNot` when the bytes are not a bake or
    // the tile is not the one that was written.
    static std::optional<NavBake> decode(std::span<const unsigned char> bytes, std::string& whyNot);
    static std::optional<NavBake> read(const std::filesystem::path& file, std::string& whyNot);
    bool write(const std::filesystem::path& file) const;
};

}  // namespace navigation
