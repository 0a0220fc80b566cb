#include "engine/image/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// These bytes come from the network: they go to libpng and libjpeg-turbo,
// which are hardened against hostile files and get the system's security
// fixes. Both keep all their state in the objects made here, so any thread may
// decode at the same time.
#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Empty when a picture of w x h pixels may be decoded.
std::string sizeProblem(std::int64_t w, std::int64_t h, const ImageLimits& limits) {
    if (w > 0 && h > 0 && w <= limits.maxDimension && h <= limits.maxDimension && w * h <= limits.maxPixels)
        return "";
    return "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels exceeds the limit of " +
           std::to_string(limits.maxDimension) + " a side";
}

// The size the header (always the first chunk) announces, read before libpng
// sees the file: a picture too large is refused whatever follows.
glm::ivec2 pngHeaderSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    auto clamped = [](std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, INT_MAX)); };
    return {clamped(word(16)), clamped(word(20))};
}

DecodedPixels decodePng(std::span<const std::uint8_t> encoded, const ImageLimits& limits) {
    DecodedPixels out;
    if (const glm::ivec2 announced = pngHeaderSize(encoded); announced.x > 0 && announced.y > 0) {
        if (std::string problem = sizeProblem(announced.x, announced.y, limits); !problem.empty()) {
            out.error = std::move(problem);
            return out;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On failure libpng frees the image itself.
    if (!png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) {
        out.error = std::string("not a PNG or JPEG image (") + image.message + ")";
        return out;
    }
    if (std::string problem = sizeProblem(image.width, image.height, limits); !problem.empty()) {
        png_image_free(&image);
        out.error = std::move(problem);
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        out.error = std::string("cannot decode the image (") + image.message + ")";
        return out;
    }
    out.size = {static_cast<int>(image.width), static_cast<int>(image.height)};
    out.rgba = std::move(rgba);
    return out;
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to decodeJpegInto with the message kept here. The
// whole state lives in the caller's frame, so nothing the jump skips over
// is left half-changed.
struct JpegDecoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// A progressive file may hold any number of scans, each costing a pass over
// the whole picture; real ones have about ten.
constexpr int kMaxJpegScans = 100;

JpegDecoder& decoderOf(j_common_ptr info) {
    // `info` is the first member of a JpegDecoder.
    return *reinterpret_cast<JpegDecoder*>(info);
}

[[noreturn]] void jpegFailed(j_common_ptr info) {
    JpegDecoder& decoder = decoderOf(info);
    info->err->format_message(info, decoder.message);
    std::longjmp(decoder.jump, 1);
}

// Warnings about damaged data go nowhere: the picture decodes as far as it can.
void jpegMessage(j_common_ptr, int) {}

void jpegProgress(j_common_ptr info) {
    JpegDecoder& decoder = decoderOf(info);
    if (decoder.info.input_scan_number > kMaxJpegScans) {
        std::snprintf(decoder.message, sizeof decoder.message, "more than %d scans", kMaxJpegScans);
        std::longjmp(decoder.jump, 1);
    }
}

// Fills `out` (pixels, or only the size when it is past the limits); false
// with decoder.message when the file does not decode. No local here outlives
// a jump, and none has a destructor that the jump would skip.
bool decodeJpegInto(std::span<const std::uint8_t> encoded, const ImageLimits& limits, JpegDecoder& decoder,
                    DecodedPixels& out) {
    jpeg_decompress_struct& info = decoder.info;
    info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = jpegFailed;
    decoder.errors.emit_message = jpegMessage;
    if (setjmp(decoder.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    decoder.progress.progress_monitor = jpegProgress;
    info.progress = &decoder.progress;
    jpeg_mem_src(&info, encoded.data(), static_cast<unsigned long>(encoded.size()));
    jpeg_read_header(&info, TRUE);
    out.size = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    if (!sizeProblem(info.image_width, info.image_height, limits).empty()) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    out.rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    out.size = {static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

DecodedPixels decodeJpeg(std::span<const std::uint8_t> encoded, const ImageLimits& limits) {
    DecodedPixels out;
    JpegDecoder decoder{};
    if (!decodeJpegInto(encoded, limits, decoder, out)) {
        out = {};
        out.error = std::string("cannot decode the image (") + decoder.message + ")";
        return out;
    }
    if (std::string problem = sizeProblem(out.size.x, out.size.y, limits); !problem.empty()) {
        out = {};
        out.error = std::move(problem);
    }
    return out;
}

}  // namespace

DecodedPixels decodePicture(std::span<const std::uint8_t> encoded, const ImageLimits& limits) {
    DecodedPixels out;
    if (encoded.empty()) {
        out.error = "no image data";
        return out;
    }
    if (isPng(encoded)) return decodePng(encoded, limits);
    if (isJpeg(encoded)) return decodeJpeg(encoded, limits);
    out.error = "not a PNG or JPEG image (unknown signature)";
    return out;
}

void fitWithin(DecodedPixels& pixels, int maxSide) {
    const glm::ivec2 from = pixels.size;
    if (!pixels.ok() || maxSide < 1 || (from.x <= maxSide && from.y <= maxSide)) return;
    const double scale = double(maxSide) / double(std::max(from.x, from.y));
    const glm::ivec2 to{std::max(1, int(std::lround(from.x * scale))), std::max(1, int(std::lround(from.y * scale)))};
    std::vector<std::uint8_t> out(std::size_t(to.x) * std::size_t(to.y) * 4);
    // Box filter: each target pixel averages the source rows and columns it spans.
    std::vector<std::uint32_t> sums(std::size_t(to.x) * 4);
    std::vector<std::uint32_t> counts(std::size_t(to.x));
    for (int y = 0; y < to.y; ++y) {
        const int rowBegin = int(std::int64_t(y) * from.y / to.y);
        const int rowEnd = std::max(rowBegin + 1, int(std::int64_t(y + 1) * from.y / to.y));
        std::fill(sums.begin(), sums.end(), 0u);
        std::fill(counts.begin(), counts.end(), 0u);
        for (int sy = rowBegin; sy < rowEnd; ++sy) {
            const std::uint8_t* row = pixels.rgba.data() + std::size_t(sy) * std::size_t(from.x) * 4;
            for (int sx = 0; sx < from.x; ++sx) {
                const std::size_t x = std::size_t(std::int64_t(sx) * to.x / from.x);
                for (std::size_t c = 0; c < 4; ++c) sums[x * 4 + c] += row[std::size_t(sx) * 4 + c];
                ++counts[x];
            }
        }
        std::uint8_t* target = out.data() + std::size_t(y) * std::size_t(to.x) * 4;
        for (std::size_t x = 0; x < std::size_t(to.x); ++x)
            for (std::size_t c = 0; c < 4; ++c)
                target[x * 4 + c] = std::uint8_t((sums[x * 4 + c] + counts[x] / 2) / std::max(counts[x], 1u));
    }
    pixels.size = to;
    pixels.rgba = std::move(out);
}

}  // namespace engine
