/*
 * Converts a baked navigation tile to and from its file form, and fingerprints the geometry and
 * settings it was built from. encode() and decode() must agree on the header's offsets, since both
 * spell them out by hand. decode() checks the header, version, size and checksum in that order
 * before it copies the tile; whether sourceHash still fits the scene is left to the caller.
 */
#include "kits/navigation/NavBake.h"

#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace navigation {

namespace {

constexpr unsigned char kMagic[4] = {'N', 'A', 'V', 'B'};
// Magic at 0, version at 4, source hash at 8, tile checksum at 16, tile size at 24; the tile
// starts at 28.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4;
// Detour reads the tile's counts and offsets as they stand.
constexpr std::size_t kMaxTileSize = std::size_t{64} << 20;

// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
class Hasher {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    void number(float f) { bytes(&f, sizeof f); }
    void number(std::uint64_t n) { bytes(&n, sizeof n); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::uint64_t checksumOf(std::span<const unsigned char> bytes) {
    Hasher h;
    h.bytes(bytes.data(), bytes.size());
    return h.value();
}

// Lowest byte first, whatever the machine's own order: 2 in four bytes becomes 02 00 00 00.
void put(std::vector<unsigned char>& out, std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Does no bounds check: the caller must know that `at + byteCount` lies inside `in`. Each byte is
// widened to 64 bits before the shift, as a shift by 32 or more would not fit an int.
std::uint64_t get(std::span<const unsigned char> in, std::size_t at, int byteCount) {
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value |= std::uint64_t{in[at + static_cast<std::size_t>(i)]} << (8 * i);
    return value;
}

}  // namespace

std::uint64_t NavBake::hashOf(const NavGeometry& geometry, const NavMesh::Settings& settings) {
    Hasher h;
    // With the version in the hash, raising kFormatVersion changes the hash of unchanged geometry
    // too.
    h.number(std::uint64_t{kFormatVersion});
    for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlopeDegrees,
                    settings.cellSize, settings.cellHeight})
        h.number(f);
    // The counts go in ahead of the data, so vertex bytes and index bytes cannot trade places
    // unnoticed. Order counts as well: the same triangles listed differently give another hash.
    h.number(std::uint64_t{geometry.vertices.size()});
    for (const glm::vec3& v : geometry.vertices) {
        h.number(v.x);
        h.number(v.y);
        h.number(v.z);
    }
    h.number(std::uint64_t{geometry.indices.size()});
    h.bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    return h.value();
}

NavBake NavBake::of(const NavMesh& mesh, std::uint64_t sourceHash) {
    const std::span<const unsigned char> data = mesh.tileData();
    return {sourceHash, {data.begin(), data.end()}};
}

std::vector<unsigned char> NavBake::encode() const {
    std::vector<unsigned char> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(kHeaderSize + tile.size());
    put(out, kFormatVersion, 4);
    put(out, sourceHash, 8);
    put(out, checksumOf(tile), 8);
    put(out, tile.size(), 4);
    out.insert(out.end(), tile.begin(), tile.end());
    return out;
}

std::optional<NavBake> NavBake::decode(std::span<const unsigned char> bytes, std::string& whyNot) {
    if (bytes.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        whyNot = "not a navigation bake (no NAVB header)";
        return std::nullopt;
    }
    const std::uint64_t version = get(bytes, 4, 4);
    if (version != kFormatVersion) {
        whyNot = "format version " + std::to_string(version) + ", this game reads " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    const std::uint64_t size = get(bytes, 24, 4);
    // The header check above keeps this subtraction from wrapping below zero. Equality refuses
    // both a cut-off file and one with extra bytes at the end.
    if (size != bytes.size() - kHeaderSize) {
        whyNot = "the tile should be " + std::to_string(size) + " bytes, the file holds " +
                 std::to_string(bytes.size() - kHeaderSize);
        return std::nullopt;
    }
    const std::span<const unsigned char> tile = bytes.subspan(kHeaderSize);
    // Covers the tile alone; the header's source hash is not part of the sum.
    if (checksumOf(tile) != get(bytes, 16, 8)) {
        whyNot = "is damaged (its checksum does not match the tile)";
        return std::nullopt;
    }
    NavBake bake;
    bake.sourceHash = get(bytes, 8, 8);
    bake.tile.assign(tile.begin(), tile.end());
    return bake;
}

std::optional<NavBake> NavBake::read(const std::filesystem::path& file, std::string& whyNot) {
    std::vector<unsigned char> bytes;
    // The size limit is header plus largest tile, so an oversized file is not decoded.
    switch (engine::readRegularFile(file, kHeaderSize + kMaxTileSize, bytes, whyNot)) {
        case engine::FileRead::Read: return decode(bytes, whyNot);
        case engine::FileRead::Absent: whyNot = "is missing"; return std::nullopt;
        case engine::FileRead::Refused: return std::nullopt;
    }
    return std::nullopt;
}

bool NavBake::write(const std::filesystem::path& file) const {
    const std::vector<unsigned char> bytes = encode();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out before the state is read, so a late write error counts. A
    // failed open ends here too, as the stream keeps its failed state through write and flush.
    return static_cast<bool>(out.flush());
}

}  // namespace navigation
