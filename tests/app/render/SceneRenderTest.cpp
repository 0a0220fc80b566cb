/*
 * Draws small worlds through the fixture and judges the renderer by the pixels of the finished
 * frame. A test calls start() for a new world and renderer, adds cameras, boxes and lights, runs
 * frame() and probes points whose colour follows from the setup. Where a table of cases is used,
 * start() runs again for each case, so references into the previous world must not be kept.
 * Settings belong to the renderer and have to be set after start(). Two tests look below the
 * picture: one reads texture levels back from GL, the other compiles the shaders with no world at
 * all.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::CameraClear;
using engine::MeshRenderer;
using engine::RenderTexture;

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};

class Marker : public engine::Component {};

using SceneRender = RenderFixture;

// With a 60 degree view, 4.5 units to the box's front face give a half-height of 4.5 * tan 30 =
// 2.6 units over 90 pixels, so the unit box reaches about 17 pixels from the centre. The centre is
// well inside it, the outer rows far outside.
TEST_F(SceneRender, ARedBoxIsRedAtTheCentreUnderASkyAndAboveTheGround) {
    start(engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "shadows": "soft"}]},
        {"name": "Main Camera", "position": [0, 1, -5],
         "components": [{"type": "Camera", "clearFlags": "skybox", "fieldOfView": 60}]},
        {"name": "Box", "position": [0, 1, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]}]})"));
    world().load("Main");
    const Picture p = frame();
    const engine::Material& sky = *renderer().settings().skybox;

    EXPECT_TRUE(isRed(p.at(kSize.x / 2, kSize.y / 2)));
    // 30 degrees above and below the horizon: past the gradient's bands.
    EXPECT_TRUE(near(p.at(kSize.x / 2, 1), sky.getColor("_SkyColor")));
    EXPECT_TRUE(near(p.at(kSize.x / 2, kSize.y - 2), sky.getColor("_GroundColor")));
    EXPECT_EQ(world().log().count(engine::LogLevel::Error), 0);
}

TEST_F(SceneRender, AFloatingBoxShadowsTheFloorBelowItOnlyWhenItCastsShadows) {
    for (const bool casts : {true, false}) {
        start();
        engine::GameObject& eye = camera({0, 6, -6}, {45, 0, 0});
        eye.getComponent<Camera>()->clearFlags = CameraClear::Color;
        engine::GameObject& sun = world()->createObject("Sun");
        sun.transform().setEulerAngles({90, 0, 0});  // straight down
        sun.addComponent<engine::Light>().shadowStrength = 1.0f;
        engine::GameObject& floor = box({0, 0, 0}, glm::vec4(0.7f));
        floor.getComponent<MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
        box({0, 2, 0}, kRed).getComponent<MeshRenderer>()->castShadows = casts;

        const Picture p = frame();
        const Camera& c = *eye.getComponent<Camera>();
        const glm::ivec2 under = pixelOf(c, {0, 0, 0});
        const glm::ivec2 away = pixelOf(c, {3, 0, 0});
        // Green tells the grey floor from the red box. If the probe fell on the box, its reading
        // near 0 would pass as a shadow in the first case but fail the comparison in the second.
        const int shaded = p.atFromBottom(under.x, under.y).g;
        const int lit = p.atFromBottom(away.x, away.y).g;
        if (casts) {
            EXPECT_LT(shaded, lit - 60) << "the floor under the box is in its shadow";
        } else {
            EXPECT_NEAR(shaded, lit, 2) << "a box that casts no shadow leaves the floor lit";
        }
    }
}

TEST_F(SceneRender, TheCullingMaskHidesLayersTheCameraDoesNotSee) {
    struct Case {
        int mask;
        bool boxSeen;
    };
    // A layer is a bit of the mask and the box is on layer 8: -1 has every bit set, ~(1 << 8) all
    // but that one, 1 << 8 that one alone, and 1 just layer 0.
    for (const Case c : {Case{-1, true}, Case{~(1 << 8), false}, Case{1 << 8, true}, Case{1, false}}) {
        start();
        Camera& cam = *camera({0, 1, -5}).getComponent<Camera>();
        cam.clearFlags = CameraClear::Color;
        cam.backgroundColor = kBlue;
        cam.cullingMask = c.mask;
        box({0, 1, 0}, kRed, 8);
        const Pixel centre = frame().at(kSize.x / 2, kSize.y / 2);
        EXPECT_EQ(isRed(centre), c.boxSeen) << "mask " << c.mask;
        if (!c.boxSeen) {
            EXPECT_TRUE(near(centre, kBlue, 0)) << "mask " << c.mask;
        }
    }
}

TEST_F(SceneRender, CamerasDrawByDepthSoTheLaterOneLaysOverTheEarlier) {
    struct Case {
        float skyDepth;
        float boxDepth;
        bool boxOnTop;
    };
    // The sky camera is made first in each case, so the second case shows that depth decides and
    // not the order of creation: at depth 1 its full clear comes last and wipes out the box. The
    // third case has negative depths, where only their order counts.
    for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{-5, -4, true}}) {
        start();
        Camera& sky = *camera({0, 1, -5}).getComponent<Camera>();
        sky.clearFlags = CameraClear::Color;
        sky.backgroundColor = kBlue;
        // With no layers to see, this camera's whole effect is its clear to blue.
        sky.cullingMask = 0;
        sky.depth = c.skyDepth;
        Camera& overlay = *camera({0, 1, -5}).getComponent<Camera>();
        overlay.clearFlags = CameraClear::Depth;
        overlay.depth = c.boxDepth;
        box({0, 1, 0}, kRed);
        const Picture p = frame();
        EXPECT_EQ(isRed(p.at(kSize.x / 2, kSize.y / 2)), c.boxOnTop) << c.skyDepth << " " << c.boxDepth;
        EXPECT_TRUE(near(p.at(2, 2), kBlue, 0)) << "the depth-only camera keeps what is below it";
    }
}

TEST_F(SceneRender, OnlyTheOutsideOfASurfaceIsDrawnUnlessCullingIsInverted) {
    struct Case {
        bool fromAbove;
        bool inverted;
        bool planeSeen;
    };
    // The plane shows when exactly one of the two holds: from above with normal culling, or from
    // below with inverted culling.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false},
                         Case{false, true, true}}) {
        start();
        renderer().settings().invertCulling = c.inverted;
        Camera& cam = *camera({0, c.fromAbove ? 3.0f : -3.0f, 0}, {c.fromAbove ? 90.0f : -90.0f, 0, 0})
                           .getComponent<Camera>();
        cam.clearFlags = CameraClear::Color;
        cam.backgroundColor = kBlue;
        // A plane has a single side to test. A box would show its far inner faces with culling
        // inverted and be red in both settings.
        box({0, 0, 0}, kRed).getComponent<MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
        const Pixel centre = frame().at(kSize.x / 2, kSize.y / 2);
        EXPECT_EQ(isRed(centre), c.planeSeen) << "from above " << c.fromAbove << ", inverted " << c.inverted;
    }
}

// Two boxes stand at the same place and the masks keep them apart: the texture camera sees layer
// 8, the screen camera layer 0. One frame is run, so the texture has to be drawn before the screen
// camera uses it.
TEST_F(SceneRender, ACameraWithATargetTextureDrawsIntoItAndMaterialsCanShowIt) {
    start();
    auto target = std::make_shared<RenderTexture>(64, 64);
    Camera& toTexture = *camera({0, 1, -5}).getComponent<Camera>();
    toTexture.targetTexture = target;
    toTexture.clearFlags = CameraClear::Color;
    toTexture.backgroundColor = kBlue;
    toTexture.cullingMask = 1 << 8;
    box({0, 1, 0}, kRed, 8);

    // The screen camera sees only a box wearing the texture, close enough
    // for the face to fill much of the view.
    Camera& toScreen = *camera({0, 1, -3}).getComponent<Camera>();
    toScreen.clearFlags = CameraClear::Color;
    toScreen.backgroundColor = glm::vec4(0, 0, 0, 1);
    toScreen.cullingMask = 1;
    auto screenMaterial = engine::Material::make("Screen", "unlit");
    ASSERT_TRUE(screenMaterial->setTexture("_MainTex", target));
    box({0, 1, 0}, glm::vec4(1)).getComponent<MeshRenderer>()->setSharedMaterial(screenMaterial);

    const Picture screen = frame();
    const Picture texture = read(*target);
    ASSERT_EQ(texture.size, glm::ivec2(64, 64));
    EXPECT_TRUE(isRed(texture.at(32, 32)));
    EXPECT_TRUE(near(texture.at(2, 2), kBlue, 0));
    EXPECT_TRUE(isRed(screen.at(kSize.x / 2, kSize.y / 2))) << "the face's middle shows the texture's middle";
    // Rows count from the top here, so this is 24 pixels below the middle: still on the face, but
    // past the red box pictured on it.
    EXPECT_TRUE(near(screen.at(kSize.x / 2, kSize.y / 2 + 24), kBlue, 2)) << "and its edge the texture's background";
}

TEST_F(SceneRender, ImageEffectsGetTheCamerasPictureAndWriteTheTarget) {
    enum class Effect { Copy, Fill };
    struct Case {
        std::vector<Effect> effects;
        bool unchanged;
    };
    const Case cases[] = {
        {{Effect::Copy}, true},
        {{Effect::Copy, Effect::Copy}, true},
        {{Effect::Copy, Effect::Fill}, false},
    };
    for (const Case& c : cases) {
        start();
        engine::GameObject& sun = world()->createObject("Sun");
        sun.transform().setEulerAngles({50, 30, 0});
        sun.addComponent<engine::Light>();
        Camera& cam = *camera({0, 1, -5}).getComponent<Camera>();
        box({0, 1, 0}, kRed);
        // The baseline is taken before a callback is added. It has to show the box, or two empty
        // pictures would pass as unchanged.
        const Picture plain = frame();
        ASSERT_TRUE(isRed(plain.at(kSize.x / 2, kSize.y / 2)));

        int calls = 0;
        for (const Effect e : c.effects) {
            // The effect is captured by value because the loop variable is gone when the frame
            // runs the callback. The rest is captured by reference and outlives the last frame of
            // this case.
            cam.onRenderImage.add(cam, [&, e](RenderTexture& src, RenderTexture& dst) {
                ++calls;
                // Drawing into the texture being sampled is undefined in GL, so the two must
                // differ in the middle of a chain as well.
                EXPECT_NE(&src, &dst);
                if (e == Effect::Copy) {
                    renderer().blit(src, dst);
                } else {
                    // The fill ignores its source and writes the destination with plain GL, then
                    // binds framebuffer 0 again so that its binding does not stay behind.
                    glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer());
                    glClearColor(0, 1, 0, 1);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                }
            });
        }
        const Picture after = frame();
        EXPECT_EQ(calls, static_cast<int>(c.effects.size()));
        if (c.unchanged) {
            EXPECT_TRUE(plain.rgba == after.rgba) << c.effects.size() << " copies change the picture";
        } else {
            EXPECT_TRUE(near(after.at(kSize.x / 2, kSize.y / 2), kGreen, 0)) << "the last effect writes the screen";
        }
    }
}

// Surfaces far off are drawn from the smaller levels of their tiled
// textures: every level down to one pixel, each the mean of the 2x2 above,
// bottom row first like the picture.
TEST_F(SceneRender, TilingTexturesHoldEveryLevelEachTheMeanOfTheOneAbove) {
    start();
    // 4x2, top row first: a red row over a blue one, brighter to the right.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(y == 0 ? 200 + 10 * x : 0),
                                     static_cast<std::uint8_t>(10 * x),
                                     static_cast<std::uint8_t>(y == 1 ? 100 + 10 * x : 0),
                                     static_cast<std::uint8_t>(y == 0 ? 255 : 205)});
    const auto texture = engine::Texture::tiling(rgba.data(), {4, 2}, renderer().context()->life());
    // glGetTexLevelParameteriv asks about the bound texture, so the binding must hold until the
    // last level is read.
    glBindTexture(GL_TEXTURE_2D, texture.id());
    auto level = [&](int n) {
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &height);
        return std::pair{glm::ivec2(width, height), readTextureLevel(texture.id(), n, {width, height})};
    };
    const auto [size0, level0] = level(0);
    const auto [size1, level1] = level(1);
    const auto [size2, level2] = level(2);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Each side halves and stops at 1. The sizes are asserted because the checks below index into
    // the data and would run past the end of a smaller level.
    ASSERT_EQ(size0, glm::ivec2(4, 2));
    ASSERT_EQ(size1, glm::ivec2(2, 1));
    ASSERT_EQ(size2, glm::ivec2(1, 1));
    auto expectPixel = [](const std::vector<std::uint8_t>& got, std::size_t at, std::array<int, 4> want,
                          const char* what) {
        for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[at * 4 + c], want[c], 1) << what << " channel " << c;
    };
    expectPixel(level0, 0, {0, 0, 100, 205}, "level 0 starts with the bottom row");
    // The left pixel averages columns 0 and 1 of both rows: red (200 + 210 + 0 + 0) / 4 = 102.5,
    // green (0 + 10 + 0 + 10) / 4 = 5, blue (0 + 0 + 100 + 110) / 4 = 52.5, alpha (255 + 255 + 205
    // + 205) / 4 = 230. The tolerance of 1 takes either rounding.
    expectPixel(level1, 0, {103, 5, 53, 230}, "level 1 left");
    expectPixel(level1, 1, {113, 25, 63, 230}, "level 1 right");
    expectPixel(level2, 0, {108, 15, 58, 230}, "level 2");
}

// An effect changes the picture, not what a later camera on the same
// target meets: it tests against the depth of the effect camera's picture.
TEST_F(SceneRender, ACameraOverAnImageEffectMeetsTheDepthOfItsPicture) {
    start();
    Camera& below = *camera({0, 1, -5}).getComponent<Camera>();
    below.clearFlags = CameraClear::Color;
    below.backgroundColor = kBlue;
    below.cullingMask = 1;
    below.onRenderImage.add(below, [&](RenderTexture& src, RenderTexture& dst) { renderer().blit(src, dst); });
    box({0, 1, 0}, kRed);
    Camera& over = *camera({0, 1, -5}).getComponent<Camera>();
    over.clearFlags = CameraClear::Nothing;
    over.depth = 1;
    over.cullingMask = 1 << 8;
    // Scaled by 6 about z 3, the green box reaches from z 0 to 6. Its front is 5 units from the
    // camera and the red one's 4.5, so red wins at the centre if the depth survives; with the
    // depth gone, green would cover it.
    box({0, 1, 3}, kGreen, 8).transform().setLocalScale(glm::vec3(6));
    auto green = [](const Pixel& p) { return p.g > 60 && p.r < p.g / 4 && p.b < p.g / 4; };
    for (int f = 0; f < 2; ++f) {
        const Picture p = frame();
        EXPECT_TRUE(isRed(p.at(kSize.x / 2, kSize.y / 2))) << "frame " << f << ": the nearer red box stays in front";
        EXPECT_TRUE(green(p.at(kSize.x / 2 + 35, kSize.y / 2))) << "frame " << f << ": the green box shows beside it";
    }
}

// The expected order follows from nesting: the seeing camera draws the box and runs the hook, the
// hook renders the mirror, and drawing the box there runs the hook again with the mirror. The
// blind camera does not see the box and adds no call.
TEST_F(SceneRender, WillRenderHooksRunPerCameraForLiveOwnersAndMayDrawAReflection) {
    start();
    Camera& seeing = *camera({0, 1, -5}).getComponent<Camera>();
    Camera& blind = *camera({0, 1, -5}).getComponent<Camera>();
    blind.cullingMask = 0;
    blind.clearFlags = CameraClear::Nothing;
    auto reflection = std::make_shared<RenderTexture>(32, 32);
    Camera& mirror = *camera({0, 1, -4}).getComponent<Camera>();
    mirror.targetTexture = reflection;
    mirror.setEnabled(false);  // drawn only by the hook

    engine::GameObject& target = box({0, 1, 0}, kRed);
    auto& hooks = target.getComponent<MeshRenderer>()->willRenderObject;
    Marker& live = target.addComponent<Marker>();
    Marker& off = target.addComponent<Marker>();
    off.setEnabled(false);
    std::vector<const Camera*> seen;
    bool inside = false;
    hooks.add(live, [&](Camera& c) {
        seen.push_back(&c);
        // Drawing the mirror comes back into this hook for the same box. Without the guard it
        // would render the mirror again without end.
        if (inside) return;
        inside = true;
        mirror.render();
        inside = false;
    });
    int offCalls = 0;
    hooks.add(off, [&](Camera&) { ++offCalls; });

    frame();
    EXPECT_EQ(seen, (std::vector<const Camera*>{&seeing, &mirror}));
    EXPECT_EQ(offCalls, 0);
    EXPECT_TRUE(isRed(read(*reflection).at(16, 16)));
}

TEST(Shaders, EveryShaderCompilesAsGlsl330CoreAndAsGlslEs300) {
    using Api = engine::HeadlessContext::Api;
    for (const Api api : {Api::DesktopGL33, Api::GLES30}) {
        engine::Log log;
        log.capture();
        auto context = engine::HeadlessContext::create({16, 16}, log, api);
        if (!context) GTEST_SKIP() << log.captured().at(0).text;
        // gles() tells the builder which of the two dialects the context takes.
        for (const engine::ShaderDef& def : engine::shaderDefs())
            EXPECT_TRUE(engine::ShaderProgram::build(def, context->gles(), context->life(), log).has_value())
                << def.name << (context->gles() ? " (ES)" : " (GL)");
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << (log.captured().empty() ? "" : log.captured()[0].text);
    }
}

// An unlit white box turned 30 degrees on black: without smoothing every
// pixel is one of the two; with it, pixels along the slanted edges take
// values between, and the middle of the box and the background stay as they were.
TEST_F(SceneRender, EdgeSmoothingBlendsAlongEdgesAndLeavesFlatAreasAlone) {
    start();
    engine::GameObject& eye = camera({0, 0, -4});
    auto& cam = *eye.getComponent<Camera>();
    cam.clearFlags = CameraClear::Color;
    cam.backgroundColor = {0, 0, 0, 1};
    engine::GameObject& b = box({0, 0, 0}, {1, 1, 1, 1});
    b.transform().setEulerAngles({0, 0, 30});
    // Shading would give the box greys of its own, and they would be counted as blended edges.
    b.getComponent<MeshRenderer>()->setSharedMaterial(engine::Material::make("flat", "unlit"));
    // Steps by whole RGBA pixels and reads red alone, which is enough in a picture of black, white
    // and greys. Values up to 20 and from 235 count as still black or white.
    const auto betweens = [](const Picture& p) {
        int count = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            if (p.rgba[i] > 20 && p.rgba[i] < 235) ++count;
        return count;
    };
    renderer().settings().antiAliasing = false;
    const Picture hard = frame();
    renderer().settings().antiAliasing = true;
    const Picture smooth = frame();
    EXPECT_EQ(betweens(hard), 0) << "two colours only";
    EXPECT_GT(betweens(smooth), 40) << "the slanted edges are blended";
    EXPECT_EQ(smooth.at(kSize.x / 2, kSize.y / 2).r, 255) << "the box's middle";
    EXPECT_EQ(smooth.at(4, 4).r, 0) << "the background";
}

}  // namespace
}  // namespace render_test
