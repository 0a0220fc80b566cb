#include "engine/image/ImageDecoder.h"

#include <climits>
#include <string>

// A private copy: the renderer links its own, and these functions must be
// callable from the web worker at the same time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

DecodedPixels decodePicture(std::span<const std::uint8_t> encoded, const ImageLimits& limits) {
    DecodedPixels out;
    if (encoded.empty()) {
        out.error = "no image data";
        return out;
    }
    if (encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        out.error = "image data too large";
        return out;
    }
    const int length = static_cast<int>(encoded.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(encoded.data(), length, &w, &h, &channels)) {
        out.error = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
        return out;
    }
    if (w <= 0 || h <= 0 || w > limits.maxDimension || h > limits.maxDimension ||
        static_cast<std::int64_t>(w) * h > limits.maxPixels) {
        out.error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels exceeds the limit of " +
                    std::to_string(limits.maxDimension) + " a side";
        return out;
    }
    stbi_uc* pixels = stbi_load_from_memory(encoded.data(), length, &w, &h, &channels, 4);
    if (!pixels) {
        out.error = std::string("cannot decode the image (") + stbi_failure_reason() + ")";
        return out;
    }
    out.size = {w, h};
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace engine
