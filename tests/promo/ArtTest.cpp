#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/image/Etc1.h"
#include "engine/image/ImageDecoder.h"

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The pictures in content/promo/images are what the server's generator draws;
// after changing the generator, run `promo-server --make-art content/promo/images`.
// Compilers round the drawing's float steps a little differently, so the
// pictures are compared decoded, not byte for byte.
TEST(PromoArt, CommittedPicturesAreTheGeneratorsOutput) {
    const auto out = std::filesystem::temp_directory_path() / ("promo-art-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string(PROMO_SERVER_EXE) + " --make-art " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::filesystem::path committed = std::filesystem::path(PROMO_CONTENT_DIR) / "images";
    ASSERT_EQ(namesIn(out), namesIn(committed));
    for (const std::string& name : namesIn(out)) {
        const std::string made = bytesOf(out / name), kept = bytesOf(committed / name);
        const auto a = engine::decodePicture({reinterpret_cast<const std::uint8_t*>(made.data()), made.size()});
        const auto b = engine::decodePicture({reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()});
        ASSERT_TRUE(a.ok() && b.ok()) << name;
        ASSERT_EQ(a.size, b.size) << name;
        EXPECT_GT(engine::etc1::rgbPsnr(a.rgba, b.rgba), 45.0) << name;
    }
    std::filesystem::remove_all(out);
}

}  // namespace
