// The ETC1 codec on pictures of any size and content: every code path this
// machine runs encodes each block alike, the image encoder agrees with them,
// and decoding (of its blocks or of any bytes) gives opaque pixels of the
// picture's size.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/image/Etc1.h"

namespace etc1 = engine::etc1;

namespace {
void checkOpaque(const std::vector<std::uint8_t>& rgba, glm::ivec2 size) {
    if (rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) std::abort();
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Up to 8x8 blocks, odd sizes included: edge blocks repeat the last row and column.
    const glm::ivec2 picture{1 + data[0] % 32, 1 + data[1] % 32};
    const std::span<const std::uint8_t> rest(data + 2, size - 2);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture.x) * picture.y * 4);
    for (std::size_t i = 0; i < rgba.size() && !rest.empty(); ++i) rgba[i] = rest[i % rest.size()];

    const std::vector<std::uint8_t> blocks = etc1::encode(rgba, picture);
    if (blocks.size() != etc1::blockCount(picture) * etc1::kBlockBytes) std::abort();
    const int blocksX = (picture.x + 3) / 4;
    const int blocksY = (picture.y + 3) / 4;
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            std::array<std::uint8_t, 64> pixels;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const int sx = std::min(bx * 4 + x, picture.x - 1);
                    const int sy = std::min(by * 4 + y, picture.y - 1);
                    const std::uint8_t* src = rgba.data() + (static_cast<std::size_t>(sy) * picture.x + sx) * 4;
                    std::copy(src, src + 4, pixels.data() + (y * 4 + x) * 4);
                }
            etc1::Block encoded;
            const auto at = blocks.begin() + static_cast<std::ptrdiff_t>((by * blocksX + bx) * etc1::kBlockBytes);
            std::copy(at, at + etc1::kBlockBytes, encoded.begin());
            for (const etc1::Block& way : etc1::encodeBlockEveryWay(pixels))
                if (way != encoded) std::abort();
        }
    checkOpaque(etc1::decode(blocks, picture), picture);
    // Blocks from a file or the network are any bytes at all.
    if (rest.size() >= blocks.size()) checkOpaque(etc1::decode(rest, picture), picture);
    return 0;
}
