#include "engine/render/StbImage.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

DecodedImage decodeImage(std::span<const std::uint8_t> bytes) {
    DecodedImage image;
    int w = 0;
    int h = 0;
    int channels = 0;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DecodedImage image;
        image.error = std::string("cannot open: ") + std::strerror(errno);
        return image;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes);
}

bool writePng(const std::filesystem::path& file, std::span<const std::uint8_t> rgba, glm::ivec2 size,
              std::string& error) {
    if (rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4 || size.x <= 0) {
        error = "no pixels";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
