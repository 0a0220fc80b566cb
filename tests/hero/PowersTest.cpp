/*
 * Checks the three hero powers from button to spawned copy, then the movers that push those
 * copies. Each power plays its animation at once and spawns after a delay; the tests step to one
 * frame before the due time, see nothing, step once more and see the copy. Templates are inactive
 * and tagged, so a search by tag finds just the live copies. Prefs and scene edits come before
 * load(), because the starting charge and the character are chosen from them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "HeroFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hero/Power_Handler.h"

using hero::Power_Handler;
using hero_test::expectNear;
using hero_test::expectSameRotation;
using hero_test::framesIn;
using hero_test::HeroScene;
using hero_test::Json;

namespace {

// The markers start out with offsets and turns that differ from the handler's projectile settings,
// (0.5, 0, 0.5) against (0, 0.5, 2) for Muzzle and 45 degrees on Jagah, so that a reset can be
// seen. Other tests reach the children by position in the list: Slam is 0, Jagah 1 and TornadoSpot
// 2.
Json heroObject(const char* name, const glm::vec3& at, bool active) {
    Json hero = Json::parse(R"({"tag": "Player", "children": [
        {"name": "Slam", "tag": "particle_Obj_1", "position": [0, 0, 2]},
        {"name": "Jagah", "tag": "paticle_location", "position": [0, 1, 0], "rotation": [0, 45, 0], "children": [
            {"name": "Muzzle", "tag": "particle_Obj_2", "position": [0.5, 0, 0.5], "rotation": [10, 0, 0]}]},
        {"name": "TornadoSpot", "tag": "tornado_location", "position": [0, 0, 4]}]})");
    hero["name"] = name;
    hero["active"] = active;
    hero["position"] = {at.x, at.y, at.z};
    hero["components"] =
        Json::array({hero_test::animatorWith({"Idle", "SpecialAttackPower", "KB_Projectile_3", "Attack25"})});
    return hero;
}

// Two heroes, the three power buttons, the templates and the handler.
Json powersScene() {
    // The slam and projectile buttons start hidden, so whichever is shown after load() was
    // switched on by the handler. The tornado's gauge starts full, which makes its button
    // clickable from the beginning.
    Json scene = Json::parse(R"({"objects": [
      {"name": "Heroes", "children": []},
      {"name": "Canvas", "children": [
        {"name": "Slam", "active": false, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Powers", "component": "Power_Handler", "method": "Power1"}]}]},
        {"name": "Projectile", "active": false, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Powers", "component": "Power_Handler", "method": "Power2"}]}]},
        {"name": "Tornado", "components": [{"type": "Image", "filled": true, "fillAmount": 1},
          {"type": "Button", "onClick": [{"target": "Powers", "component": "Power_Handler", "method": "Power3_tornadoo"}]}]}]},
      {"name": "Effect", "tag": "fx_effect", "active": false},
      {"name": "Crack", "tag": "fx_crack", "active": false,
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 0.1, 2]}]},
      {"name": "Ball", "tag": "fx_ball", "active": false,
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "move_ball"}]},
      {"name": "Tornado0", "tag": "fx_tornado0", "active": false,
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "move_tornado"}]},
      {"name": "Tornado1", "tag": "fx_tornado1", "active": false,
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "move_tornado"}]},
      {"name": "SlamSound", "components": [{"type": "AudioSource", "clip": "slam"}]},
      {"name": "BallSound", "components": [{"type": "AudioSource", "clip": "projectile"}]},
      {"name": "Powers", "components": [{"type": "Power_Handler",
        "transformer": ["Heroes/Hero0", "Heroes/Hero1"],
        "Power_btn_1": "Canvas/Slam", "Power_btn_2": "Canvas/Projectile", "tornado_btn": "Canvas/Tornado",
        "particle_Template_1": "Effect", "particle_Template_2": "Ball",
        "tornado_templates": ["Tornado0", "Tornado1"],
        "sound_power_1": "SlamSound", "sound_power_2": "BallSound", "cracks_collider": "Crack",
        "Projectile_position": [0, 0.5, 2], "Projectile_Rotation": [0, 90, 0]}]}]})");
    // The order matters: the handler's list and the JSON paths further down expect Hero0 at 0 and
    // Hero1 at 1. Only Hero0 is active, so the markers found by tag are his.
    scene["objects"][0]["children"].push_back(heroObject("Hero0", {10, 0, 0}, true));
    scene["objects"][0]["children"].push_back(heroObject("Hero1", {-10, 0, 0}, false));
    return scene;
}

struct Powers : HeroScene {
    // Does not load, so a test can still write prefs; load() is the test's own call.
    explicit Powers(const Json& scene = powersScene()) : HeroScene(scene) {}
    Power_Handler& handler() { return get<Power_Handler>("Powers"); }
    engine::Animator& animator(const char* hero = "Heroes/Hero0") { return get<engine::Animator>(hero); }
    engine::Image& gauge() { return get<engine::Image>("Canvas/Tornado"); }
    bool clickable() { return get<engine::Button>("Canvas/Tornado").interactable; }
};

TEST(Powers, TheStartingChargeFollowsTheMissionParity) {
    struct Case {
        const char* name;
        std::optional<int> mission;
        bool slamInScene, projectileInScene;
        bool slam, projectile;
    };
    // Each parity switches on its own charge and leaves the other as the scene has it. An odd
    // mission such as 7 brings the projectile and an even one such as 2 the slam. With nothing
    // stored the mission counts as 1, which is odd.
    const Case cases[] = {
        {"no mission stored counts as 1", std::nullopt, false, false, false, true},
        {"odd keeps the slam as the scene has it", 7, true, false, true, true},
        {"even", 2, false, false, true, false},
        {"even keeps the projectile as the scene has it", 2, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json scene = powersScene();
        // Object 1 is the canvas; its child 0 is the slam button and child 1 the projectile
        // button.
        scene["objects"][1]["children"][0]["active"] = c.slamInScene;
        scene["objects"][1]["children"][1]["active"] = c.projectileInScene;
        Powers p(scene);
        if (c.mission) p.tw.prefs().write("CurrentLevel", *c.mission);
        p.load();
        EXPECT_EQ(p.shown("Canvas/Slam"), c.slam);
        EXPECT_EQ(p.shown("Canvas/Projectile"), c.projectile);
        EXPECT_EQ(p.handler().player.get(), &p.at("Heroes/Hero0")) << "no character stored: character 0";
        EXPECT_EQ(p.handler().anim.get(), &p.animator());
        EXPECT_EQ(p.handler().tornadoo_template.get(), &p.at("Tornado0"));
    }
}

TEST(Powers, TheSlamAnimatesAtOnceAndStrikesHalfASecondLater) {
    Powers p;
    // An even mission, so that the slam button is shown and can be clicked.
    p.tw.prefs().write("CurrentLevel", 2);
    p.load();
    ASSERT_TRUE(p.tw.click("Canvas/Slam"));
    EXPECT_EQ(p.animator().currentStateName(), "SpecialAttackPower");
    EXPECT_FALSE(p.shown("Canvas/Slam"));
    EXPECT_FALSE(p.shown("Canvas/Projectile")) << "the other charge is untouched";

    // framesIn(0.5) is 30: after 29 frames neither sound nor copy may exist, and the 30th brings
    // them all.
    p.tw.frames(framesIn(0.5) - 1);
    EXPECT_EQ(p.get<engine::AudioSource>("SlamSound").playCount(), 0);
    EXPECT_TRUE(p.copies("fx_effect").empty());
    EXPECT_TRUE(p.copies("fx_crack").empty());

    p.tw.frame();
    EXPECT_EQ(p.get<engine::AudioSource>("SlamSound").playCount(), 1);
    const auto effects = p.copies("fx_effect");
    const auto cracks = p.copies("fx_crack");
    ASSERT_EQ(effects.size(), 1u);
    ASSERT_EQ(cracks.size(), 1u);
    const glm::quat flat = engine::quatFromEuler({90, 0, 0});
    // The effect appears at the marker, the crack at the hero's own position raised by 0.02. Both
    // lie flat, turned 90 degrees about x.
    expectNear(effects[0]->transform().position(), p.at("Heroes/Hero0/Slam").transform().position());
    expectSameRotation(effects[0]->transform().rotation(), flat);
    expectNear(cracks[0]->transform().position(), p.at("Heroes/Hero0").transform().position() + glm::vec3(0, 0.02f, 0));
    expectSameRotation(cracks[0]->transform().rotation(), flat);
    EXPECT_FALSE(p.shown("Canvas/Slam")) << "nothing here gives the charge back";

    // The crack's second starts at its spawn: still there after 59 frames, gone on the 60th.
    p.tw.frames(framesIn(1.0) - 1);
    EXPECT_EQ(p.copies("fx_crack").size(), 1u);
    p.tw.frame();
    EXPECT_TRUE(p.copies("fx_crack").empty()) << "the crack lives 1 s";
    // 60 frames have passed since the spawn, so 119 more and one make 180, the effect's 3 s.
    p.tw.frames(framesIn(2.0) - 1);
    EXPECT_EQ(p.copies("fx_effect").size(), 1u);
    p.tw.frame();
    EXPECT_TRUE(p.copies("fx_effect").empty()) << "the effect lives 3 s";
}

TEST(Powers, TheProjectileResetsItsMarkersAndLeavesFromTheMovedMarker) {
    Powers p;
    p.load();
    // No mission is stored, which counts as 1, so the projectile charge is there from the start.
    ASSERT_TRUE(p.shown("Canvas/Projectile"));
    engine::GameObject& muzzle = p.at("Heroes/Hero0/Jagah/Muzzle");
    engine::GameObject& jagah = p.at("Heroes/Hero0/Jagah");

    p.handler().Power2();
    EXPECT_FALSE(p.shown("Canvas/Projectile")) << "hidden in the same call";
    EXPECT_EQ(p.animator().currentStateName(), "KB_Projectile_3");
    // framesIn(0.3) is 18, so the 17 frames here end one short of the throw.
    p.tw.frames(framesIn(0.3) - 1);
    EXPECT_TRUE(p.copies("fx_ball").empty());
    EXPECT_EQ(p.get<engine::AudioSource>("BallSound").playCount(), 0);
    // The marker still has its place from the scene: the reset belongs to the throw, not to the
    // press.
    expectNear(muzzle.transform().localPosition(), {0.5f, 0, 0.5f});

    p.tw.frame();
    EXPECT_EQ(p.get<engine::AudioSource>("BallSound").playCount(), 1);
    // These are the handler's Projectile_position and Projectile_Rotation from the scene, applied
    // as local values below Jagah, whose own turn of 45 degrees is set to none.
    expectNear(muzzle.transform().localPosition(), {0, 0.5f, 2});
    expectSameRotation(muzzle.transform().localRotation(), engine::quatFromEuler({0, 90, 0}));
    expectSameRotation(jagah.transform().localRotation(), glm::quat(1, 0, 0, 0));
    const auto balls = p.copies("fx_ball");
    ASSERT_EQ(balls.size(), 1u);
    // Hero at (10, 0, 0) unturned, Jagah 1 up and now straight: the marker's new place.
    expectNear(balls[0]->transform().position(), {10, 1.5f, 2});
    // The marker is turned 90 degrees by now, but the copy takes over only its place and starts
    // unturned.
    expectSameRotation(balls[0]->transform().rotation(), glm::quat(1, 0, 0, 0));

    p.tw.frames(framesIn(3.0) - 1);
    EXPECT_EQ(p.copies("fx_ball").size(), 1u);
    p.tw.frame();
    EXPECT_TRUE(p.copies("fx_ball").empty()) << "the projectile lives 3 s";
}

// Counts how often its object is switched on.
class EnableCounter : public engine::Component {
public:
    int enables = 0;

protected:
    void onEnable() override { ++enables; }
};

TEST(Powers, TheTornadoEmptiesTheGaugeCostsTheSlamAndBringsItsButtonBack) {
    Powers p;
    p.tw.prefs().write("CurrentLevel", 2);
    p.load();
    ASSERT_TRUE(p.shown("Canvas/Slam"));
    auto& counter = p.at("Canvas/Tornado").addComponent<EnableCounter>();
    // The button's object is active, so adding the counter enables it at once and the count starts
    // at 1. Switching the object off and on adds one more, which shown() could not reveal, since
    // it reads the same before and after.
    ASSERT_EQ(counter.enables, 1);

    ASSERT_TRUE(p.tw.click("Canvas/Tornado"));
    EXPECT_EQ(p.gauge().fillAmount, 0.0f);
    EXPECT_FALSE(p.clickable());
    EXPECT_EQ(counter.enables, 2) << "switched off and on in the one call";
    EXPECT_TRUE(p.shown("Canvas/Tornado"));
    EXPECT_EQ(p.animator().currentStateName(), "Attack25");
    // An even mission had given the slam charge, and using the tornado takes it away.
    EXPECT_FALSE(p.shown("Canvas/Slam"));
    EXPECT_FALSE(p.shown("Canvas/Projectile")) << "the projectile charge is untouched";

    p.tw.frames(framesIn(0.3) - 1);
    EXPECT_TRUE(p.copies("fx_tornado0").empty());
    p.tw.frame();
    const auto tornadoes = p.copies("fx_tornado0");
    ASSERT_EQ(tornadoes.size(), 1u);
    expectNear(tornadoes[0]->transform().position(), p.at("Heroes/Hero0/TornadoSpot").transform().position());
    expectSameRotation(tornadoes[0]->transform().rotation(), glm::quat(1, 0, 0, 0));

    // Hidden meanwhile (a pause would do so): the routine shows it at 6.3 s.
    p.at("Canvas/Tornado").setActive(false);
    // Counted from the spawn at 0.3 s: 359 frames leave the button hidden and the 360th, at 6.3 s,
    // shows it.
    p.tw.frames(framesIn(6.0) - 1);
    EXPECT_FALSE(p.shown("Canvas/Tornado"));
    p.tw.frame();
    EXPECT_TRUE(p.shown("Canvas/Tornado"));
    EXPECT_EQ(p.copies("fx_tornado0").size(), 1u);
    // 360 frames of the tornado's life are over; 29 and one more make 390, which is 6.5 s.
    p.tw.frames(framesIn(0.5) - 1);
    EXPECT_EQ(p.copies("fx_tornado0").size(), 1u);
    p.tw.frame();
    EXPECT_TRUE(p.copies("fx_tornado0").empty()) << "the tornado lives 6.5 s";
}

TEST(Powers, TheTornadoButtonIsClickableOnlyOnceTheGaugeIsFull) {
    for (const auto& [fill, clickable] : {std::pair{0.99f, false}, {1.0f, true}, {0.0f, false}}) {
        SCOPED_TRACE(fill);
        Powers p;
        p.load();
        // The button follows the gauge in the handler's next update, hence the single frame before
        // the check. At 0.99 it stays locked, so nearly full is not enough.
        p.gauge().setFillAmount(fill);
        p.tw.frame();
        EXPECT_EQ(p.clickable(), clickable);
    }
}

TEST(Powers, TheHeroIsHeldAtOrBelow65) {
    // 65 itself is allowed and 80 is brought down to it. The odd x and z values show that only the
    // height is changed.
    for (const auto& [y, held] : {std::pair{64.9f, 64.9f}, {65.0f, 65.0f}, {80.0f, 65.0f}}) {
        SCOPED_TRACE(y);
        Powers p;
        p.load();
        engine::GameObject& hero = p.at("Heroes/Hero0");
        hero.transform().setPosition({3, y, -4});
        p.tw.frame();
        expectNear(hero.transform().position(), {3, held, -4});
    }
}

TEST(Powers, MarkersOfAHeroSwitchedOnLaterAreFoundByTagAndUsed) {
    Json scene = powersScene();
    // Hero1 is inactive already, so now no marker is active and the search by tag finds nothing,
    // although character 1 is the selected one.
    scene["objects"][0]["children"][0]["active"] = false;
    Powers p(scene);
    p.tw.prefs().write("CurrentItemInPlay", 1);
    p.load();
    p.tw.frames(3);
    EXPECT_FALSE(p.handler().particle_Obj_1);
    EXPECT_FALSE(p.handler().tornadoo_location);

    p.at("Heroes/Hero1").setActive(true);
    // One frame is enough: the handler goes on looking for markers it lacks.
    p.tw.frame();
    EXPECT_EQ(p.handler().particle_Obj_1.get(), &p.at("Heroes/Hero1/Slam"));
    EXPECT_EQ(p.handler().particle_Obj_2.get(), &p.at("Heroes/Hero1/Jagah/Muzzle"));
    EXPECT_EQ(p.handler().tornadoo_location.get(), &p.at("Heroes/Hero1/TornadoSpot"));
    EXPECT_EQ(p.handler().Jagah.get(), &p.at("Heroes/Hero1/Jagah"));

    ASSERT_TRUE(p.tw.click("Canvas/Tornado"));
    EXPECT_EQ(p.animator("Heroes/Hero1").currentStateName(), "Attack25") << "character 1 plays";
    p.tw.frames(framesIn(0.3));
    // Hero0's template must stay unused, as the template is chosen by the character just like the
    // hero is.
    EXPECT_TRUE(p.copies("fx_tornado0").empty());
    const auto tornadoes = p.copies("fx_tornado1");
    ASSERT_EQ(tornadoes.size(), 1u) << "character 1's tornado";
    expectNear(tornadoes[0]->transform().position(), p.at("Heroes/Hero1/TornadoSpot").transform().position());
}

TEST(Powers, AMarkerStillMissingSkipsOnlyItsSpawnWithOneWarning) {
    struct Case {
        // A JSON path into powersScene(): object 0 holds the heroes, its child 0 is Hero0, and the
        // rest leads to Slam, Jagah's Muzzle or TornadoSpot.
        const char* markerTag;  // of Hero0's marker, taken away in the scene
        void (Power_Handler::*power)();
        double wait;
        const char* skipped;
        // Only the slam spawns a second copy. Its crack is placed by the hero and not by the
        // marker, so it must still appear.
        const char* stillSpawned;  // or nullptr
    };
    const Case cases[] = {
        {"/objects/0/children/0/children/0/tag", &Power_Handler::Power1, 0.5, "fx_effect", "fx_crack"},
        {"/objects/0/children/0/children/1/children/0/tag", &Power_Handler::Power2, 0.3, "fx_ball", nullptr},
        {"/objects/0/children/0/children/2/tag", &Power_Handler::Power3_tornadoo, 0.3, "fx_tornado0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markerTag);
        Json scene = powersScene();
        // The object stays where it is and only loses its tag, which is all the search goes by.
        scene[Json::json_pointer(c.markerTag)] = "Untagged";
        Powers p(scene);
        p.load();
        (p.handler().*c.power)();
        p.tw.frames(framesIn(c.wait));
        EXPECT_TRUE(p.copies(c.skipped).empty());
        if (c.stillSpawned) {
            EXPECT_EQ(p.copies(c.stillSpawned).size(), 1u);
        }
        // Ten more frames, in which a warning repeated on each update would push the count above
        // 1.
        p.tw.frames(10);
        EXPECT_EQ(p.tw.log().count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(p.tw.log().count(engine::LogLevel::Error), 0);
    }
}

TEST(Powers, ACharacterBeyondTheListsFallsBackToCharacterZero) {
    Powers p;
    // 5 is past the end of both two-entry lists. Each list falls back and warns by itself, so one
    // warning is expected for each, even after several frames.
    p.tw.prefs().write("CurrentItemInPlay", 5);
    p.load();
    p.tw.frames(5);
    EXPECT_EQ(p.handler().player.get(), &p.at("Heroes/Hero0"));
    EXPECT_EQ(p.handler().tornadoo_template.get(), &p.at("Tornado0"));
    EXPECT_EQ(p.warnings("transformer"), 1);
    EXPECT_EQ(p.warnings("tornado_templates"), 1);
}

// A marker and two pushed copies of mass 2, one per mover.
Json moversScene(bool markerOn) {
    // Gravity is off, so all velocity comes from the push. The marker's turn of 90 degrees makes
    // its forward +X, which differs from the copies' own +Z at the start and shows whose forward
    // is used.
    Json scene = Json::parse(R"({"objects": [
      {"name": "Marker", "tag": "paticle_location", "rotation": [0, 90, 0]},
      {"name": "Ball", "position": [0, 5, 0],
       "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "move_ball"}]},
      {"name": "Tornado", "position": [0, -5, 0],
       "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "move_tornado"}]}]})");
    scene["objects"][0]["active"] = markerOn;
    return scene;
}

TEST(Movers, TurnTheCopyLikeTheMarkerAndPushItAlongTheMarkersForward) {
    HeroScene m(moversScene(false));
    m.load();
    auto& ball = m.get<engine::Rigidbody>("Ball");
    auto& tornado = m.get<engine::Rigidbody>("Tornado");
    // The inactive marker is not found by its tag, so the movers have no direction and leave the
    // copies at rest.
    m.tw.frames(10);
    EXPECT_EQ(glm::length(ball.velocity()), 0.0f) << "no marker yet: no push";

    engine::GameObject& marker = m.at("Marker");
    marker.setActive(true);
    m.tw.advance(1.0);
    for (engine::Rigidbody* body : {&ball, &tornado})
        expectSameRotation(body->transform().rotation(), marker.transform().rotation());
    const glm::vec3 vb = ball.velocity();
    const glm::vec3 vt = tornado.velocity();
    EXPECT_GT(vb.x, 1.0f) << "pushed along the marker's forward (+X)";
    EXPECT_NEAR(vb.z, 0.0f, 1e-3f);
    EXPECT_NEAR(vb.y, 0.0f, 1e-3f);
    EXPECT_GT(vt.x, 0.0f);
    // Both bodies have mass 2 and were pushed for the same time, so the ratio of their speeds is
    // the ratio of the forces, allowed to be off by one percent.
    EXPECT_NEAR(vb.x / vt.x, 25.0f, 0.01f * 25.0f) << "25 against 1";

    // The marker turns (the hero turned): the copies turn and are pushed the new way.
    marker.transform().setEulerAngles({0, 0, 0});
    m.tw.advance(0.5);
    expectSameRotation(ball.transform().rotation(), glm::quat(1, 0, 0, 0));
    // The speed gained along +X stays in the body, so the earlier velocity is taken off to see
    // only what the last half second added.
    const glm::vec3 gained = ball.velocity() - vb;
    EXPECT_GT(gained.z, 1.0f);
    // A dot product of 0.99 allows about 8 degrees off the new forward.
    EXPECT_GT(glm::dot(glm::normalize(gained), glm::vec3(0, 0, 1)), 0.99f) << "now along +Z";
}

}  // namespace
