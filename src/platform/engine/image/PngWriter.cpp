/*
 * Checks the buffer against the size, makes the parent folders and lets libpng write the file; a
 * refused buffer or failed write gives false and a message.
 */
#include "engine/image/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace engine {

bool writePng(const std::filesystem::path& file, std::span<const std::uint8_t> rgba, glm::ivec2 size,
              std::string& error) {
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        error = "no pixels";
        return false;
    }
    // ec is not read: if the folders cannot be made, the write below fails and reports it.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.x);
    image.height = static_cast<png_uint_32>(size.y);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), size.x * 4, nullptr) == 0) {
        error = std::string("cannot write the file: ") + image.message;
        png_image_free(&image);
        // Removes what a failed write may have left, so no broken picture stays under that name.
        std::remove(file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
