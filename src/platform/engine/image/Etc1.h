#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

// ETC1: 4x4 pixel blocks of 8 bytes (RGB, 4 bits a pixel), as GL's
// ETC1_RGB8_OES and the RGB part of ETC2 read them.
namespace engine::etc1 {

inline constexpr std::size_t kBlockBytes = 8;
using Block = std::array<std::uint8_t, kBlockBytes>;

// Blocks of a picture of `size` pixels: ceil(x / 4) * ceil(y / 4).
std::size_t blockCount(glm::ivec2 size);

// Encodes RGBA pixels (rows top first, alpha ignored) into blocks, block
// rows top first. Edge blocks repeat the last row and column.
std::vector<std::uint8_t> encode(std::span<const std::uint8_t> rgba, glm::ivec2 size);
// One block from 16 RGBA pixels, rows top first.
Block encodeBlock(std::span<const std::uint8_t, 64> rgba);
// The block from every code path this machine can run (plain C++ first,
// then the vector ones); they must agree bit for bit.
std::vector<Block> encodeBlockEveryWay(std::span<const std::uint8_t, 64> rgba);

// Decodes blocks into RGBA pixels (opaque), rows top first.
std::vector<std::uint8_t> decode(std::span<const std::uint8_t> blocks, glm::ivec2 size);
// One block into 16 RGBA pixels, rows top first.
void decodeBlock(std::span<const std::uint8_t, kBlockBytes> block, std::span<std::uint8_t, 64> rgba);

// Peak signal-to-noise ratio over the RGB channels of two RGBA pictures of
// equal size, in dB (infinity when they are equal).
double rgbPsnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace engine::etc1
