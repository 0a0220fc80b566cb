/*
 * Encodes raw pixels to PNG or JPEG in memory by handing stb_image_write a callback that collects
 * its output. The static build of that library keeps its functions private to this source, so
 * another copy can be linked into the same program.
 */
#include "support/EncodedImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace test_support {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoder may deliver its output in several pieces, so each is added at the end.
void append(void* context, void* data, int length) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + length);
}

}  // namespace

Bytes encodePng(glm::ivec2 size, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_png_to_func(append, &out, size.x, size.y, channels, pixels.data(), size.x * channels);
    return out;
}

Bytes encodeJpeg(glm::ivec2 size, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_jpg_to_func(append, &out, size.x, size.y, channels, pixels.data(), 95);
    return out;
}

}  // namespace test_support
