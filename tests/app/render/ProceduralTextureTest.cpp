/*
 * Checks the generated textures by reading their bytes, with no graphics context. One test goes
 * through all the published names and compares each picture with a second one made from the same
 * name, then measures whether the repeating ones join at their edges. The other tests look at
 * chosen pixels of named pictures, mostly at alpha, to pin down where a shape is solid, clear or
 * shadowed. channel() is the shared way into the pixel data, and the step helpers average its
 * differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/ProceduralTexture.h"

namespace {

using engine::ProceduralImage;

// Pixels are stored row by row, four bytes each, with c = 3 for alpha. In a picture 64 wide, x =
// 3, y = 2, c = 1 is byte (2 * 64 + 3) * 4 + 1 = 525. There is no range check, so callers keep x
// and y inside the size. The int result lets callers subtract without wrapping.
int channel(const ProceduralImage& image, int x, int y, int c) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size.x) + static_cast<std::size_t>(x)) * 4 +
                      static_cast<std::size_t>(c)];
}

// Mean difference between column a and column b (wrapping), over every row and channel.
double columnStep(const ProceduralImage& image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.size.y; ++y)
        for (int c = 0; c < 4; ++c) sum += std::abs(channel(image, a, y, c) - channel(image, b, y, c));
    // Divided by the number of values compared, four per row, so the result is in byte steps
    // whatever the picture's height.
    return sum / (image.size.y * 4);
}

// The same measure turned round: two rows compared along the whole width.
double rowStep(const ProceduralImage& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.size.x; ++x)
        for (int c = 0; c < 4; ++c) sum += std::abs(channel(image, x, a, c) - channel(image, x, b, c));
    return sum / (image.size.x * 4);
}

// Spots, button faces and the interface's boxes do not repeat.
bool isSurface(std::string_view name) {
    // A name not listed here counts as a surface and must pass the seam check, so a new shape that
    // is not meant to tile has to be added.
    for (std::string_view shape :
         {"@soft", "@spark", "@smoke", "@ring", "@chunk", "@button", "@gauge", "@panel", "@plate", "@frame"})
        if (name == shape) return false;
    return !name.starts_with("@icon");
}

TEST(ProceduralTexture, EveryNameMakesTheSamePicturesAndSurfacesHaveNoSeamWhereTheyRepeat) {
    for (std::string_view name : engine::proceduralTextureNames()) {
        SCOPED_TRACE(std::string(name));
        const auto image = engine::makeProceduralTexture(name);
        ASSERT_TRUE(image.has_value());
        ASSERT_GT(image->size.x, 0);
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->size.x * image->size.y * 4));
        EXPECT_EQ(engine::makeProceduralTexture(name)->rgba, image->rgba) << "the same pixels every time";
        if (!isSurface(name)) continue;
        // Crossing the repeat must look like any step inside the picture.
        const int w = image->size.x;
        const int h = image->size.y;
        double inside = 0;
        // There are w - 1 neighbouring pairs in a row of w columns; the pair from the last column
        // back to the first is left out, as it is the one on trial.
        for (int x = 0; x + 1 < w; ++x) inside += columnStep(*image, x, x + 1);
        inside /= w - 1;
        double insideRows = 0;
        for (int y = 0; y + 1 < h; ++y) insideRows += rowStep(*image, y, y + 1);
        insideRows /= h - 1;
        // The limit scales with the picture's own roughness: an average inner step of 1.5 allows
        // 6.5 at the seam. The added 2 keeps an almost flat picture from failing over a rounding
        // difference.
        EXPECT_LE(columnStep(*image, w - 1, 0), 3 * inside + 2) << "left and right edges meet";
        EXPECT_LE(rowStep(*image, h - 1, 0), 3 * insideRows + 2) << "top and bottom edges meet";
    }
    EXPECT_FALSE(engine::makeProceduralTexture("@nothing").has_value());
    EXPECT_FALSE(engine::makeProceduralTexture("facade").has_value()) << "only '@' names are made";
}

TEST(ProceduralTexture, TheFacadeHasADarkBlueWindowInLightWallAndSpotsFadeToClearEdges) {
    const auto facade = *engine::makeProceduralTexture("@facade");
    // The width serves for the rows as well, which holds for a square picture.
    const int n = facade.size.x;
    // Rows count from the top: v = 0.55 is the window's middle, v = 0.15 wall below the sill.
    const int glassY = static_cast<int>((1.0 - 0.55) * n);
    const int wallY = static_cast<int>((1.0 - 0.15) * n);
    const int glassX = static_cast<int>(0.35 * n);
    const int glassSum = channel(facade, glassX, glassY, 0) + channel(facade, glassX, glassY, 1) + channel(facade, glassX, glassY, 2);
    const int wallSum = channel(facade, glassX, wallY, 0) + channel(facade, glassX, wallY, 1) + channel(facade, glassX, wallY, 2);
    // Doubling the glass side asks for less than half the wall's brightness, summed over the three
    // colours.
    EXPECT_LT(glassSum * 2, wallSum) << "glass is much darker than the wall";
    EXPECT_GT(channel(facade, glassX, glassY, 2), channel(facade, glassX, glassY, 0) + 20) << "and blue";

    for (const char* name :
         {"@soft", "@spark", "@smoke", "@chunk", "@icon_up", "@icon_fly", "@button", "@panel", "@plate"}) {
        SCOPED_TRACE(name);
        const auto spot = *engine::makeProceduralTexture(name);
        const int m = spot.size.x;
        EXPECT_GT(channel(spot, m / 2, m / 2, 3), 200) << "opaque in the middle";
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{m - 1, 0}, std::pair{0, m - 1}, std::pair{m - 1, m - 1}})
            EXPECT_EQ(channel(spot, x, y, 3), 0) << "clear in the corners";
    }
    const auto ring = *engine::makeProceduralTexture("@ring");
    const int m = ring.size.x;
    EXPECT_LT(channel(ring, m / 2, m / 2, 3), 10) << "the ring is clear in the middle";
    // Measured from the centre along the middle row: with m = 128 this is column 64 + 52 = 116.
    EXPECT_GT(channel(ring, m / 2 + static_cast<int>(0.41 * m), m / 2, 3), 200) << "bright at its band";
    EXPECT_EQ(channel(ring, 0, 0, 3), 0) << "and clear outside it";
}

// Rows count from the top; the shadows fall below the shapes.
TEST(ProceduralTexture, RingsAndFramesAreEmptyInsideAndShadowsFallBelowTheInterfacesShapes) {
    for (const char* name : {"@gauge", "@frame"}) {
        SCOPED_TRACE(name);
        const auto ring = *engine::makeProceduralTexture(name);
        const int m = ring.size.x;
        EXPECT_EQ(channel(ring, m / 2, m / 2, 3), 0) << "clear in the middle, for what it frames";
        // Close below the top edge in the middle column, at row 12 for m = 128, a place where both
        // the gauge's and the frame's bands run.
        EXPECT_GT(channel(ring, m / 2, m / 20 + 6, 3), 200) << "opaque on its band";
    }
    for (const char* name : {"@button", "@panel", "@plate", "@frame"}) {
        SCOPED_TRACE(name);
        const auto shape = *engine::makeProceduralTexture(name);
        const int m = shape.size.x;
        // Just outside the shape's edge: the shadow below, nothing above.
        int bottom = m - 1;
        while (bottom > 0 && channel(shape, m / 2, bottom, 3) < 250) --bottom;
        // Both scans go inward along the middle column and stop at the first alpha of 250 or more,
        // so a translucent shadow is passed over and the solid edge is found. The loop bounds end
        // them inside the picture even if nothing is that solid.
        int top = 0;
        while (top < m - 1 && channel(shape, m / 2, top, 3) < 250) ++top;
        // Three pixels past the solid edge, held to the last row if the shape ends nearer than
        // that to the border.
        const int under = std::min(m - 1, bottom + 3);
        EXPECT_GT(channel(shape, m / 2, under, 3), 20) << "a shadow under it";
        EXPECT_LT(channel(shape, m / 2, under, 0), 40) << "a dark one";
        // Read at the same distance above the shape, so the two alphas compare fairly; a glow even
        // on all sides would fail here.
        EXPECT_LT(channel(shape, m / 2, std::max(0, top - 3), 3), channel(shape, m / 2, under, 3)) << "less above";
    }
}

}  // namespace
