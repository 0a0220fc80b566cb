/*
 * Tests the parts of rendering that need no graphics context: mesh geometry, camera matrices,
 * materials, scene loading, the render system's behaviour without a context, and window-to-canvas
 * mapping. Most cases are tables of inputs with expected values worked out by hand. Tests that
 * involve a world build it in memory, and the scene test registers the render types before loading
 * so that component names resolve. Error paths are checked through captured log lines or exception
 * text, including how many lines are written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/constants.hpp>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Skybox.h"
#include "support/TestWorld.h"

namespace {

using engine::PrimitiveMesh;

TEST(Meshes, EveryPrimitiveWindsOutwardEnclosesItsVolumeAndFitsItsBounds) {
    struct Case {
        PrimitiveMesh mesh;
        float volume;  // 0: an open surface
    };
    const float pi = glm::pi<float>();
    // The volumes fit a radius of 0.5: the sphere is 4/3 * pi * 0.125 = pi / 6, the capsule adds a
    // cylinder of height 1 (pi / 4), the cylinder is 2 high (pi / 2), and the cone is a third of a
    // cylinder of height 1 (pi / 12).
    const Case cases[] = {
        {PrimitiveMesh::Box, 1.0f},
        {PrimitiveMesh::Sphere, pi / 6.0f},
        {PrimitiveMesh::Capsule, pi / 6.0f + pi * 0.25f},
        {PrimitiveMesh::Cylinder, pi * 0.5f},
        {PrimitiveMesh::Cone, pi / 12.0f},
        {PrimitiveMesh::Plane, 0.0f},
    };
    for (const Case& c : cases) {
        const engine::MeshData data = engine::makePrimitive(c.mesh);
        const std::string name(engine::nameOf(c.mesh));
        ASSERT_FALSE(data.indices.empty()) << name;
        ASSERT_EQ(data.indices.size() % 3, 0u) << name;
        float volume = 0.0f;
        int inward = 0;
        for (std::size_t i = 0; i < data.indices.size(); i += 3) {
            ASSERT_LT(data.indices[i + 2], data.vertices.size()) << name;
            const auto& a = data.vertices[data.indices[i]];
            const auto& b = data.vertices[data.indices[i + 1]];
            const auto& d = data.vertices[data.indices[i + 2]];
            // The cross product points to the side from which the corners run counter-clockwise,
            // so it must agree with the vertex normals. A triangle without area gives a zero
            // vector and is counted as wrong too, because the test below is <= 0.
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            inward += glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f;
            // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
            // mesh wound outward the parts sum to the enclosed volume, wherever the origin lies;
            // reversed winding would make the sum negative.
            volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0f;
        }
        EXPECT_EQ(inward, 0) << name << ": triangles wound against their normals";
        // Flat facets enclose slightly less than the curved shape, hence the 5 percent margin:
        // about 0.026 for the sphere's 0.524. The plane encloses nothing and is left out.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(volume, c.volume, 0.05f * c.volume) << name << " is not closed";
        }
        for (const auto& v : data.vertices) {
            EXPECT_LE(glm::length(v.position), data.boundsRadius + 1e-5f) << name;
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
        }
        // Turning the name back into the enum value shows that both directions of the lookup
        // agree.
        EXPECT_EQ(engine::primitiveMeshNamed(name), c.mesh);
    }
    EXPECT_FALSE(engine::primitiveMeshNamed("teapot"));
}

class CameraMath : public ::testing::Test {
protected:
    test_support::TestWorld world;
    // Members are initialised in the order they are declared, so the world has to stay above this
    // reference into it.
    engine::Camera& camera = world->createObject("Camera").addComponent<engine::Camera>();
};

TEST_F(CameraMath, TheObliqueMatrixPutsTheNearPlaneOnTheClipPlane) {
    camera.setAspect(16.0f / 9.0f);
    // Everything at or above y = -1 (camera space) stays: a water line below the eye.
    const glm::vec4 plane{0.0f, 1.0f, 0.0f, 1.0f};
    // A point lies on the plane when its dot product with (0, 1, 0, 1) is 0: for (0, -1, -5) that
    // is -1 + 1 = 0. Such points must land at depth -1 after the division by w, which is the near
    // plane in OpenGL's clip space, whatever their distance from the eye.
    const glm::mat4 oblique = camera.calculateObliqueMatrix(plane);
    for (const glm::vec3 p : {glm::vec3(0, -1, -5), glm::vec3(2, -1, -10), glm::vec3(-1, -1, -3)}) {
        const glm::vec4 clip = oblique * glm::vec4(p, 1.0f);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f) << p.x << "," << p.z;
    }
    // This point gives 0 + 1 = 1, the positive side, so its depth must fall strictly inside the
    // range from -1 to 1.
    const glm::vec4 above = oblique * glm::vec4(0, 0, -5, 1);
    EXPECT_GT(above.z / above.w, -1.0f);
    EXPECT_LT(above.z / above.w, 1.0f);
    // Here the plane gives -2 + 1 = -1, the negative side, which has to come out in front of the
    // near plane.
    const glm::vec4 below = oblique * glm::vec4(0, -2, -5, 1);
    EXPECT_LT(below.z / below.w, -1.0f) << "below the plane is clipped";
}

TEST_F(CameraMath, MatricesCanBeOverriddenAndReset) {
    camera.transform().setPosition({1, 2, 3});
    const glm::mat4 fromTransform = camera.transform().worldToCameraMatrix();
    EXPECT_EQ(camera.worldToCameraMatrix(), fromTransform);
    // The flip stands to the right of the view matrix, so it applies first, in world space: y
    // becomes -y, a mirror in the plane y = 0. On the left it would flip the picture in camera
    // space instead.
    const glm::mat4 mirrored = fromTransform * glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0),
                                                         glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    camera.setWorldToCameraMatrix(mirrored);
    EXPECT_EQ(camera.worldToCameraMatrix(), mirrored);
    camera.resetWorldToCameraMatrix();
    EXPECT_EQ(camera.worldToCameraMatrix(), fromTransform);

    camera.fieldOfView = 90.0f;
    // The vertical scale of a perspective matrix is 1 / tan(fov / 2), and tan(45 degrees) is 1.
    EXPECT_NEAR(camera.projectionMatrix()[1][1], 1.0f, 1e-5f);
    camera.setProjectionMatrix(glm::mat4(2.0f));
    EXPECT_EQ(camera.projectionMatrix(), glm::mat4(2.0f));
    camera.resetProjectionMatrix();
    // After the reset the matrix is calculated from the camera's fields again, so the field of
    // view set above counts once more.
    EXPECT_NEAR(camera.projectionMatrix()[1][1], 1.0f, 1e-5f);
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    // In an orthographic view the size is half the visible height, so the vertical scale is 1 / 4
    // = 0.25. The field of view no longer matters.
    EXPECT_NEAR(camera.projectionMatrix()[1][1], 0.25f, 1e-6f);
}

TEST(Materials, PropertiesFollowTheShader) {
    struct Case {
        const char* shader;
        const char* property;
        bool has;
    };
    const Case cases[] = {
        {"lit", "_ReflectionTex", false}, {"reflective", "_ReflectionTex", true}, {"lit", "_Color", true},
        {"unlit", "_EmissionColor", false}, {"skybox", "_SkyColor", true},
    };
    auto target = std::make_shared<engine::RenderTexture>(8, 8);
    for (const Case& c : cases) {
        auto m = engine::Material::make("M", c.shader);
        ASSERT_TRUE(m) << c.shader;
        EXPECT_EQ(m->hasProperty(c.property), c.has) << c.shader << " " << c.property;
        // The setter's result must match hasProperty, so a caller can tell from it whether the
        // shader takes the texture.
        EXPECT_EQ(m->setTexture("_ReflectionTex", target), m->hasProperty("_ReflectionTex")) << c.shader;
    }
    auto m = engine::Material::make("Water");
    m->setColor({1, 0, 0, 1});
    // The material starts with the default shader and its colour is set before the switch, so the
    // next check shows that the value was carried over.
    ASSERT_TRUE(m->setShader("reflective"));
    EXPECT_EQ(m->color(), glm::vec4(1, 0, 0, 1)) << "values both shaders have survive a change";
    EXPECT_TRUE(m->setTexture("_ReflectionTex", target));
    EXPECT_EQ(m->getRenderTexture("_ReflectionTex"), target);
    EXPECT_FALSE(m->setFloat("_Color", 1.0f)) << "a colour is not a number";
    EXPECT_FALSE(engine::Material::make("X", "depth")) << "the renderer's own programs are not for materials";
    EXPECT_FALSE(engine::Material::make("X", "nope"));
}

TEST(Materials, TheLibraryReadsFilesAndStandsInMagentaForBrokenOnesOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("render-material-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Three colour numbers are enough; alpha is then 1, as the comparison below expects. The
    // second file differs in its key \"colour\", and one unknown key is enough to refuse the whole
    // file.
    std::ofstream(dir / "Glass.json") << R"({"shader": "reflective", "color": [0, 0, 1], "floats": {"_Reflectivity": 0.8}})";
    std::ofstream(dir / "Bad.json") << R"({"shader": "reflective", "colour": [0, 0, 1]})";
    engine::Log log;
    log.capture();
    engine::MaterialLibrary library(dir, log);

    const auto& glass = library.find("Glass");
    EXPECT_EQ(glass->shader().name, "reflective");
    EXPECT_EQ(glass->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(glass->getFloat("_Reflectivity"), 0.8f);
    // Three lookups of two broken names: \"Bad\" fails to parse and is asked for twice, \"Absent\"
    // has no file. That makes the two error lines counted below, while each lookup still returns a
    // usable magenta material.
    for (const char* broken : {"Bad", "Bad", "Absent"}) EXPECT_EQ(library.find(broken)->color(), glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2) << "one line per broken material, not per lookup";
    EXPECT_TRUE(log.contains("Render: [material " + (dir / "Bad.json").string() + "] unknown key 'colour'"));
    std::filesystem::remove_all(dir);
}

TEST(Materials, NumbersOutOfRangeAndRepeatedKeysAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The two large numbers fail at different stages. 1e400 does not fit a double, so the JSON
    // parser refuses it; 1e39 does fit, but exceeds the largest float, about 3.4e38, and is caught
    // by the check for finite values.
    const Case cases[] = {
        {R"({"color": [1, 1e400, 1]})", "the file is not valid JSON at color[1]: "},
        {R"({"color": [1, 1e39, 1]})", "'color' needs 3 or 4 finite numbers"},
        {R"({"shader": "reflective", "floats": {"_Reflectivity": -1e39}})", "'_Reflectivity' needs a finite number"},
        {R"({"color": [1, 1, 1], "color": [0, 0, 0]})", R"(at color: key "color" is written twice)"},
        {R"({"shader": 3})", "'shader' must be a text"},
    };
    for (const Case& c : cases) {
        try {
            engine::MaterialLibrary::read("M", c.json);
            ADD_FAILURE() << c.json << " was read";
        } catch (const std::exception& e) {
            // Only part of the text is compared, since the parser's own wording may follow the
            // expected start.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << "\n  got: " << e.what();
        }
    }
}

TEST(RenderTypes, SceneFilesSetEveryRenderFieldAndRejectUnknownNames) {
    const char* scene = R"({"objects": [
        {"name": "Eye", "components": [{"type": "Camera", "orthographic": true, "fieldOfView": 40,
          "orthographicSize": 3, "nearClipPlane": 0.5, "farClipPlane": 200, "clearFlags": "color",
          "backgroundColor": [0, 1, 0, 1], "cullingMask": 5, "depth": 2}, {"type": "Skybox", "material": "Dusk"}]},
        {"name": "Sun", "components": [{"type": "Light", "color": [1, 0, 0, 1], "intensity": 2,
          "shadows": "hard", "shadowStrength": 0.5}]},
        {"name": "Ball", "components": [{"type": "MeshRenderer", "enabled": false, "mesh": "sphere",
          "material": "Stone", "color": [0, 0, 1, 1], "castShadows": false, "receiveShadows": false}]}]})";
    test_support::TestWorld world(engine::InlineScenes().scene("Good", scene)
                                      .scene("BadMesh", R"({"objects": [{"name": "A", "components": [
                                          {"type": "MeshRenderer", "mesh": "teapot"}]}]})")
                                      .scene("BadClear", R"({"objects": [{"name": "A", "components": [
                                          {"type": "Camera", "clearFlags": "sky"}]}]})")
                                      .scene("BadShadows", R"({"objects": [{"name": "A", "components": [
                                          {"type": "Light", "shadows": "yes"}]}]})"));
    // Registration has to come before the first load, because the scenes name these component
    // types as text.
    engine::registerRenderTypes(world->types());
    world.load("Good");
    const auto* cam = world->find("Eye")->getComponent<engine::Camera>();
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(cam->orthographicSize, 3.0f);
    EXPECT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_EQ(cam->clearFlags, engine::CameraClear::Color);
    EXPECT_EQ(cam->backgroundColor, glm::vec4(0, 1, 0, 1));
    // The mask 5 is binary 101, so bits 0 and 2 are set and bit 1 is not.
    EXPECT_TRUE(cam->seesLayer(0) && cam->seesLayer(2) && !cam->seesLayer(1));
    EXPECT_EQ(cam->depth, 2.0f);
    EXPECT_EQ(world->find("Eye")->getComponent<engine::Skybox>()->material, "Dusk");
    const auto* sun = world->find("Sun")->getComponent<engine::Light>();
    EXPECT_EQ(sun->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(sun->intensity, 2.0f);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
    EXPECT_EQ(sun->shadowStrength, 0.5f);
    const auto* ball = world->find("Ball")->getComponent<engine::MeshRenderer>();
    EXPECT_FALSE(ball->enabled());
    EXPECT_EQ(ball->mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(ball->material, "Stone");
    EXPECT_EQ(ball->color, glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(ball->castShadows);
    EXPECT_FALSE(ball->receiveShadows);

    struct Bad {
        const char* scene;
        const char* field;
        const char* message;
    };
    for (const Bad& b : {Bad{"BadMesh", "mesh", "expected one of box, sphere"},
                         Bad{"BadClear", "clearFlags", "expected one of skybox, color"},
                         Bad{"BadShadows", "shadows", "expected one of none, hard, soft"}}) {
        // Without clearing, a message from an earlier bad scene could satisfy the checks of this
        // one.
        world.log().clearCaptured();
        world.load(b.scene);
        // A scene that fails to load must leave the previous one active, so the first scene is
        // still there after every bad case.
        EXPECT_EQ(world->activeSceneName(), "Good") << b.scene;
        EXPECT_TRUE(world.log().contains(std::string("field '") + b.field + "'")) << b.scene;
        EXPECT_TRUE(world.log().contains(b.message)) << b.scene;
    }
}

TEST(RenderSystemWithoutGraphics, DrawsNothingAndSaysSoOnce) {
    test_support::TestWorld world;
    engine::registerRenderTypes(world->types());
    // The null stands in place of a graphics context. The system must still accept frames and
    // calls, and answer them with empty or false results.
    auto& renderer = world->addSystem<engine::RenderSystem>(world.world(), nullptr);
    world->createObject("Eye").addComponent<engine::Camera>();
    world->createObject("Box").addComponent<engine::MeshRenderer>();
    world.frames(3);
    EXPECT_FALSE(renderer.hasGraphics());
    EXPECT_TRUE(renderer.readPixels().empty());
    EXPECT_FALSE(renderer.addSprite("x", {}));
    EXPECT_FALSE(renderer.saveScreenshot("/tmp/render-none.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/render-none.png"));
    EXPECT_TRUE(world.log().contains("Render: [context] no graphics context"));
    EXPECT_TRUE(world.log().contains("Render: [screenshot /tmp/render-none.png] no graphics context"));
    // Three frames produce one context line and the failed screenshot a second; reading pixels and
    // adding a sprite add none.
    EXPECT_EQ(world.log().captured().size(), 2u);
}

TEST(WindowToCanvas, MapsWindowPointsOntoTheReferenceCanvas) {
    struct Case {
        glm::vec2 point;
        glm::vec2 window;
        glm::vec2 canvas;
    };
    // The canvas is 1920 by 1080 with y pointing up, while window y points down, so the window's
    // top left maps to (0, 1080). Each axis scales on its own: in a 400 by 400 window, x = 100
    // becomes 100 / 400 * 1920 = 480.
    for (const Case& c : {Case{{0, 0}, {1280, 720}, {0, 1080}}, Case{{1280, 720}, {1280, 720}, {1920, 0}},
                          Case{{640, 360}, {1280, 720}, {960, 540}}, Case{{100, 0}, {400, 400}, {480, 1080}}}) {
        const glm::vec2 got = engine::windowToCanvas(c.point, c.window);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3f);
    }
}

}  // namespace
