/*
 * Feeds encoded pictures to the image decoder and compares the RGBA pixels or the error text that
 * come back. The helpers at the top make the input: a byte pattern, PNG and JPEG files encoded
 * from it, a progressive JPEG with a chosen number of scans, and a JPEG with a damaged Huffman
 * table. One test checks good files pixel by pixel, one checks that bad or oversized files are
 * refused with a reason and no pixels, and the last checks fitWithin() on pixels it fills in
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/ImageDecoder.h"
#include "support/EncodedImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// `channels` bytes a pixel of a pattern that changes in every channel.
Bytes pattern(glm::ivec2 size, int channels) {
    Bytes pixels(static_cast<std::size_t>(size.x) * size.y * channels);
    // The cast keeps the low byte: for i = 7, 259 ^ 1 is 258, stored as 2.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 37) ^ (i / 5));
    return pixels;
}

Bytes png(glm::ivec2 size, int channels, const Bytes& pixels) { return test_support::encodePng(size, channels, pixels); }
Bytes jpeg(glm::ivec2 size, int channels, const Bytes& pixels) { return test_support::encodeJpeg(size, channels, pixels); }

// A progressive grey JPEG of `size` with `scans` scans: the DC, then each AC
// coefficient on its own, then (past 64 scans) refinements of them.
Bytes progressiveJpeg(glm::ivec2 size, int scans) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Null and 0 make jpeg_mem_dest allocate the buffer itself; it belongs to this function, which
    // frees it at the end.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(size.x);
    info.image_height = static_cast<JDIMENSION>(size.y);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // Needs in_color_space set first, and clears any scan script, so scan_info has to be assigned
    // after it.
    jpeg_set_defaults(&info);
    // The DC and the 63 AC coefficients make 64 first scans, and what is asked beyond that becomes
    // refinements: 120 scans give 56, ten give none.
    const int refinements = std::max(0, scans - 64);
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 0});
    // Stops early for small counts: with ten scans only coefficients 1 to 9 follow the DC and the
    // others are left out. A coefficient to be refined later is sent here without its lowest bit.
    for (int k = 1; k < 64 && static_cast<int>(script.size()) < scans; ++k)
        script.push_back({1, {0}, k, k, 0, k <= refinements ? 1 : 0});
    // Sends the bit held back above, for the same coefficients. For 120 scans the script is 1 + 63
    // + 56 entries.
    for (int k = 1; k <= refinements; ++k) script.push_back({1, {0}, k, k, 1, 0});
    // Only the pointer is stored, so the script has to stay alive and unchanged until compression
    // is finished.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
    jpeg_start_compress(&info, TRUE);
    const Bytes pixels = pattern(size, 1);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        // One byte a pixel, so a row is size.x bytes. The cast is there because JSAMPROW is not
        // const; the compressor only reads the row.
        JSAMPROW row = const_cast<std::uint8_t*>(pixels.data()) + info.next_scanline * size.x;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and its length are final only after jpeg_finish_compress, since the library may
    // move to a larger buffer as the file grows.
    Bytes out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

// The JPEG with every count of its first Huffman table raised: a table of
// more codes than there are symbols, which overran a decoder's arrays.
Bytes withOverfullHuffmanTable(Bytes file) {
    // Starts past the two bytes of the start marker; the bound keeps the 16 counts, at i + 5 to i
    // + 20, inside the file.
    for (std::size_t i = 2; i + 21 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC4) {
            // The counts follow the marker (2 bytes), the segment length (2) and the table's class
            // and id (1). Sixteen counts of 255 claim 4080 codes, where a table has at most 256
            // symbols.
            std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(i + 5), 16, std::uint8_t{255});
            return file;
        }
    ADD_FAILURE() << "no Huffman table";
    return file;
}

TEST(ImageDecoder, DecodesPngAndJpegOfEveryChannelCountToRgba) {
    const glm::ivec2 size{13, 7};
    const Bytes rgba = pattern(size, 4);
    const Bytes grey = pattern(size, 1);
    const Bytes greyAlpha = pattern(size, 2);
    const Bytes rgb = pattern(size, 3);
    // One file and how to work out its pixels. The expected function is a plain pointer, so the
    // lambdas below capture nothing and reach the source bytes through the case they are given.
    struct Case {
        const char* what;
        Bytes file;
        int tolerance;  // JPEG is lossy
        // The RGBA the file holds at pixel i.
        std::uint32_t (*expected)(const Case&, std::size_t i);
        // Not owned: points at one of the vectors above, which outlive the cases.
        const Bytes* source;
    };
    // Each of these packs a pixel with red in the top byte and alpha in the lowest. Grey is
    // repeated into all three colours, and a source without alpha counts as 255.
    auto fromRgba = [](const Case& c, std::size_t i) {
        const std::uint8_t* p = c.source->data() + i * 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    auto fromGrey = [](const Case& c, std::size_t i) {
        const std::uint8_t v = (*c.source)[i];
        return std::uint32_t(v) << 24 | std::uint32_t(v) << 16 | std::uint32_t(v) << 8 | 255u;
    };
    auto fromGreyAlpha = [](const Case& c, std::size_t i) {
        const std::uint8_t v = (*c.source)[i * 2];
        return std::uint32_t(v) << 24 | std::uint32_t(v) << 16 | std::uint32_t(v) << 8 | (*c.source)[i * 2 + 1];
    };
    auto fromRgb = [](const Case& c, std::size_t i) {
        const std::uint8_t* p = c.source->data() + i * 3;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | 255u;
    };
    const Case cases[] = {
        {"RGBA PNG, alpha kept as it is", png(size, 4, rgba), 0, fromRgba, &rgba},
        {"grey PNG", png(size, 1, grey), 0, fromGrey, &grey},
        {"grey and alpha PNG", png(size, 2, greyAlpha), 0, fromGreyAlpha, &greyAlpha},
        {"RGB PNG", png(size, 3, rgb), 0, fromRgb, &rgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::DecodedPixels decoded = engine::decodePicture(c.file);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        ASSERT_EQ(decoded.size, size);
        ASSERT_EQ(decoded.rgba.size(), static_cast<std::size_t>(size.x * size.y * 4));
        for (std::size_t i = 0; i < decoded.rgba.size() / 4; ++i) {
            // Channel 0 shifts by 24 and gives red, channel 3 shifts by 0 and gives alpha.
            const std::uint32_t want = c.expected(c, i);
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_NEAR(decoded.rgba[i * 4 + ch], (want >> (24 - 8 * ch)) & 0xff, c.tolerance)
                    << "pixel " << i << " channel " << ch;
        }
    }

    // JPEG: flat colours survive the lossy coding closely, and come opaque.
    const glm::ivec2 flat{24, 16};
    Bytes colour(static_cast<std::size_t>(flat.x) * flat.y * 3);
    for (std::size_t i = 0; i < colour.size(); i += 3) colour[i] = 200, colour[i + 1] = 40, colour[i + 2] = 90;
    // A negative rgb means the colours are not compared: the progressive file holds a pattern with
    // most of its coefficients left out, so only its size and its alpha are checked.
    const struct {
        const char* what;
        Bytes file;
        glm::ivec3 rgb;
    } jpegs[] = {
        {"colour JPEG", jpeg(flat, 3, colour), {200, 40, 90}},
        {"grey JPEG", jpeg(flat, 1, Bytes(static_cast<std::size_t>(flat.x) * flat.y, 77)), {77, 77, 77}},
        {"progressive JPEG of ten scans", progressiveJpeg(flat, 10), {-1, -1, -1}},
    };
    for (const auto& j : jpegs) {
        SCOPED_TRACE(j.what);
        const engine::DecodedPixels decoded = engine::decodePicture(j.file);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        ASSERT_EQ(decoded.size, flat);
        ASSERT_EQ(decoded.rgba.size(), static_cast<std::size_t>(flat.x * flat.y * 4));
        for (std::size_t i = 0; i < decoded.rgba.size(); i += 4) {
            if (j.rgb.r >= 0) {
                ASSERT_NEAR(decoded.rgba[i], j.rgb.r, 3) << i;
                ASSERT_NEAR(decoded.rgba[i + 1], j.rgb.g, 3) << i;
                ASSERT_NEAR(decoded.rgba[i + 2], j.rgb.b, 3) << i;
            }
            ASSERT_EQ(decoded.rgba[i + 3], 255) << i;
        }
    }
}

TEST(ImageDecoder, RefusesDamagedHostileAndOversizedFilesWithAReason) {
    const glm::ivec2 size{40, 20};
    const Bytes goodPng = png(size, 4, pattern(size, 4));
    const Bytes goodJpeg = jpeg(size, 3, pattern(size, 3));
    // 40x20 is 800 pixels, within the 1024 allowed, so it is the side limit that refuses these
    // files.
    const engine::ImageLimits small{.maxDimension = 32, .maxPixels = 32 * 32};
    struct Case {
        const char* what;
        Bytes file;
        engine::ImageLimits limits;
        const char* message;
    };
    // Empty limits stand for the defaults. The 60 bytes kept of the PNG include its signature and
    // header chunk (8 + 25 bytes), so it is still recognised and fails later. Messages that end in
    // an open bracket leave the decoder's own reason unchecked.
    const Case cases[] = {
        {"nothing", {}, {}, "no image data"},
        {"not a picture", Bytes{'<', 'h', 't', 'm', 'l', '>'}, {}, "not a PNG or JPEG image"},
        {"PNG cut short", Bytes(goodPng.begin(), goodPng.begin() + 60), {}, "cannot decode the image ("},
        {"PNG wider than allowed", goodPng, small, "image of 40x20 pixels exceeds the limit of 32 a side"},
        {"JPEG wider than allowed", goodJpeg, small, "image of 40x20 pixels exceeds the limit of 32 a side"},
        {"JPEG Huffman table of too many codes", withOverfullHuffmanTable(goodJpeg), {}, "cannot decode the image ("},
        {"JPEG of 120 scans", progressiveJpeg(size, 120), {}, "cannot decode the image (more than 100 scans)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::DecodedPixels decoded = engine::decodePicture(c.file, c.limits);
        EXPECT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error.find(c.message), std::string::npos) << decoded.error;
        EXPECT_TRUE(decoded.rgba.empty());
    }
    EXPECT_TRUE(engine::decodePicture(goodJpeg).ok()) << "the damage above is what was refused";
    EXPECT_TRUE(engine::decodePicture(goodPng).ok());
}

TEST(ImageDecoder, PicturesLargerThanATextureSideAreShrunkToFitKeepingTheirShape) {
    struct Case {
        glm::ivec2 from;
        glm::ivec2 to;
    };
    // The longer side becomes 1024 and the other follows, rounded down: 1000 * 1024 / 3000 gives
    // 341. A side never falls to 0, so 5000x1 keeps a height of 1, and a picture that already fits
    // keeps its size.
    for (const Case c : {Case{{4096, 4096}, {1024, 1024}}, Case{{4096, 1024}, {1024, 256}}, Case{{1000, 3000}, {341, 1024}},
                         Case{{1024, 1024}, {1024, 1024}}, Case{{5000, 1}, {1024, 1}}}) {
        engine::DecodedPixels pixels;
        pixels.size = c.from;
        // Columns alternate black and white in pairs: shrunk 4:1 they average to grey.
        pixels.rgba.resize(std::size_t(c.from.x) * std::size_t(c.from.y) * 4);
        for (int y = 0; y < c.from.y; ++y)
            for (int x = 0; x < c.from.x; ++x) {
                std::uint8_t* p = &pixels.rgba[(std::size_t(y) * std::size_t(c.from.x) + std::size_t(x)) * 4];
                p[0] = p[1] = p[2] = (x / 2) % 2 ? 255 : 0;
                p[3] = 255;
            }
        engine::fitWithin(pixels, 1024);
        EXPECT_EQ(pixels.size, c.to) << c.from.x << "x" << c.from.y;
        ASSERT_EQ(pixels.rgba.size(), std::size_t(c.to.x) * std::size_t(c.to.y) * 4);
        if (c.from == glm::ivec2(4096, 4096)) {
            // Pixel (512, 512) covers source columns 2048 to 2051, two black and two white, which
            // average 127.5. Picking a single source pixel would give 0 or 255.
            const std::uint8_t* middle = &pixels.rgba[(512u * 1024u + 512u) * 4];
            EXPECT_NEAR(middle[0], 128, 1) << "each pixel averages the ones it covers";
            EXPECT_EQ(middle[3], 255);
        }
    }
}

}  // namespace
