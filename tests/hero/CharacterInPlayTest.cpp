/*
 * Checks three hero components in small inline scenes: the height hold, the follow camera and the
 * repeating animation player. The character tests write "CurrentItemInPlay" to the prefs before
 * load(), because that number picks the hero, then move objects or step frames and read transforms
 * and the warning count. The animation tests reset the Animator to "Idle" by hand, so that the
 * next timed play shows up as a state change.
 */
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/animation/Animator.h"
#include "hero/HeroCamera.h"
#include "hero/PlayAnimation.h"
#include "hero/player_height.h"

using hero_test::expectNear;
using hero_test::framesIn;
using hero_test::HeroScene;
using hero_test::Json;

namespace {

// Two heroes far apart, the given component on "Rig" with its transformer list.
Json twoHeroes(const Json& component) {
    Json scene = Json::parse(R"({"objects": [
      {"name": "Hero0", "position": [0, 0, 0]},
      {"name": "Hero1", "position": [100, 0, 50], "rotation": [0, 90, 0]},
      {"name": "Rig"}]})");
    Json c = component;
    // The order here is what the stored number indexes: 0 is Hero0 and 1 is Hero1. The same list
    // serves the height hold and the camera.
    c["transformer"] = {"Hero0", "Hero1"};
    scene["objects"][2]["components"] = Json::array({c});
    return scene;
}

TEST(PlayerHeight, TheHeroInPlayIsHeldAtOrBelow100) {
    // The limit is an upper bound, not a fixed height: 100.5 is cut to 100, while 99 stays where
    // it is.
    for (const auto& [y, held] : {std::pair{100.0f, 100.0f}, {100.5f, 100.0f}, {99.0f, 99.0f}}) {
        SCOPED_TRACE(y);
        HeroScene s(twoHeroes({{"type", "player_height"}}));
        s.tw.prefs().write("CurrentItemInPlay", 1);
        s.load();
        s.at("Hero1").transform().setPosition({7, y, -2});
        s.at("Hero0").transform().setPosition({0, 150, 0});
        s.tw.frame();
        expectNear(s.at("Hero1").transform().position(), {7, held, -2});
        EXPECT_EQ(s.at("Hero0").transform().position().y, 150.0f) << "only the selected hero";
    }
}

TEST(PlayerHeight, ACharacterBeyondTheListFallsBackToCharacterZeroWithOneWarning) {
    HeroScene s(twoHeroes({{"type", "player_height"}}));
    // With two entries the valid numbers are 0 and 1, so 2 is the first one past the end.
    s.tw.prefs().write("CurrentItemInPlay", 2);
    s.load();
    s.at("Hero0").transform().setPosition({0, 120, 0});
    // Three frames, so that a warning given on each frame would count 3 and not 1.
    s.tw.frames(3);
    EXPECT_EQ(s.at("Hero0").transform().position().y, 100.0f);
    EXPECT_EQ(s.tw.log().count(engine::LogLevel::Warning), 1);
}

TEST(HeroCamera, FollowsTheSelectedHeroFromTheFirstFrame) {
    struct Case {
        int stored;
        const char* followed;
        int warnings;
    };
    for (const Case& c : {Case{1, "Hero1", 0}, Case{0, "Hero0", 0}, Case{4, "Hero0", 1}}) {
        SCOPED_TRACE(c.stored);
        HeroScene s(twoHeroes({{"type", "HeroCamera"}, {"distance", 5}}));
        s.tw.prefs().write("CurrentItemInPlay", c.stored);
        s.load();
        auto& camera = s.get<hero::HeroCamera>("Rig");
        engine::GameObject& followed = s.at(c.followed);
        // Read before the test steps a frame: the target is already chosen by the end of load().
        EXPECT_EQ(camera.target.get(), &followed);
        EXPECT_TRUE(camera.initialised());
        // Placed behind it at once, facing the way it faces.
        EXPECT_LT(glm::length(camera.transform().position() - followed.transform().position()), 10.0f);
        EXPECT_NEAR(camera.yaw(), followed.transform().eulerAngles().y, 1e-3f);
        s.tw.frames(5);
        EXPECT_EQ(s.tw.log().count(engine::LogLevel::Warning), c.warnings);
    }
}

Json displayScene(const char* animation) {
    Json scene = Json::parse(R"({"objects": [{"name": "Display"}]})");
    scene["objects"][0]["components"] = Json::array(
        {hero_test::animatorWith({"Idle", "Wave"}), {{"type", "PlayAnimation"}, {"AnimationName", animation}}});
    return scene;
}

TEST(PlayAnimation, PlaysAtStartAndAgainEveryFiveSeconds) {
    HeroScene s(displayScene("Wave"));
    s.load();
    auto& animator = s.get<engine::Animator>("Display");
    EXPECT_EQ(animator.currentStateName(), "Wave");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        animator.play("Idle");
        // framesIn(5.0) is 300, so "Idle" must last through 299 frames and give way on the 300th.
        // The second round shows that the wait starts anew after each play.
        s.tw.frames(framesIn(5.0) - 1);
        EXPECT_EQ(animator.currentStateName(), "Idle");
        s.tw.frame();
        EXPECT_EQ(animator.currentStateName(), "Wave");
    }
}

TEST(PlayAnimation, AStateTheAnimatorLacksPlaysNothingAndTheLoopGoesOn) {
    // The animator has only "Idle" and "Wave", so the default "Idle" stays current.
    HeroScene s(displayScene("Dance"));
    s.load();
    auto& animator = s.get<engine::Animator>("Display");
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(s.warnings("Dance"), 1);
    // Still looping: a name that exists by the next round is played.
    s.get<hero::PlayAnimation>("Display").AnimationName = "Wave";
    s.tw.advance(5.0);
    EXPECT_EQ(animator.currentStateName(), "Wave");
}

}  // namespace
