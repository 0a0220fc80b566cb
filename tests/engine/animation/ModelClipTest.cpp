/*
 * Plays clips stored inside a glTF model through an Animator's controller, on scene objects named
 * like the model's joints. The model is added to the library from memory before the scene loads,
 * and the test then reads the turn of the Tip object as time advances. A clip is named as model,
 * '#', clip, and a name that does not resolve must be logged as a single error.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimationFixtures.h"
#include "engine/core/Transform.h"
#include "support/GltfFixture.h"

namespace animation_test {
namespace {

using test_support::GltfFixture;

// The bar's skeleton as objects, animated by a controller whose states play
// the model's clip "bend", looping, and a clip it does not have.
constexpr const char* kBarScene = R"({"objects": [
    {"name": "Bar", "components": [{"type": "Animator", "controller": {
        "states": [{"name": "Stand"}, {"name": "Bend", "clip": "bar#bend", "loop": true}],
        "transitions": [{"from": "Stand", "to": "Bend", "blend": 0.5,
                         "conditions": [{"parameter": "Go", "equals": true}]}],
        "parameters": [{"name": "Go", "type": "bool"}]}}],
     "children": [{"name": "Root", "children": [{"name": "Tip", "position": [0, 1, 0]}]}]}]})";

// The size of the turn only: it tells neither the axis nor the direction.
float tipTurn(AnimationWorld& w) { return glm::degrees(glm::angle(w.object("Bar/Root/Tip").transform().localRotation())); }

TEST(ModelClips, AModelsClipPlaysThroughAControllerAndBlendsIn) {
    AnimationWorld w(kBarScene, {});
    w.library().models().addInline("bar", GltfFixture::bytes(GltfFixture::bar()));
    w.load();
    engine::Animator& animator = w.component<engine::Animator>("Bar");
    EXPECT_NEAR(tipTurn(w), 0.0f, 1e-3f);

    // The clip turns 90 degrees a second; it starts a frame late (1.5
    // degrees), when the step after setBool takes the transition.
    animator.setBool("Go", true);
    // Half of the 0.5 second blend is over and the clip stands near 22.5 degrees, so about 11.25
    // shows.
    w.tw.advance(0.25);
    EXPECT_NEAR(tipTurn(w), 22.5f * 0.5f, 2.0f) << "half the fade in, half of the clip's turn so far";
    // One second in all: the late start leaves the clip near 88.5 degrees, just short of its loop
    // point.
    w.tw.advance(0.75);
    EXPECT_NEAR(tipTurn(w), 90.0f, 2.0f) << "the fade is over at the clip's end";
    EXPECT_NEAR(w.object("Bar/Root/Tip").transform().localPosition().y, 1.0f, 1e-5f) << "untracked channels stay";
    w.tw.advance(0.5);
    EXPECT_NEAR(tipTurn(w), 45.0f, 2.0f) << "it loops";
    EXPECT_EQ(w.errors(), 0);
}

TEST(ModelClips, AMissingModelOrClipIsOneErrorNamingIt) {
    for (const char* clip : {"bar#walk", "ghost#bend"}) {
        std::string scene = kBarScene;
        // 8 is the length of "bar#bend", which occurs once in the scene; the new name may be
        // longer.
        scene.replace(scene.find("bar#bend"), 8, clip);
        AnimationWorld w(scene, {});
        w.library().models().addInline("bar", GltfFixture::bytes(GltfFixture::bar()));
        w.load();
        // Go is never set, so the error must come without the Bend state being entered, and not
        // again at each step.
        w.tw.advance(0.5);
        EXPECT_EQ(w.errors(), 1) << clip;
        const std::string expected = std::string(clip) == "bar#walk" ? "Model: [model 'bar'] has no clip 'walk'"
                                                                     : "Model: [model 'ghost'] not found";
        EXPECT_TRUE(w.tw.log().contains(expected)) << clip;
    }
}

}  // namespace
}  // namespace animation_test
