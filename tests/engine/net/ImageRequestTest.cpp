/*
 * Downloads pictures from a local HTTP server and checks the texture an image request ends with.
 * The fixture registers good, broken, oversized and missing pictures, and fetch runs world frames
 * until the request is ready. Good replies must arrive in the requested format and at the
 * picture's size. Every failure must still give a usable texture, the missing image, along with an
 * error text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/Etc1.h"
#include "engine/net/WebSystem.h"
#include "support/LoopbackHttpServer.h"
#include "support/EncodedImage.h"
#include "support/TestWorld.h"

using namespace std::chrono_literals;
using engine::ImageRequest;
using engine::TextureFormat;
using test_support::LoopbackHttpServer;

namespace {

// A 300 x 200 picture: red left half, blue right half.
std::vector<std::uint8_t> halves(glm::ivec2 size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size.x + x) * 4;
            // In a picture 300 wide the colour changes at x = 150, the middle of the ETC1 block
            // covering 148 to 151. A side-by-side split can hold both colours there.
            const bool left = x < size.x / 2;
            p[0] = left ? 220 : 20;
            p[1] = 30;
            p[2] = left ? 20 : 200;
            p[3] = 255;
        }
    return rgba;
}

std::string encoded(glm::ivec2 size, bool jpeg) {
    const auto rgba = halves(size);
    const auto file = jpeg ? test_support::encodeJpeg(size, 4, rgba) : test_support::encodePng(size, 4, rgba);
    return {file.begin(), file.end()};
}

// A PNG signature and header announcing 5000 x 5000 pixels, no data.
std::string hugePngHeader() {
    // 0x1388 is 5000, for width and then height. Next come 8 bits a channel, colour type 6 (RGBA),
    // three zero method bytes and four zero bytes in the place of the checksum.
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Members are destroyed in reverse order, so the world and its web system go first, while the
// server can still answer. Keep the server declared above the world.
struct Images : ::testing::Test {
    LoopbackHttpServer server;
    test_support::TestWorld tw;

    Images() {
        auto& s = server.server();
        const std::string png = encoded({300, 200}, false);
        const std::string jpeg = encoded({300, 200}, true);
        const std::string huge = hugePngHeader();
        // The handlers capture their pictures by value, since they run after this constructor's
        // locals are gone.
        s.Get("/icon.png", [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        s.Get("/wide.jpg", [jpeg](const httplib::Request&, httplib::Response& res) { res.set_content(jpeg, "image/jpeg"); });
        s.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a picture</html>", "image/png");
        });
        s.Get("/huge.png", [huge](const httplib::Request&, httplib::Response& res) { res.set_content(huge, "image/png"); });
        s.Get("/gone.png", [png](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(png, "image/png");  // an error page that happens to decode is still an error
        });
        tw->addSystem<engine::WebSystem>(tw.world());
    }

    // Gives up after ten seconds and returns the request either way, so callers check ready() or
    // decoded() before they use the texture. The frames are run here because the test itself has
    // to drive the world.
    std::shared_ptr<ImageRequest> fetch(const std::string& path, TextureFormat format = TextureFormat::Rgba8) {
        auto request = ImageRequest::get(tw.world(), server.address(path), format);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request->ready() && std::chrono::steady_clock::now() < deadline) {
            tw.frame();
            std::this_thread::sleep_for(2ms);
        }
        return request;
    }
};

glm::ivec3 pixelAt(const engine::Texture2D& texture, int x, int y) {
    // Converts the whole texture on each call, which is fine for a few probes but slow inside a
    // pixel loop.
    const auto rgba = texture.toRgba();
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * texture.width() + x) * 4;
    return {p[0], p[1], p[2]};
}

TEST_F(Images, PngAndJpegDecodeOnTheWorkerToTheirSize) {
    for (const char* path : {"/icon.png", "/wide.jpg"}) {
        const auto request = fetch(path);
        ASSERT_TRUE(request->ready()) << path;
        EXPECT_TRUE(request->succeeded()) << path << ": " << request->error();
        ASSERT_TRUE(request->decoded()) << path;
        const engine::Texture2D& t = *request->texture();
        EXPECT_EQ(t.size(), glm::ivec2(300, 200)) << path;
        EXPECT_EQ(t.format(), TextureFormat::Rgba8);
        // Both probes lie 140 pixels from the colour edge, where JPEG coding cannot blend the
        // halves. The tolerance of 8 is for its loss on flat colour.
        const glm::ivec3 left = pixelAt(t, 10, 100);
        const glm::ivec3 right = pixelAt(t, 290, 100);
        EXPECT_NEAR(left.r, 220, 8) << path;
        EXPECT_NEAR(right.b, 200, 8) << path;
        EXPECT_TRUE(request->text().empty()) << "images keep no copy of the download";
    }
}

TEST_F(Images, AnEtc1RequestEncodesOnTheWorker) {
    const auto request = fetch("/icon.png", TextureFormat::Etc1Rgb);
    ASSERT_TRUE(request->decoded()) << request->error();
    const engine::Texture2D& t = *request->texture();
    EXPECT_EQ(t.format(), TextureFormat::Etc1Rgb);
    EXPECT_EQ(t.size(), glm::ivec2(300, 200));
    // 300 x 200 pixels make 75 x 50 blocks of 8 bytes, 30000 in all.
    EXPECT_EQ(t.data().size(), 75u * 50u * 8u);
    EXPECT_GT(engine::etc1::rgbPsnr(t.toRgba(), halves({300, 200})), 35.0);
}

TEST_F(Images, FailedOrUndecodableDownloadsGiveTheMissingImage) {
    struct Case {
        const char* path;
        const char* errorFragment;
    };
    // The garbage reply claims to be image/png, so the content has to decide and not the declared
    // type. No handler exists for the last path, and the server itself answers 404.
    for (const Case& c : {Case{"/garbage.png", "not a PNG or JPEG"}, Case{"/huge.png", "exceeds the limit"},
                          Case{"/gone.png", "404"}, Case{"/nothing-here.png", "404"}}) {
        for (TextureFormat format : {TextureFormat::Rgba8, TextureFormat::Etc1Rgb}) {
            const auto request = fetch(c.path, format);
            ASSERT_TRUE(request->ready()) << c.path;
            EXPECT_FALSE(request->decoded()) << c.path;
            EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << c.path << ": " << request->error();
            ASSERT_NE(request->texture(), nullptr) << c.path;
            EXPECT_EQ(request->texture()->format(), format);
            EXPECT_EQ(request->texture()->size(), engine::Texture2D::missingImage().size()) << c.path;
        }
    }
    // No frame is run here: an address with a refused scheme must be ready as soon as get returns,
    // with its texture already in place.
    const auto refused = ImageRequest::get(tw.world(), "file:///etc/hostname.png");
    ASSERT_TRUE(refused->ready());
    ASSERT_NE(refused->texture(), nullptr);
    EXPECT_FALSE(refused->decoded());
}

}  // namespace
