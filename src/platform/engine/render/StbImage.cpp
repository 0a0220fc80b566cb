/*
 * Turns image bytes, or a file read whole into memory, into RGBA pixels, with a failure told as
 * text in `error`.
 */
#include "engine/render/StbImage.h"

#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {

DecodedImage decodeImage(std::span<const std::uint8_t> bytes) {
    DecodedImage image;
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver four channels whatever `channels` reports, so the copy
    // below takes w * h * 4 bytes: 24 for a 2 x 3 picture.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        image.error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return image;
    }
    image.size = {w, h};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

DecodedImage loadImageFile(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes;
    std::string whyNot;
    // Refused passes on what the reader left in whyNot; Absent replaces it with a text of its own.
    switch (readRegularFile(file, kMaxContentFileBytes, bytes, whyNot)) {
        case FileRead::Read: return decodeImage(bytes);
        case FileRead::Absent: whyNot = "cannot open: no such file"; break;
        case FileRead::Refused: break;
    }
    DecodedImage image;
    image.error = whyNot;
    return image;
}

}  // namespace engine
