// PNG or JPEG bytes from a download: the decoder either refuses them with a
// reason or gives pixels of the size it reports, never past its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller than the game's limits, so that each input decodes quickly.
    const engine::ImageLimits limits{.maxDimension = 1024, .maxPixels = 256 * 1024};
    const engine::DecodedPixels pixels = engine::decodePicture(std::span(data, size), limits);
    if (!pixels.ok()) {
        if (!pixels.rgba.empty()) std::abort();
        return 0;
    }
    const glm::ivec2 s = pixels.size;
    if (s.x <= 0 || s.y <= 0 || s.x > limits.maxDimension || s.y > limits.maxDimension) std::abort();
    if (static_cast<std::int64_t>(s.x) * s.y > limits.maxPixels) std::abort();
    if (pixels.rgba.size() != static_cast<std::size_t>(s.x) * static_cast<std::size_t>(s.y) * 4) std::abort();
    return 0;
}
