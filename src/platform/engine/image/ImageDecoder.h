#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// What the decoder accepts: larger pictures are refused before any pixel is
// decoded.
struct ImageLimits {
    int maxDimension = 4096;
    std::int64_t maxPixels = 4096LL * 4096LL;
};

struct DecodedPixels {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // rows top first
    std::string error;               // empty when decoded
    bool ok() const { return error.empty(); }
};

// PNG or JPEG bytes into RGBA pixels; any thread.
DecodedPixels decodePicture(std::span<const std::uint8_t> encoded, const ImageLimits& limits = {});

}  // namespace engine
