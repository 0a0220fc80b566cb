/*
 * Checks a planar mirror in two parts: the reflection matrix on its own against values worked by
 * hand, and the whole component in a world with no graphics context. The component tests call
 * OnWillRenderObject directly with a camera, then look up the reflection camera by its object name
 * and compare its view, projection and copied settings with that camera. They also follow the
 * shared texture and the per-camera map through resizing, disabling and re-enabling.
 * MagicMirror::s_InsideRendering is static, so a test that sets it must clear it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Skybox.h"
#include "fx/FxTypes.h"
#include "fx/MagicMirror.h"
#include "support/TestWorld.h"

namespace {

using engine::Camera;
using engine::GameObject;
using fx::MagicMirror;

// Compares entry by entry with a tolerance, as the products carry rounding errors. The first index
// in glm is the column, so the message names row and column to match matrices written as rows.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "row " << r << ", column " << c;
}

// glm is column-major: build from rows as written on paper.
glm::mat4 rows(const float (&m)[4][4]) {
    glm::mat4 out;
    // The floor case has its 4 in row 1, column 3 on paper. It goes to out[3][1], the y entry of
    // the translation column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c][r] = m[r][c];
    return out;
}

TEST(MirrorMatrices, ReflectionMatrixMatchesHandWorkedPlanes) {
    struct Case {
        const char* what;
        glm::vec4 plane;
        float expected[4][4];
    };
    // A plane is (n, w) with n·p + w = 0 and n of length 1. The floor at y = 2 has w = -2, which
    // gives the translation -2 * w * y = 4, so a height y becomes 4 - y and a point at 5 lands at
    // -1.
    const Case cases[] = {
        {"floor at y = 2", {0, 1, 0, -2},
         {{1, 0, 0, 0}, {0, -1, 0, 4}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        // n = (0.6, 0.8, 0), w = -1: 1 - 2*0.36 = 0.28, -2*0.48 = -0.96, 1 - 2*0.64 = -0.28,
        // -2*w*x = 1.2, -2*w*y = 1.6.
        {"tilted wall", {0.6f, 0.8f, 0, -1},
         {{0.28f, -0.96f, 0, 1.2f}, {-0.96f, -0.28f, 0, 1.6f}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from zero and not from the identity, so an entry the function failed to write,
        // such as the 1 in the last corner, would show up as 0.
        glm::mat4 r(0.0f);
        MagicMirror::CalculateReflectionMatrix(r, c.plane);
        expectMatrixNear(r, rows(c.expected));
        // A point on the plane stays; one off it lands mirrored.
        const glm::vec3 n(c.plane);
        // The point of the plane nearest to the origin. This holds because n has length 1: for the
        // tilted wall it is (0.6, 0.8, 0), and 0.36 + 0.64 - 1 = 0.
        const glm::vec3 onPlane = n * -c.plane.w;
        EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(onPlane, 1)), onPlane), 0.0f, 1e-5f);
        const glm::vec3 above = onPlane + n * 3.0f;
        EXPECT_NEAR(glm::distance(glm::vec3(r * glm::vec4(above, 1)), onPlane - n * 3.0f), 0.0f, 1e-5f);
    }
}

// Sets up an eye camera and an unrotated pool at y = 1 that carries a renderer, a reflective
// material and the mirror. This is a state in which the mirror does its work, and a test changes
// just the part it is about.
class MirrorSetup : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerRenderTypes(tw->types());
        fx::registerFxTypes(tw->types());
        tw.log().capture();
        // No context: nothing is drawn, but the settings and materials are there.
        renderer = &tw->addSystem<engine::RenderSystem>(tw.world(), nullptr);
        eye = &addCamera("Eye", {0, 5, -10});
        pool = &tw->createObject("Pool");
        pool->transform().setPosition({0, 1, 0});
        surface = &pool->addComponent<engine::MeshRenderer>();
        material = engine::Material::make("water", "reflective");
        surface->setSharedMaterial(material);
        mirror = &pool->addComponent<MagicMirror>();
        tw.frame();
    }

    Camera& addCamera(const std::string& name, const glm::vec3& position) {
        GameObject& o = tw->createObject(name);
        o.transform().setPosition(position);
        return o.addComponent<Camera>();
    }
    // Must repeat the name the mirror gives its camera objects. It holds the ids of both the pool
    // and the watching camera, so each pair has a name of its own.
    std::string reflectionName(const Camera& cam) const {
        return "Mirror Refl Camera id" + std::to_string(pool->instanceId()) + " for " +
               std::to_string(cam.gameObject().instanceId());
    }
    // Returns null while no such object exists, which the tests use to check that nothing was made
    // or that it was removed.
    Camera* reflectionOf(const Camera& cam) {
        GameObject* o = tw->find(reflectionName(cam));
        return o ? o->getComponent<Camera>() : nullptr;
    }

    test_support::TestWorld tw;
    engine::RenderSystem* renderer = nullptr;
    Camera* eye = nullptr;
    GameObject* pool = nullptr;
    engine::MeshRenderer* surface = nullptr;
    // Held here as well as by the renderer, so that a test can take it off the surface and put the
    // same one back.
    std::shared_ptr<engine::Material> material;
    MagicMirror* mirror = nullptr;
};

// The eye at (0, 5, -10) looks along +Z; the pool's plane is y = 1 and its
// clip plane y = 1.07. Camera space is (x, y - 5, -(z + 10)), so the mirrored
// view takes a world point Q to (Q.x, 2.14 - Q.y - 5, -(Q.z + 10)).
TEST_F(MirrorSetup, TheReflectionCameraTakesTheMirroredViewAndAnObliqueNearPlane) {
    // A setting that was not copied shows up only if the eye's value differs from what the
    // reflection camera has by itself, hence these particular numbers.
    eye->clearFlags = engine::CameraClear::Color;
    eye->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    eye->fieldOfView = 50.0f;
    eye->nearClipPlane = 0.5f;
    eye->farClipPlane = 300.0f;
    eye->orthographicSize = 7.0f;
    eye->setAspect(2.0f);
    mirror->m_ReflectLayers = 0b10011;  // layer 4 asked for, and still left out

    mirror->OnWillRenderObject(*eye);

    Camera* rc = reflectionOf(*eye);
    ASSERT_NE(rc, nullptr) << "no object named " << reflectionName(*eye);
    EXPECT_FALSE(rc->enabled()) << "drawn only on demand";
    // The clip plane at 1.07 sends a height y to 2.14 - y. Taking off the eye's height of 5 gives
    // -y - 2.86, which is the second row.
    expectMatrixNear(rc->worldToCameraMatrix(),
                     rows({{1, 0, 0, 0}, {0, -1, 0, -2.86f}, {0, 0, -1, -10}, {0, 0, 0, 1}}));
    // A plane point at y = 1.07 has the view height 2.14 - 1.07 - 5 = -3.93, and the upward normal
    // turns into (0, -1, 0). The last entry is minus their dot product, -3.93.
    const glm::vec4 clip = mirror->CameraSpacePlane(*rc, {0, 1, 0}, {0, 1, 0}, 1.0f);
    EXPECT_NEAR(glm::distance(clip, glm::vec4(0, -1, 0, -3.93f)), 0.0f, 1e-4f);
    // This is the eye's projection with its near plane laid onto the mirror plane, which cuts off
    // what lies below the surface and would otherwise block the mirrored view.
    expectMatrixNear(rc->projectionMatrix(), eye->calculateObliqueMatrix({0, -1, 0, -3.93f}));
    EXPECT_EQ(rc->cullingMask, 0b00011);

    EXPECT_EQ(rc->clearFlags, engine::CameraClear::Color);
    EXPECT_EQ(rc->backgroundColor, eye->backgroundColor);
    EXPECT_EQ(rc->fieldOfView, 50.0f);
    EXPECT_EQ(rc->nearClipPlane, 0.5f);
    EXPECT_EQ(rc->farClipPlane, 300.0f);
    EXPECT_EQ(rc->orthographicSize, 7.0f);
    EXPECT_EQ(rc->aspect(), 2.0f);
    EXPECT_NEAR(glm::distance(rc->transform().position(), glm::vec3(0, 5, -10)), 0.0f, 1e-5f) << "put back";

    ASSERT_TRUE(mirror->m_ReflectionTexture);
    // The texture the camera draws into must be the one the material reads. This link is how the
    // reflection gets onto the surface.
    EXPECT_EQ(rc->targetTexture, mirror->m_ReflectionTexture);
    EXPECT_EQ(mirror->m_ReflectionTexture->size(), glm::ivec2(256, 256));
    EXPECT_TRUE(mirror->m_ReflectionTexture->isPowerOfTwo());
    EXPECT_EQ(mirror->m_ReflectionTexture->name, "__MirrorReflection" + std::to_string(pool->instanceId()));
    EXPECT_EQ(material->getRenderTexture("_ReflectionTex"), mirror->m_ReflectionTexture);

    EXPECT_EQ(renderer->settings().pixelLightCount, 4) << "restored";
    // A mirrored view reverses the winding of triangles, so culling has to be turned round while
    // the reflection is drawn. Left that way, the normal view would lose its front faces.
    EXPECT_FALSE(renderer->settings().invertCulling);
    EXPECT_FALSE(MagicMirror::s_InsideRendering);
}

TEST_F(MirrorSetup, ARolledAndPitchedCameraGetsAReflectionCameraWithNoPitch) {
    eye->transform().setEulerAngles({20, 10, 5});
    mirror->OnWillRenderObject(*eye);
    Camera* rc = reflectionOf(*eye);
    ASSERT_NE(rc, nullptr);
    const glm::vec3 e = rc->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 10.0f, 1e-3f);
    EXPECT_NEAR(e.z, 5.0f, 1e-3f);
    // The view still comes from the matrix: the mirrored eye's.
    glm::mat4 r(0.0f);
    MagicMirror::CalculateReflectionMatrix(r, {0, 1, 0, -1.07f});
    // Read from right to left: a world point is first mirrored in the plane y = 1.07, then seen by
    // the eye as it stands, pitch and roll included.
    expectMatrixNear(rc->worldToCameraMatrix(), eye->worldToCameraMatrix() * r);
}

TEST_F(MirrorSetup, TheSkyOfTheEyeIsCopiedOnlyWhenItClearsToASkyWithAMaterial) {
    auto& sky = eye->gameObject().addComponent<engine::Skybox>();
    auto dusk = engine::Material::make("dusk", "skybox");
    sky.setMaterial(dusk);
    mirror->OnWillRenderObject(*eye);
    auto* reflectedSky = reflectionOf(*eye)->getComponent<engine::Skybox>();
    ASSERT_NE(reflectedSky, nullptr);
    EXPECT_TRUE(reflectedSky->enabled());
    EXPECT_EQ(reflectedSky->resolveMaterial(renderer->materials()), dusk);

    // The reflection camera is kept between calls, so the sky copied earlier is still on it. It
    // must be switched off, or the old sky would go on showing.
    sky.setMaterial(nullptr);
    mirror->OnWillRenderObject(*eye);
    EXPECT_FALSE(reflectedSky->enabled());
}

TEST_F(MirrorSetup, EachCameraGetsItsOwnReflectionCameraAndAllShareOneTexture) {
    Camera& second = addCamera("Second", {3, 4, -8});
    mirror->OnWillRenderObject(*eye);
    mirror->OnWillRenderObject(second);
    // Going back to the first camera must find its entry again, so three calls still leave two
    // cameras in the map.
    mirror->OnWillRenderObject(*eye);
    Camera* forEye = reflectionOf(*eye);
    Camera* forSecond = reflectionOf(second);
    ASSERT_NE(forEye, nullptr);
    ASSERT_NE(forSecond, nullptr);
    EXPECT_NE(forEye, forSecond);
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
    EXPECT_EQ(forEye->targetTexture, forSecond->targetTexture);

    const auto before = mirror->m_ReflectionTexture;
    // The request for 100 is rounded to 128, a power of two. The mirror remembers the 100 and not
    // the 128: compared with the rounded size, an unchanged request would look new at each call.
    mirror->m_TextureSize = 100;
    mirror->OnWillRenderObject(*eye);
    EXPECT_NE(mirror->m_ReflectionTexture, before) << "a new size makes a new texture";
    EXPECT_EQ(mirror->m_ReflectionTexture->size(), glm::ivec2(128, 128));
    EXPECT_EQ(mirror->m_OldReflectionTextureSize, 100);
    EXPECT_EQ(reflectionOf(*eye), forEye) << "cameras are reused";

    // Disabling empties the texture and the map at once, but the camera objects are looked up only
    // after a frame has let their removal take effect.
    mirror->setEnabled(false);
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    tw.frame();
    EXPECT_EQ(reflectionOf(*eye), nullptr);
    EXPECT_EQ(reflectionOf(second), nullptr);

    mirror->setEnabled(true);
    mirror->OnWillRenderObject(*eye);
    EXPECT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_NE(reflectionOf(*eye), nullptr) << "made again after re-enabling";
}

TEST_F(MirrorSetup, NothingIsMadeWithoutAnEnabledRendererAndMaterialOrInsideAnotherReflection) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // Each entry breaks one condition and leaves the others intact, so a failure points to the
    // check that is missing.
    const Case cases[] = {
        {"renderer disabled", [this] { surface->setEnabled(false); }},
        {"no material", [this] { surface->setSharedMaterial(nullptr); }},
        {"mirror disabled", [this] { mirror->setEnabled(false); }},
        {"another mirror rendering", [] { MagicMirror::s_InsideRendering = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        mirror->OnWillRenderObject(*eye);
        EXPECT_FALSE(mirror->m_ReflectionTexture);
        EXPECT_EQ(reflectionOf(*eye), nullptr);
        // Undoes all four changes whichever one was made, so the next case starts from a working
        // mirror. The static flag would otherwise also stop the mirrors of later tests in the same
        // process.
        MagicMirror::s_InsideRendering = false;
        surface->setEnabled(true);
        surface->setSharedMaterial(material);
        mirror->setEnabled(true);
    }
}

}  // namespace
