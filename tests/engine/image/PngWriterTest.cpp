/*
 * Writes PNG files into a scratch folder and reads them back through the image decoder to prove
 * that pixels, alpha and row order survive. The second test checks that a refused write gives a
 * reason and leaves nothing on disk. Both tests remove the whole folder at their end, and scratch
 * creates it again on each call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/ImageDecoder.h"
#include "engine/image/PngWriter.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
    // The process number keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("png-writer-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

std::vector<std::uint8_t> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, WritesEveryPixelWithItsAlphaTopRowFirst) {
    const glm::ivec2 size{5, 3};
    std::vector<std::uint8_t> rgba;
    // With i up to 14 the values stay within a byte: 17 * 14 = 238 and 14 * 14 = 196. Even pixels
    // are partly transparent (40 to 54), so a writer that multiplied colour by alpha would fail
    // the exact comparison.
    for (int i = 0; i < size.x * size.y; ++i)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(255 - 11 * i),
                                 static_cast<std::uint8_t>(i * i), static_cast<std::uint8_t>(i % 2 ? 255 : 40 + i)});
    const fs::path file = scratch("pattern.png");
    std::string error;
    ASSERT_TRUE(engine::writePng(file, rgba, size, error)) << error;
    const engine::DecodedPixels back = engine::decodePicture(readAll(file));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.size, size);
    EXPECT_EQ(back.rgba, rgba);
    fs::remove_all(file.parent_path());
}

TEST(PngWriter, RefusesTooFewPixelsAndUnwritablePlacesLeavingNoFile) {
    const fs::path dir = scratch("x").parent_path();
    // An ordinary file standing where a folder is needed makes the path below it impossible to
    // create, whatever rights the test runs with.
    const fs::path blocker = dir / "a-file";
    std::ofstream(blocker) << "not a folder";
    struct Case {
        const char* name;
        fs::path file;
        std::size_t bytes;
    };
    // A 4 x 4 picture needs 64 bytes, so the first case is one byte short.
    for (const Case& c : {Case{"short", dir / "short.png", 4 * 4 * 4 - 1},
                          Case{"unwritable", blocker / "inside.png", 4 * 4 * 4}}) {
        std::string error;
        EXPECT_FALSE(engine::writePng(c.file, std::vector<std::uint8_t>(c.bytes, 128), {4, 4}, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(fs::exists(c.file)) << c.name;
    }
    fs::remove_all(dir);
}

}  // namespace
