// A navigation bake of arbitrary bytes: the file as the game reads it, and
// its tile handed on as if its checksum had matched (damage the checksum
// misses). A tile that is taken must answer queries without a fault.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kits/navigation/NavBake.h"
#include "kits/navigation/NavMesh.h"

namespace {

// "NAVB", version, source hash, checksum, size.
constexpr std::size_t kBakeHeaderSize = 28;

void query(const navigation::NavMesh& mesh) {
    const glm::vec3 a{0.0f, 0.0f, 0.0f};
    const glm::vec3 b{30.0f, 0.0f, -20.0f};
    (void)mesh.polygonCount();
    (void)mesh.nearestPoint(a);
    (void)mesh.findPath(a, b);
    (void)mesh.raycast(b, a);
}

void load(std::span<const unsigned char> tile) {
    std::string whyNot;
    const auto mesh = navigation::NavMesh::fromTileData(tile, navigation::NavMesh::Settings{}, whyNot);
    if (mesh) query(*mesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    std::string whyNot;
    if (const auto bake = navigation::NavBake::decode(bytes, whyNot)) load(bake->tile);
    if (size > kBakeHeaderSize) load(bytes.subspan(kBakeHeaderSize));
    return 0;
}
