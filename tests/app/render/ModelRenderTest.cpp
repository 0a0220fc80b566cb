/*
 * Renders small glTF models through the real render system and checks single pixels of the
 * resulting pictures. The fixture's bar() or eye() sets up a black-backed camera, the tests move
 * joint objects or change renderer fields, and frame() then yields a picture to probe. World
 * points go through the stored camera to pixels, so eye_ has to be set before a picture is probed.
 * Several tests end by counting logged errors, since a wrong picture is not the sole way a model
 * can fail.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "support/GltfFixture.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::CameraClear;
using engine::GameObject;
using engine::MeshRenderer;
using test_support::GltfFixture;

// The camera clears to black, so an empty pixel sums to 0; a sum above 30 leaves room for slight
// noise, yet still counts a dim blue of 40 as covered.
bool covered(const Pixel& p) { return p.r + p.g + p.b > 30; }

class ModelRender : public RenderFixture {
protected:
    // The skinned bar (blue, glowing green) on the origin, seen from the front.
    GameObject& bar() {
        // start() comes first because renderer() and world() have nothing to return before it. The
        // model is registered under its name before a renderer asks for that name.
        start();
        renderer().models().addInline("bar", GltfFixture::bytes(GltfFixture::bar()));
        eye();
        GameObject& o = world()->createObject("Bar");
        o.addComponent<MeshRenderer>().model = "bar";
        return o;
    }
    GameObject& joint(GameObject& parent, const char* name, const glm::vec3& at) {
        GameObject& j = world()->createObject(name);
        // Parent first, then the local position: at is meant relative to the parent, so it has to
        // be the last word on where the joint stands.
        j.setParent(&parent);
        j.transform().setLocalPosition(at);
        return j;
    }
    void eye() {
        eye_ = camera({0, 1, -5}).getComponent<Camera>();
        eye_->clearFlags = CameraClear::Color;
        eye_->backgroundColor = {0, 0, 0, 1};
    }
    Pixel pixel(const Picture& p, const glm::vec3& point) const {
        // Projected points count y from the bottom, hence atFromBottom() and not at(), which takes
        // the stored row.
        const glm::ivec2 at = pixelOf(*eye_, point);
        return p.atFromBottom(at.x, at.y);
    }
    bool coveredAt(const Picture& p, const glm::vec3& point) const { return covered(pixel(p, point)); }

    Camera* eye_ = nullptr;
};

TEST_F(ModelRender, ASkinnedModelFollowsItsJointObjectsAndMissingOnesFollowTheirParents) {
    GameObject& o = bar();
    Picture p = frame();
    EXPECT_TRUE(coveredAt(p, {0, 1.7f, 0})) << "without joint objects the bar stands in its rest pose";
    EXPECT_FALSE(coveredAt(p, {0.8f, 1.1f, 0}));
    const Pixel colour = pixel(p, {0, 0.5f, 0});
    EXPECT_GT(colour.b, 0) << "the file's base colour";
    EXPECT_GT(colour.g, 100) << "and its emission";
    EXPECT_EQ(colour.r, 0);

    // The object is matched to the file's joint by its name. A turn of 90 degrees about z takes a
    // point 1.5 up the bar to 1.5 along x; the check below accepts either side, so it does not
    // depend on the sign of the turn.
    GameObject& root = joint(o, "Root", {0, 0, 0});
    root.transform().setLocalEulerAngles({0, 0, 90});
    p = frame();
    EXPECT_FALSE(coveredAt(p, {0, 1.7f, 0})) << "the bar lies on its side";
    EXPECT_TRUE(coveredAt(p, {-1.5f, 0, 0}) || coveredAt(p, {1.5f, 0, 0})) << "Tip, with no object, follows Root";

    root.transform().setLocalEulerAngles({0, 0, 0});
    // Tip sits 1 above Root, so turning it swings what lies above height 1 sideways at that
    // height: a point at 1.7 ends about 0.7 to the side. Root is upright again first, so the bend
    // comes from Tip alone.
    GameObject& tip = joint(root, "Tip", {0, 1, 0});
    tip.transform().setLocalEulerAngles({0, 0, 90});
    p = frame();
    EXPECT_FALSE(coveredAt(p, {0, 1.7f, 0})) << "the upper half turned away with Tip";
    EXPECT_TRUE(coveredAt(p, {-0.8f, 1.1f, 0}) || coveredAt(p, {0.8f, 1.1f, 0})) << "to one side";
    EXPECT_TRUE(coveredAt(p, {0, 0.4f, 0})) << "the lower half stays with Root";

    root.transform().setLocalPosition({0, 0, 0});
    tip.transform().setLocalEulerAngles({0, 0, 0});
    // Both joints are straight again, and moving the renderer's own object by 1 has to carry them
    // along as its children.
    o.transform().setLocalPosition({1.0f, 0, 0});
    p = frame();
    EXPECT_TRUE(coveredAt(p, {1.0f, 1.7f, 0})) << "joints below the renderer move with it";
    EXPECT_FALSE(coveredAt(p, {0, 1.7f, 0}));
    EXPECT_EQ(world().log().count(engine::LogLevel::Error), 0);
}

TEST_F(ModelRender, JointsWithoutObjectsHangFromTheObjectOfTheirParentNode) {
    start();
    // The skeleton under a node "Frame" that is no joint; only Frame has an object.
    nlohmann::json doc = GltfFixture::bar();
    doc["nodes"].push_back({{"name", "Frame"}, {"children", {0}}});
    // The pushed node has index 3. Node 0 is now its child and so leaves the scene's root list, as
    // a glTF node may not be both a root and a child; node 2 stays a root.
    doc["scenes"][0]["nodes"] = {3, 2};
    renderer().models().addInline("framed", GltfFixture::bytes(doc));
    eye();
    GameObject& o = world()->createObject("Bar");
    o.addComponent<MeshRenderer>().model = "framed";
    // The trailing underscore keeps the fixture's frame() callable below; a local named frame
    // would hide it.
    GameObject& frame_ = joint(o, "Frame", {0, 0, 0});
    frame_.transform().setLocalEulerAngles({0, 0, 90});
    const Picture p = frame();
    EXPECT_FALSE(coveredAt(p, {0, 1.7f, 0})) << "the whole bar turned with Frame";
    EXPECT_TRUE(coveredAt(p, {-1.5f, 0, 0}) || coveredAt(p, {1.5f, 0, 0}));
}

bool white(const Pixel& p) { return p.r > 245 && p.g > 245 && p.b > 245; }

// A hit's flash: the flashing renderer white whatever its colour and light,
// skinned or drawn in one instanced run with one that does not flash.
TEST_F(ModelRender, AFlashingRendererDrawsWhiteAndItsNeighboursKeepTheirColours) {
    GameObject& o = bar();
    // From here on bar names the renderer and hides the fixture's method of that name, which the
    // line before has already called.
    auto& bar = *o.getComponent<MeshRenderer>();
    GameObject& left = box({-2.0f, 0.5f, 0}, {1, 0, 0, 1});
    // Same shape and colour as the left box, so the two can share an instanced draw; the flash
    // must then be told apart per instance.
    box({2.0f, 0.5f, 0}, {1, 0, 0, 1});
    auto& flashing = *left.getComponent<MeshRenderer>();
    bar.flash = 1.0f;
    flashing.flash = 1.0f;
    Picture p = frame();
    EXPECT_TRUE(white(pixel(p, {0, 0.5f, 0}))) << "the skinned bar";
    EXPECT_TRUE(white(pixel(p, {-2.0f, 0.5f, 0}))) << "the flashing box";
    EXPECT_TRUE(isRed(pixel(p, {2.0f, 0.5f, 0}))) << "its twin in the same run stays red";

    bar.flash = 0.0f;
    flashing.flash = 0.0f;
    // The same renderers are drawn again, which shows that flash is read anew for a frame and
    // leaves no trace in the colours.
    p = frame();
    EXPECT_FALSE(white(pixel(p, {0, 0.5f, 0}))) << "the flash is over";
    EXPECT_TRUE(isRed(pixel(p, {-2.0f, 0.5f, 0})));
    EXPECT_EQ(world().log().count(engine::LogLevel::Error), 0);
}

TEST_F(ModelRender, AnUnskinnedModelIsPlacedByItsNodeAndAModelThatFailsIsOneErrorNamingIt) {
    start();
    renderer().models().addInline("ball", GltfFixture::bytes(GltfFixture::ball()));
    // Parts of a model that are not there.
    nlohmann::json unfinished = GltfFixture::ball();
    // Works on its own copy of the document, so the ball registered above keeps its normals.
    unfinished["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL");
    renderer().models().addInline("broken", GltfFixture::bytes(unfinished));
    eye();
    auto& ball = world()->createObject("Ball").addComponent<MeshRenderer>();
    ball.model = "ball";
    ball.color = {1, 0, 0, 1};
    GameObject& broken = world()->createObject("Broken");
    broken.transform().setLocalPosition({2.5f, 1, 0});
    broken.addComponent<MeshRenderer>().model = "broken";

    Picture p = frame();
    // Drawn for its side effect on the log: with two frames behind it, a count of 1 below shows
    // that the failure is not logged again.
    frame();
    EXPECT_TRUE(coveredAt(p, {0, 1.8f, 0})) << "the node lifts the ball by 1";
    EXPECT_TRUE(isRed(pixel(p, {0, 1, 0})))
        << "white by default, tinted by the renderer's colour";
    EXPECT_FALSE(coveredAt(p, {2.5f, 1, 0})) << "nothing is drawn for the broken model";
    ASSERT_EQ(world().log().count(engine::LogLevel::Error), 1) << "reported once, not each frame";
    EXPECT_TRUE(world().log().contains("Model: [model 'broken'] mesh 'Ball' primitive 0 has no NORMAL"));
}

}  // namespace
}  // namespace render_test
