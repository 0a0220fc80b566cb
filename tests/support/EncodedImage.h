#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace test_support {

// Pictures as a server or a file would hold them, from `channels` bytes a
// pixel, rows top first.
std::vector<std::uint8_t> encodePng(glm::ivec2 size, int channels, const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> encodeJpeg(glm::ivec2 size, int channels, const std::vector<std::uint8_t>& pixels);

}  // namespace test_support
