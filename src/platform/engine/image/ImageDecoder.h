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
    // Web images larger than this on a side become textures fitted within it.
    int textureSide = 1024;
};

struct DecodedPixels {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // rows top first
    std::string error;               // empty when decoded
    bool ok() const { return error.empty(); }
};

// PNG or JPEG bytes into RGBA pixels; any thread.
DecodedPixels decodePicture(std::span<const std::uint8_t> encoded, const ImageLimits& limits = {});

// Shrinks a picture larger than `maxSide` on a side to fit within it, its
// aspect kept, each pixel the average of the ones it covers; smaller ones
// stay as they are. Any thread (a web request's worker does it, so that a
// large picture costs the frames nothing).
void fitWithin(DecodedPixels& pixels, int maxSide);

}  // namespace engine
