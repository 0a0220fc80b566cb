/*
 * Checks the shaders in two ways: that they build with each set of features they can be asked for,
 * and that the features give the right numbers in a picture. The first needs just a GL context,
 * walks the combinations with one counter and builds each distinct set once per shader. The others
 * draw a large white wall through the fixture and compare pixels with values worked out from the
 * settings, with start() giving each case a new world and renderer.
 */
#include <gtest/gtest.h>

#include <set>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"

namespace render_test {
namespace {

using engine::ShaderFeatures;

TEST(Shaders, EverySetOfFeaturesCompilesAsGlsl330CoreAndAsGlslEs300) {
    using Api = engine::HeadlessContext::Api;
    for (const Api api : {Api::DesktopGL33, Api::GLES30}) {
        engine::Log log;
        log.capture();
        auto context = engine::HeadlessContext::create({16, 16}, log, api);
        if (!context) GTEST_SKIP() << log.captured().at(0).text;
        for (const engine::ShaderDef& def : engine::shaderDefs()) {
            // The set starts empty for each shader and each context, since a program built for one
            // says nothing about another.
            std::set<std::uint32_t> built;
            // Ten switches, then 0 to 4 lights, 4 fog modes and 3 fills (and one past them).
            for (int n = 0; n < 1024 * 5 * 4 * 4; ++n) {
                // The counter is read as mixed digits: ten bits, then a digit of base 5 and two of
                // base 4, 81920 values in all. For n = 30000 the low ten bits are 304 = 256 + 32 +
                // 16 (vertexColor, sun, clouds), 30000 / 1024 % 5 = 4 lights, 30000 / 5120 % 4 =
                // fog mode 1 and 30000 / 20480 = fill 1.
                ShaderFeatures f;
                f.texture = n & 1;
                f.tiling = n & 2;
                f.shadows = n & 4;
                f.reflection = n & 8;
                f.clouds = n & 16;
                f.sun = n & 32;
                f.fade = n & 64;
                f.skinned = n & 128;
                f.vertexColor = n & 256;
                f.halo = n & 512;
                // The flash with either of fade and skinning, and without: no more builds.
                f.flash = ((n >> 6) ^ (n >> 7)) & 1;
                f.lights = n / 1024 % 5;
                f.fogMode = n / 5120 % 4;
                f.fill = n / 20480;
                const ShaderFeatures used = f.limitedTo(def.features);
                // limitedTo() cuts the request down to what the shader has, so many counter values
                // end in the same set. The key finds those and spares building the same program
                // again.
                if (!built.insert(used.key()).second) continue;
                EXPECT_TRUE(engine::ShaderProgram::build(def, context->gles(), context->life(), log, used))
                    << def.name << " " << used.defines() << (context->gles() ? " (ES)" : " (GL)");
            }
        }
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << (log.captured().empty() ? "" : log.captured()[0].text);
    }
}

using ShaderFeatureRender = RenderFixture;

// A white wall filling the view 9.5 units ahead, in ambient light
// (0.35, 0.38, 0.42) and up to two lights shining straight onto it, with
// fog of each kind set to halve its own colour at that distance. Every sum
// stays under the tone curve's knee, so the picture holds the sums.
TEST_F(ShaderFeatureRender, LightsAndFogReachThePictureAsTheSettingsAsk) {
    struct Case {
        const char* name;
        const char* shader;
        int pixelLights;
        bool shadowed;
        bool fog;
        engine::FogMode mode;
        float density;
        glm::vec3 expected;
    };
    const glm::vec3 ambient{0.35f, 0.38f, 0.42f};
    const glm::vec3 red{1, 0, 0};
    const glm::vec3 halfFogged = glm::mix(red, ambient, 0.5f);
    // At 9.5 units each fog leaves half: linear 9.5 / 19 = 0.5; exponential 0.0729629 * 9.5 =
    // 0.6931 = ln 2, and e^-0.6931 = 0.5; squared 0.0876373 * 9.5 = 0.8326, whose square is 0.6931
    // again. A fogged lit wall is then (0.675, 0.19, 0.21). With one pixel light the brighter has
    // to be chosen, adding 0.2 and not 0.15.
    const Case cases[] = {
        {"ambient only", "lit", 0, false, false, engine::FogMode::Linear, 0, ambient},
        {"the brighter light", "lit", 1, false, false, engine::FogMode::Linear, 0, ambient + 0.2f},
        {"both lights", "lit", 2, false, false, engine::FogMode::Linear, 0, ambient + 0.35f},
        {"both, the brighter shadowed", "lit", 2, true, false, engine::FogMode::Linear, 0, ambient + 0.35f},
        {"linear fog", "lit", 0, false, true, engine::FogMode::Linear, 0, halfFogged},
        {"exponential fog", "lit", 0, false, true, engine::FogMode::Exponential, 0.0729629f, halfFogged},
        {"squared fog", "lit", 0, false, true, engine::FogMode::ExponentialSquared, 0.0876373f, halfFogged},
        {"unlit", "unlit", 2, false, false, engine::FogMode::Linear, 0, glm::vec3(1)},
        {"unlit, linear fog", "unlit", 2, false, true, engine::FogMode::Linear, 0, glm::mix(red, glm::vec3(1), 0.5f)},
        {"unlit, exponential fog", "unlit", 2, false, true, engine::FogMode::Exponential, 0.0729629f,
         glm::mix(red, glm::vec3(1), 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        engine::RenderSettings& settings = renderer().settings();
        settings.pixelLightCount = c.pixelLights;
        settings.fog = c.fog;
        settings.fogMode = c.mode;
        settings.fogColor = red;
        settings.fogStartDistance = 0.0f;
        settings.fogEndDistance = 19.0f;
        settings.fogDensity = c.density;
        camera({0, 0, 0}).getComponent<engine::Camera>()->clearFlags = engine::CameraClear::Color;
        for (const float intensity : {0.2f, 0.15f}) {
            auto& light = world()->createObject("Light").addComponent<engine::Light>();
            light.color = glm::vec4(1.0f);
            light.intensity = intensity;
            // Of the two intensities just 0.2 is above 0.17, so the brighter light alone casts
            // shadows. Nothing stands between it and the wall, so the expected sum is the same as
            // without.
            light.shadows = c.shadowed && intensity > 0.17f ? engine::LightShadows::Hard : engine::LightShadows::None;
        }
        engine::GameObject& wall = box({0, 0, 10}, glm::vec4(1.0f));
        wall.transform().setLocalScale({40, 40, 1});
        wall.getComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Material::make("wall", c.shader));

        const Picture p = frame();
        const Pixel centre = p.at(kSize.x / 2, kSize.y / 2);
        EXPECT_TRUE(near(centre, glm::vec4(c.expected, 1.0f)))
            << centre.r << " " << centre.g << " " << centre.b << " for " << c.expected.r * 255 << " "
            << c.expected.g * 255 << " " << c.expected.b * 255;
    }
}

// A faded wall in front of the cleared background keeps its share of the
// pixels, spread evenly: every 4x4 cell of the picture holds that share.
TEST_F(ShaderFeatureRender, AFadedMaterialKeepsItsShareOfThePixelsInEveryCell) {
    for (const float share : {1.0f, 0.5f, 0.25f}) {
        SCOPED_TRACE(share);
        start();
        auto* view = camera({0, 0, 0}).getComponent<engine::Camera>();
        view->clearFlags = engine::CameraClear::Color;
        view->backgroundColor = {0, 0, 0, 1};
        engine::GameObject& wall = box({0, 0, 10}, glm::vec4(1.0f));
        wall.transform().setLocalScale({40, 40, 1});
        auto material = engine::Material::make("wall");
        ASSERT_TRUE(material->setFloat("_Fade", share));
        wall.getComponent<engine::MeshRenderer>()->setSharedMaterial(material);

        const Picture p = frame();
        for (int cy = 0; cy + 4 <= kSize.y; cy += 4)
            for (int cx = 0; cx + 4 <= kSize.x; cx += 4) {
                int shown = 0;
                for (int y = cy; y < cy + 4; ++y)
                    for (int x = cx; x < cx + 4; ++x) shown += p.at(x, y).r > 40 ? 1 : 0;
                // The shares are exact in binary, so the counts are whole: 16, 8 and 4 of 16. The
                // picture divides into 80 x 45 cells with nothing left over, and the assertion
                // stops at the first bad one.
                ASSERT_EQ(shown, static_cast<int>(16 * share)) << "cell at " << cx << " " << cy;
            }
    }
}

}  // namespace
}  // namespace render_test
