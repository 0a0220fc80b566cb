#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct DecodedImage {
    std::vector<std::uint8_t> rgba;  // top row first
    glm::ivec2 size{0};
    std::string error;  // empty when decoded
};

// PNG, JPEG, BMP, TGA... through stb_image; always four channels.
DecodedImage decodeImage(std::span<const std::uint8_t> bytes);
DecodedImage loadImageFile(const std::filesystem::path& file);

}  // namespace engine
