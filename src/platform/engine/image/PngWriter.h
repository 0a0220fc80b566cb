#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <glm/glm.hpp>

namespace engine {

// RGBA pixels, top row first, into a PNG file, row by row: nothing the size
// of the picture is held besides the pixels. False with `error` set when
// there are fewer pixels than the size needs or the file cannot be written.
bool writePng(const std::filesystem::path& file, std::span<const std::uint8_t> rgba, glm::ivec2 size,
              std::string& error);

}  // namespace engine
