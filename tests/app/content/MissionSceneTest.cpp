/*
 * Plays whole mission scenes through MissionWorld and checks what the player would find: the
 * chosen hero, level, buttons, enemies, clock and saved scores. A test opens a mission with a
 * character, clicks Continue to leave the instructions, then advances play time and reads scene
 * objects back by path. Mission state such as the clock and the victory flag is held in static
 * members, while coins and progress are read from the world's prefs. Time has to be advanced
 * between an action and the check of its effect, since most effects take some frames or seconds to
 * arrive. Duel and Finger package the set-ups that the combat and flight tests repeat.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "MissionWorld.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hero/CarCamera.h"
#include "hero/FlyingController.h"
#include "hero/HeroCamera.h"
#include "hero/Power_Handler.h"
#include "hero/transform_control.h"
#include "kits/vehicle/VehicleController.h"
#include "mission/Increase_Health.h"
#include "mission/bottle_1.h"
#include "mission/bottle_2.h"
#include "mission/door_check.h"
#include "mission/key_check.h"
#include "mission/map_get.h"
#include "mission/police_active.h"

namespace {

using content_test::MissionWorld;
using mission::EnemyCharacter;

// Bounds the per-character lists (Players, Profile_Pic, tornado_templates, car_List), whose sizes
// are asserted against it before they are indexed.
constexpr int kCharacters = 4;
// Missions are numbered from 1 while the controller's level list counts from 0, so mission n sits
// at level[n - 1].
constexpr int kMissions = 20;
// Clicking this leaves the instructions: it brings up the hero's controls and sets the mission
// clock running, so a test that plays has to do it first.
constexpr const char* kContinue = "MenuCanvas/Instructions/Panel/Continue";

std::string levelPath(int mission) { return "Levels/Level" + std::to_string(mission); }

// Every EnemyCharacter below an object, switched on or not.
std::vector<EnemyCharacter*> enemiesUnder(engine::GameObject& root) {
    return root.getComponentsInChildren<EnemyCharacter>(true);
}

// Lists the owners of T, switched-off ones included; an object carrying two T's would appear
// twice. The list is a snapshot of raw pointers, which is why the tests call this again after play
// instead of keeping an earlier result.
template <class T>
std::vector<engine::GameObject*> objectsWith(engine::GameObject& root) {
    std::vector<engine::GameObject*> found;
    for (T* c : root.getComponentsInChildren<T>(true)) found.push_back(&c->gameObject());
    return found;
}

// Leaves height out, so a hero settling or a car bouncing does not count as movement: (0, 0, 0) to
// (3, 10, 4) gives 5.
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Two empty fixtures, because a parameter range belongs to a suite: this one gets missions 1 to 5,
// which it opens with all four heroes, and the next gets all twenty with one hero apiece.
class EachMission : public ::testing::TestWithParam<int> {};
class EveryMission : public ::testing::TestWithParam<int> {};

TEST_P(EachMission, OpensWithTheChosenHeroAndLevelAndRunsCleanlyForEveryHero) {
    const int mission = GetParam();
    MissionWorld w;
    // One world is reopened for all four characters, so the later rounds also check that opening a
    // mission resets what the round before left, such as the running clock and the hidden
    // instructions.
    for (int character = 0; character < kCharacters; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        ASSERT_TRUE(w.open(mission, character)) << w.problems();
        EXPECT_EQ(w.problems(), "") << "loading the scene";

        level::vGameController& c = w.controller();
        // The sizes are fatal checks because the loops below index these lists directly; a short
        // list would otherwise be read past its end.
        ASSERT_EQ(c.Players.size(), static_cast<std::size_t>(kCharacters));
        ASSERT_EQ(c.Profile_Pic.size(), static_cast<std::size_t>(kCharacters));
        ASSERT_EQ(c.level.size(), static_cast<std::size_t>(kMissions));
        for (int k = 0; k < kCharacters; ++k) {
            ASSERT_TRUE(c.Players[k] && c.Profile_Pic[k]);
            EXPECT_EQ(c.Players[k]->activeInHierarchy(), k == character) << "hero " << k;
            EXPECT_EQ(c.Profile_Pic[k]->activeInHierarchy(), k == character) << "portrait " << k;
        }
        for (int n = 1; n <= kMissions; ++n) {
            ASSERT_TRUE(c.level[n - 1]) << "level " << n;
            EXPECT_EQ(c.level[n - 1]->activeInHierarchy(), n == mission) << "level " << n;
        }
        // Gathered in an array so that a failure names the reference by its place, counted from 0:
        // "object reference 6" is car_btn and 22 is player22.
        const engine::Ref<engine::GameObject> objects[] = {
            c.canvas_failed, c.canvas_MC, c.canvas_Pause, c.Instruction_Pannel, c.mobile_control, c.pause_bttn,
            c.car_btn, c.hero_btn, c.Race, c.Brake, c.Leftt, c.Rightt, c.NOS, c.car_canvas, c.car_camera,
            c.particles, c.minmap_O, c.background_sound, c.MissionCompleted, c.MissionFailed, c.spawnPoint,
            c.playerTemplate, c.player22, c.currentPlayer};
        for (std::size_t i = 0; i < std::size(objects); ++i) EXPECT_TRUE(objects[i]) << "object reference " << i;
        EXPECT_TRUE(c.Score && c.Score_Gain && c.Score_failed && c.Timer && c.Health_Bar && c.Vol && c.win_sound &&
                    c.fail_sound && c.anim && c.currentController);
        // Compares addresses, so an identical-looking copy of the hero would fail: these must be
        // the very object in the Players list.
        EXPECT_EQ(c.player22.get(), c.Players[character].get());
        EXPECT_EQ(c.currentPlayer.get(), c.Players[character].get());

        // The other components that pick their objects by character.
        engine::GameObject& hero = *c.Players[character];
        auto& powers = *w.object("GameController")->getComponent<hero::Power_Handler>();
        auto& transform = *w.object("GameController")->getComponent<hero::transform_control>();
        EXPECT_EQ(powers.player.get(), &hero);
        ASSERT_EQ(powers.tornado_templates.size(), static_cast<std::size_t>(kCharacters));
        EXPECT_EQ(powers.tornadoo_template.get(), powers.tornado_templates[character].get());
        EXPECT_TRUE(powers.particle_Template_1 && powers.particle_Template_2 && powers.cracks_collider &&
                    powers.sound_power_1 && powers.sound_power_2 && powers.tornado_btn);
        EXPECT_EQ(transform.hero.get(), &hero);
        ASSERT_EQ(transform.car_List.size(), static_cast<std::size_t>(kCharacters));
        EXPECT_EQ(transform.car.get(), transform.car_List[character].get());
        EXPECT_NE(transform.car->getComponent<kits::VehicleController>(), nullptr);
        const auto* camera = w.object("CameraRig")->getComponent<hero::HeroCamera>();
        EXPECT_EQ(camera->target.get(), &hero);
        const glm::vec3 facing = w.object(levelPath(mission) + "/Start")->transform().forward();
        // atan2(x, z) makes +z 0 degrees and +x 90, the convention the camera's yaw is compared
        // in. The remainder brings the difference into -180 to 180, so a yaw of 359.8 against a
        // facing of 0 counts as -0.2 and passes, where a plain subtraction would fail.
        EXPECT_NEAR(std::remainder(camera->yaw() - glm::degrees(std::atan2(facing.x, facing.z)), 360.0f), 0.0f, 0.5f)
            << "the camera looks the way the mission starts the hero";
        // Odd missions start with the projectile charge, even ones with the slam.
        EXPECT_EQ(w.object("Canvas/HeroControls/Powers/Power2")->activeSelf(), mission % 2 == 1);
        EXPECT_EQ(w.object("Canvas/HeroControls/Powers/Power1")->activeSelf(), mission % 2 == 0);

        // Waiting on the instructions: placed at the mission's start, controls held back.
        const glm::vec3 start = w.object(levelPath(mission) + "/Start")->transform().position();
        EXPECT_LT(flatDistance(hero.transform().position(), start), 0.01f);
        EXPECT_TRUE(w.shown("MenuCanvas/Instructions"));
        EXPECT_FALSE(w.shown("Canvas/HeroControls"));
        EXPECT_FALSE(level::vGameController::time_run);

        ASSERT_TRUE(w.click(kContinue));
        EXPECT_FALSE(w.shown("MenuCanvas/Instructions"));
        EXPECT_TRUE(w.shown("Canvas/HeroControls"));
        EXPECT_TRUE(w.shown("Canvas/PauseButton"));
        EXPECT_TRUE(level::vGameController::time_run);
        // Read after Continue and just before the advance, so the difference checked below is
        // exactly the three seconds played. The clock is static and counts down.
        const float limit = level::level_setting::missiontime;
        w.advance(3.0);
        EXPECT_EQ(w.problems(), "") << "three seconds of play";
        EXPECT_NEAR(level::level_setting::missiontime, limit - 3.0f, 0.05f);
        // The label holds the time as it stood one frame before the counter's present value, so
        // one frame is added back before formatting. Without it the two texts would differ
        // whenever that last frame crossed a displayed step.
        EXPECT_EQ(c.Timer->text, level::vGameController::formatRemainingTime(level::level_setting::missiontime +
                                                                             static_cast<float>(MissionWorld::kFrame)));
        EXPECT_LT(flatDistance(hero.transform().position(), start), 3.0f) << "the hero stands where it started";
        EXPECT_FALSE(c.failed);
        EXPECT_GT(c.currentController->currentHealth, 0.0f);
    }
}

// What a player does, in short: walk over every pickup and zone of the
// mission, then bring every enemy down. The mission must be won with time
// to spare, whatever its groups, key and watchers.
TEST_P(EveryMission, IsWonByWalkingOverItsPickupsAndDefeatingEveryEnemy) {
    const int mission = GetParam();
    // Spreads the heroes over the missions: mission 1 takes character 2, mission 2 takes 3,
    // mission 3 takes 0 and mission 4 takes 1, so over twenty missions each hero plays five.
    const int character = (mission + 1) % kCharacters;
    MissionWorld w;
    ASSERT_TRUE(w.open(mission, character)) << w.problems();
    ASSERT_TRUE(w.click(kContinue));
    // This variable shares its name with the level namespace. A name in front of :: is looked up
    // among namespaces and types, not variables, so level::level_setting below still means the
    // namespace.
    engine::GameObject& level = *w.object(levelPath(mission));
    engine::GameObject& hero = *w.controller().Players[character];
    const auto* setting = level.getComponent<level::level_setting>();
    ASSERT_NE(setting, nullptr);
    // Taken before any play and with switched-off objects included, so groups that a map, a
    // watcher or a story releases later are already counted. The pointers are used just for the
    // checks and the sum that follow, not once enemies start to fall.
    const std::vector<EnemyCharacter*> enemies = enemiesUnder(level);
    ASSERT_EQ(static_cast<int>(enemies.size()), setting->enemies)
        << "a level asks for exactly the enemies it holds, so that the count is met exactly";
    int coins = 0;
    // The total worth of the level's enemies, added up while they are all still there; the saved
    // Score must equal it after the victory.
    for (const EnemyCharacter* e : enemies) coins += e->score;
    if (level::vGameController::missionNeedsKey(mission)) {
        EXPECT_EQ(objectsWith<mission::key_check>(level).size(), 1u);
    }

    std::vector<glm::vec3> visits;
    // The instantiations of objectsWith share one function type whatever T is, so their addresses
    // can stand in one list and be called in turn. A new kind of pickup or zone is covered by
    // adding its line here.
    for (auto* found : {&objectsWith<mission::key_check>, &objectsWith<mission::map_get>,
                        &objectsWith<mission::police_active>, &objectsWith<mission::bottle_1>,
                        &objectsWith<mission::bottle_2>, &objectsWith<mission::Increase_Health>})
        for (engine::GameObject* o : (*found)(level)) visits.push_back(o->transform().position());
    for (const glm::vec3& at : visits) {
        // Sets the hero down half a unit above the spot, then gives the scene half a second to
        // notice the contact before the next jump.
        hero.transform().setPosition(at + glm::vec3(0, 0.5f, 0));
        w.advance(0.5);
    }
    EXPECT_TRUE(objectsWith<mission::key_check>(level).empty()) << "the key is taken";
    EXPECT_TRUE(objectsWith<mission::map_get>(level).empty()) << "the map is taken";
    // Not all levels have this group or the police squad, so the check applies where findChild
    // returns one.
    if (auto* group = level.findChild("Reinforcements")) {
        EXPECT_TRUE(group->activeSelf()) << "the map released them";
    }
    if (auto* squad = level.findChild("PoliceSquad")) {
        EXPECT_TRUE(squad->activeSelf()) << "the police were called";
    }

    // Down the enemies that are out one by one, as a fight does, until the
    // victory starts (a watched enemy releases its backup 5 s after it falls;
    // a story brings its group in once continued).
    double waited = 0.0;
    // Forty seconds of play is the limit, at 0.25 s a pass, so at most 160 passes advance time.
    // One enemy falls per pass: ten that are already out take 2.5 s, which leaves ample room for
    // the groups that arrive with a delay.
    while (!level::vGameController::Mission && waited < 40.0) {
        // The story panel has to be dismissed before its group arrives. The click uses no play
        // time, so the loop goes straight back to its test.
        if (w.shown("MenuCanvas/StoryPanel")) {
            ASSERT_TRUE(w.click("MenuCanvas/StoryPanel/Panel/Continue"));
            continue;
        }
        // Asked again on every pass and without the flag for switched-off objects, so released
        // groups join as soon as they are out and the ones still held back are left alone.
        for (EnemyCharacter* e : level.getComponentsInChildren<EnemyCharacter>()) {
            // A beaten enemy can still be in the scene for a while; without this skip the same one
            // would be struck again and the rest would stay standing.
            if (e->currentHealth <= 0.0f) continue;
            // One more than full health, so a single blow is enough whatever the enemy's remaining
            // health: 101 against a maximum of 100.
            e->takeDamage(e->maxHealth + 1.0f);
            break;
        }
        w.advance(0.25);
        waited += 0.25;
    }
    ASSERT_TRUE(level::vGameController::Mission) << "kill " << level::vGameController::kill << " of " << setting->enemies;
    EXPECT_GT(level::level_setting::missiontime, 60.0f) << "won with a minute to spare";
    EXPECT_FALSE(w.controller().failed);
    // The flag marks the start of the victory; the panel, the saved score and the finishing poses
    // are checked after these seconds, which let the sequence play out.
    w.advance(7.0);
    EXPECT_TRUE(w.shown("MenuCanvas/Victory"));
    // Two different rewards: the panel shows a flat 100 per enemy, so 7 enemies read "700", while
    // the saved Score below is the sum of the enemies' own score values.
    EXPECT_EQ(w.controller().Score_Gain->text, std::to_string(100 * setting->enemies));
    EXPECT_EQ(w->prefs().read("Score", 0), coins);
    EXPECT_EQ(w->prefs().read("Level" + std::to_string(mission), 0), 1);
    if (auto* arrivals = level.findChild("StoryEnemies")) {
        EXPECT_TRUE(arrivals->activeSelf()) << "the story brought its group in";
    }
    if (auto* door = level.getComponentInChildren<mission::door_check>(true)) {
        EXPECT_TRUE(door->ok) << "the prison opened after four defeats";
        EXPECT_FALSE(door->Cage->activeSelf());
        EXPECT_EQ(door->prisoner->getComponent<engine::Animator>()->currentStateName(), "Victory11");
    }
    EXPECT_EQ(w.controller().anim->currentStateName(), "Victory11");
    EXPECT_EQ(w.problems(), "");
}

// Replaces gtest's numeric suffix, so mission 3 is reported as ".../Mission3" and can be picked by
// a filter. Test names may hold only letters, digits and underscores, so no spaces or dashes here.
const auto missionName = [](const auto& info) { return "Mission" + std::to_string(info.param); };
// Range leaves out its end: Range(1, 6) is missions 1 to 5, and kMissions + 1 is needed below to
// reach mission 20.
INSTANTIATE_TEST_SUITE_P(Missions, EachMission, ::testing::Range(1, 6), missionName);
INSTANTIATE_TEST_SUITE_P(Missions, EveryMission, ::testing::Range(1, kMissions + 1), missionName);

// The first enemy of mission 1, stood still in front of the hero.
struct Duel {
    MissionWorld w;
    engine::GameObject* hero = nullptr;
    EnemyCharacter* enemy = nullptr;

    // Opens mission 1, lets the hero settle, and only then measures the spot ahead of it;
    // measuring earlier would use a position that still changes. The checks are EXPECT because
    // gtest's ASSERT macros return from the function and cannot be used in a constructor.
    Duel(int character, float ahead) {
        EXPECT_TRUE(w.open(1, character)) << w.problems();
        EXPECT_TRUE(w.click(kContinue));
        hero = w.controller().Players[character].get();
        enemy = enemiesUnder(*w.object("Levels/Level1")).front();
        w.advance(0.5);  // settle on the ground
        const glm::vec3 at = hero->transform().position() + hero->transform().forward() * ahead;
        // Placed at height 0 whatever the hero's own height, using just the x and z of the point
        // ahead.
        enemy->transform().setPosition({at.x, 0.0f, at.z});
        // Keeps the enemy from wearing the hero down during the longer waits, such as the ten
        // seconds for the tornado gauge.
        enemy->attackDamage = 0.0f;
        // Runs one frame so the scene has taken in the new position before the test attacks.
        w.frame();
    }
    hero::FlyingController& controller() { return *hero->getComponent<hero::FlyingController>(); }
};

TEST(Heroes, EachTakesDownARaiderWithTwoBlows) {
    for (int character = 0; character < kCharacters; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        // A new world for each hero, so the enemy starts unhurt and nothing carries over from the
        // previous fight.
        Duel d(character, 7.0f);
        const float full = d.enemy->currentHealth;
        d.controller().lightAttack();
        d.w.advance(1.0);
        // Exact on purpose: a swing that registered on two frames would take 100 instead of 50 and
        // fail here, which a plain "less than full" would let through.
        EXPECT_FLOAT_EQ(d.enemy->currentHealth, full - 50.0f) << "a light blow lands once";
        d.controller().strongAttack();
        d.w.advance(1.2);
        EXPECT_LE(d.enemy->currentHealth, 0.0f) << "the kick lands too";
        EXPECT_TRUE(d.enemy->isDead);
        EXPECT_EQ(d.w.problems(), "");
    }
}

TEST(Heroes, TheirPowersReachEnemiesInFront) {
    for (int character = 0; character < kCharacters; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        {
            // Each power gets its own scope and Duel, so damage done by one cannot satisfy the
            // check of the next. Mission 1 is odd and starts with Power2 on, so this block can
            // click it at once.
            Duel d(character, 25.0f);
            ASSERT_TRUE(d.w.click("Canvas/HeroControls/Powers/Power2"));
            d.w.advance(1.5);
            EXPECT_LT(d.enemy->currentHealth, d.enemy->maxHealth) << "the bolt flies into it";
            EXPECT_FALSE(d.w.shown("Canvas/HeroControls/Powers/Power2")) << "the charge is spent";
        }
        {
            Duel d(character, 12.0f);
            // An odd mission starts with this button off, and a hidden button cannot be clicked,
            // so it is switched on by hand first.
            d.w.object("Canvas/HeroControls/Powers/Power1")->setActive(true);
            ASSERT_TRUE(d.w.click("Canvas/HeroControls/Powers/Power1"));
            d.w.advance(1.0);
            EXPECT_LT(d.enemy->currentHealth, d.enemy->maxHealth) << "the slam's crack reaches it";
        }
        {
            Duel d(character, 22.0f);
            const std::string storm = "Canvas/HeroControls/Powers/Tornado";
            // click reports whether the button took the press, so a refusal while the gauge fills
            // is the expected result here.
            EXPECT_FALSE(d.w.click(storm)) << "the gauge is still filling";
            d.w.advance(10.0);
            EXPECT_FLOAT_EQ(d.w.object(storm)->getComponent<engine::Image>()->fillAmount, 1.0f);
            // The enemy has had ten seconds to wander from its place, so it is put back 22 units
            // ahead before the tornado is sent.
            d.enemy->transform().setPosition(d.hero->transform().position() + d.hero->transform().forward() * 22.0f);
            ASSERT_TRUE(d.w.click(storm));
            // Checked before any further time is advanced: the gauge empties in the click itself,
            // not on a later frame.
            EXPECT_LT(d.w.object(storm)->getComponent<engine::Image>()->fillAmount, 0.01f);
            d.w.advance(3.0);
            EXPECT_LT(d.enemy->currentHealth, d.enemy->maxHealth) << "the tornado sweeps over it";
        }
    }
}

// A finger on an on-screen button, as a touch screen gives it.
class Finger {
public:
    // Presses at the centre of the button's rectangle and holds until the object goes out of
    // scope, so a block in a test is the length of the touch. The id tells one touch from another,
    // and the release must use the same id as the press.
    Finger(MissionWorld& w, std::string_view path, int id) : w_(w), id_(id) {
        at_ = w.object(path)->getComponent<engine::RectTransform>()->rect().center();
        engine::ensureEventSystem(w.world()).pointerDown(id_, at_);
    }
    // Lifts at the remembered point rather than looking the button up again, since a press can
    // hide it: the ground buttons disappear while Jump is taking effect.
    ~Finger() { engine::ensureEventSystem(w_.world()).pointerUp(id_, at_); }
    // A copy would send a second release for the same touch when it was destroyed.
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

private:
    // Held by reference, so the world has to outlive the finger; the tests ensure this by
    // declaring the finger in an inner block.
    MissionWorld& w_;
    int id_;
    glm::vec2 at_;
};

TEST(Heroes, JumpTakeOffWithTheFlyButtonsClimbToTheCeilingAndLand) {
    for (int character = 0; character < kCharacters; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        MissionWorld w;
        ASSERT_TRUE(w.open(3, character)) << w.problems();
        ASSERT_TRUE(w.click(kContinue));
        w.object(levelPath(3) + "/Enemies")->setActive(false);  // nobody to land on
        w.advance(0.5);
        engine::GameObject& hero = *w.controller().Players[character];
        auto& flyer = *hero.getComponent<hero::FlyingController>();
        // Reads the Image component's own enabled flag, because the fly buttons are hidden by
        // switching their image off rather than judged by whether the object is active.
        const auto image = [&](const char* path) { return w.object(path)->getComponent<engine::Image>()->enabled(); };
        EXPECT_FALSE(image("Canvas/HeroControls/FlyButtons/Fly")) << "on the ground the fly button is hidden";
        {
            // The touch lasts 0.3 s and ends at the closing brace, with the hero still in the air
            // for the checks that follow.
            Finger jump(w, "Canvas/HeroControls/GroundButtons/Jump", 1);
            w.advance(0.3);
        }
        EXPECT_FALSE(flyer.isGrounded);
        EXPECT_TRUE(image("Canvas/HeroControls/FlyButtons/Fly")) << "in the air it shows";
        EXPECT_FALSE(w.shown("Canvas/HeroControls/GroundButtons"));
        {
            Finger fly(w, "Canvas/HeroControls/FlyButtons/Fly", 2);
            w.advance(0.1);
        }
        ASSERT_TRUE(flyer.isFlying);
        EXPECT_TRUE(image("Canvas/HeroControls/FlyButtons/FlyUp"));
        w.advance(0.5);
        EXPECT_EQ(hero.getComponent<engine::Animator>()->currentStateName(), "Fly");
        {
            Finger up(w, "Canvas/HeroControls/FlyButtons/FlyUp", 3);
            // Held long enough to reach the ceiling, so the two height checks below bracket the
            // result between 60 and 65; the extra thousandth allows for float rounding.
            w.advance(8.0);
        }
        EXPECT_TRUE(flyer.isFlying);
        EXPECT_GT(hero.transform().position().y, 60.0f) << "climbed high over the city";
        EXPECT_LE(hero.transform().position().y, 65.0f + 1e-3f) << "held at the powers' ceiling";
        {
            // The same button that began the flight ends it, so this second press makes the hero
            // fall; the six seconds after it cover the drop from the ceiling.
            Finger fly(w, "Canvas/HeroControls/FlyButtons/Fly", 4);
            w.advance(0.1);
        }
        EXPECT_FALSE(flyer.isFlying);
        w.advance(6.0);
        EXPECT_TRUE(flyer.isGrounded) << "fell back to the ground";
        EXPECT_LT(hero.transform().position().y, 1.0f);
        EXPECT_TRUE(w.shown("Canvas/HeroControls/GroundButtons"));
        EXPECT_GT(flyer.currentHealth, 0.0f);
        EXPECT_EQ(w.problems(), "");
    }
}

TEST(Heroes, TurnIntoTheirOwnCarAndDriveItAndBack) {
    for (int character = 0; character < kCharacters; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        MissionWorld w;
        ASSERT_TRUE(w.open(2, character)) << w.problems();
        ASSERT_TRUE(w.click(kContinue));
        w.advance(0.5);
        ASSERT_TRUE(w.click("Canvas/CarButton"));
        // Lets the change of form finish before the car, its canvas and its camera are examined.
        w.advance(1.2);
        auto& transform = *w.object("GameController")->getComponent<hero::transform_control>();
        engine::GameObject& car = *transform.car;
        EXPECT_TRUE(car.activeInHierarchy());
        EXPECT_TRUE(w.shown("CarCanvas"));
        EXPECT_FALSE(w.shown("CameraRig"));
        engine::GameObject* chase = w.object("CarCamera");
        ASSERT_NE(chase, nullptr);
        EXPECT_TRUE(chase->activeInHierarchy()) << "the chase camera is on";
        EXPECT_EQ(chase->getComponent<hero::CarCamera>()->target.get(), &car) << "and follows this character's car";
        // Taken before the throttle is touched; the idle second that follows gives the car time to
        // settle on its wheels before it has to pull away.
        const glm::vec3 parked = car.transform().position();
        w.advance(1.0);
        // The throttle is a screen button: held as the input system's "Race".
        engine::ensureInput(w.world()).setButton(engine::InputDevice::Screen, "Race", true);
        w.advance(2.0);
        engine::ensureInput(w.world()).setButton(engine::InputDevice::Screen, "Race", false);
        EXPECT_GT(flatDistance(car.transform().position(), parked), 5.0f) << "it drives";
        EXPECT_LT(std::abs(car.transform().position().y - parked.y), 2.0f) << "on its wheels, on the road";
        ASSERT_TRUE(w.click("Canvas/HeroButton"));
        EXPECT_TRUE(transform.hero->activeInHierarchy());
        EXPECT_FALSE(car.activeInHierarchy());
        EXPECT_TRUE(w.shown("CameraRig"));
        EXPECT_EQ(w.problems(), "");
    }
}

}  // namespace

namespace {

std::string upper(std::string s) {
    // toupper is defined only for EOF and unsigned char values, so a plain char that is negative
    // has to be converted before the call.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// How a key is written on a button.
std::string keyLabel(const std::string& key) {
    // Two keys are written differently from their names; the rest are upper-cased, so "p" becomes
    // "P".
    if (key == "escape") return "ESC";
    if (key == "return") return "ENTER";
    return upper(key);
}

// Continue is not clicked here: the buttons are looked up by path and inspected, including those
// on panels that are still hidden.
TEST(Hud, EveryButtonOfPlayAnswersAKeyAndThePadAndNamesTheKey) {
    MissionWorld w;
    ASSERT_TRUE(w.open(2, 0)) << w.problems();
    for (const char* path : {"Canvas/CarButton", "Canvas/HeroButton", "Canvas/PauseButton",
                             "Canvas/HeroControls/Powers/Power1", "Canvas/HeroControls/Powers/Power2",
                             "Canvas/HeroControls/Powers/Tornado", kContinue, "MenuCanvas/PauseMenu/Panel/Resume",
                             "MenuCanvas/Victory/Panel/Next", "MenuCanvas/Failure/Panel/Retry"}) {
        SCOPED_TRACE(path);
        engine::GameObject* button = w.object(path);
        ASSERT_NE(button, nullptr);
        const auto* shortcut = button->getComponent<engine::ButtonShortcut>();
        ASSERT_NE(shortcut, nullptr);
        EXPECT_FALSE(shortcut->shortcut.key.empty());
        EXPECT_FALSE(shortcut->shortcut.joystickButton.empty());
        // The pause button's key stands under it.
        std::string shown = button->getComponent<engine::Text>()->text;
        // Joins the button's own text and its optional caption with a space, so the key may stand
        // in either place: "A" with a caption "B" is searched as "A B".
        if (const auto* caption = button->findChild("Key")) shown += " " + caption->getComponent<engine::Text>()->text;
        EXPECT_NE(shown.find(keyLabel(shortcut->shortcut.key)), std::string::npos) << shown;
    }
}

TEST(Hud, TheButtonsOfOneFormDoNotOverlapAndTheFlyLabelsGoWithTheirImages) {
    MissionWorld w;
    ASSERT_TRUE(w.open(2, 0)) << w.problems();
    // The power buttons may all be on; the map stays up in both forms.
    const std::vector<const char*> onFoot = {
        "Canvas/CarButton", "Canvas/PauseButton", "Canvas/Minimap", "Canvas/HeroControls/Powers/Power1",
        "Canvas/HeroControls/Powers/Power2", "Canvas/HeroControls/Powers/Tornado",
        "Canvas/HeroControls/GroundButtons/Attack", "Canvas/HeroControls/GroundButtons/StrongAttack",
        "Canvas/HeroControls/GroundButtons/Jump", "Canvas/HeroControls/GroundButtons/Roll",
        "Canvas/HeroControls/GroundButtons/Sprint"};
    const std::vector<const char*> inTheCar = {"Canvas/HeroButton", "Canvas/PauseButton", "Canvas/Minimap",
                                               "CarCanvas/Race",    "CarCanvas/Brake",    "CarCanvas/Leftt",
                                               "CarCanvas/Rightt",  "CarCanvas/NOS"};
    // 4:3, 16:9 and the phones' 20:9 and 21:9, whose canvas is lowest.
    for (const glm::vec2 screen : {glm::vec2(800, 600), glm::vec2(1920, 1080), glm::vec2(2400, 1080),
                                   glm::vec2(2560, 1080)}) {
        // The rectangles are read again after each change of size, as the layout depends on it.
        // Eleven entries on foot make 55 pairs and eight in the car make 28, so 83 pairs are
        // compared per screen.
        w.world().setScreenSize(screen);
        for (const auto& form : {onFoot, inTheCar})
            for (std::size_t i = 0; i < form.size(); ++i)
                for (std::size_t j = i + 1; j < form.size(); ++j) {
                    const engine::Rect a = w.object(form[i])->getComponent<engine::RectTransform>()->rect();
                    const engine::Rect b = w.object(form[j])->getComponent<engine::RectTransform>()->rect();
                    // Two rectangles are apart if one ends before the other begins along either
                    // axis. Touching edges pass: one ending at x = 100 and one starting at 100 do
                    // not overlap.
                    const bool apart =
                        a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                    EXPECT_TRUE(apart) << form[i] << " overlaps " << form[j] << " at " << screen.x << "x" << screen.y;
                }
    }
    for (const char* path : {"Canvas/HeroControls/FlyButtons/Fly", "Canvas/HeroControls/FlyButtons/FlyUp",
                             "Canvas/HeroControls/FlyButtons/FlyDown"}) {
        SCOPED_TRACE(path);
        engine::GameObject& button = *w.object(path);
        const auto* label = button.getComponent<engine::Text>();
        ASSERT_NE(label, nullptr) << "a label, not a bare square";
        EXPECT_FALSE(label->text.empty());
        // The label must follow its image's switch, otherwise a word would hang in the air where
        // the button is hidden.
        EXPECT_EQ(label->enabled(), button.getComponent<engine::Image>()->enabled()) << "on the ground";
    }
}

// The car and giant buttons share a place: a pause must bring back only the
// form's own one.
TEST(Hud, APauseBringsBackOnlyTheButtonOfTheFormTaken) {
    MissionWorld w;
    ASSERT_TRUE(w.open(2, 0)) << w.problems();
    ASSERT_TRUE(w.click(kContinue));
    w.advance(0.5);
    // An ASSERT in here returns from the lambda alone, so a failed click is recorded but the test
    // body carries on. The waits let the pause and the resume take effect before the next step.
    const auto pauseAndResume = [&] {
        ASSERT_TRUE(w.click("Canvas/PauseButton"));
        w.advance(0.5);
        ASSERT_TRUE(w.click("MenuCanvas/PauseMenu/Panel/Resume"));
        w.advance(0.5);
    };
    pauseAndResume();
    EXPECT_TRUE(w.object("Canvas/CarButton")->activeSelf()) << "on foot";
    EXPECT_FALSE(w.object("Canvas/HeroButton")->activeSelf());
    ASSERT_TRUE(w.click("Canvas/CarButton"));
    // The change into the car must be over before pausing, so that the second round tests the car
    // form and not a half-finished change.
    w.advance(1.5);
    pauseAndResume();
    EXPECT_TRUE(w.object("Canvas/HeroButton")->activeSelf()) << "in the car";
    EXPECT_FALSE(w.object("Canvas/CarButton")->activeSelf());
}

TEST(Hud, APowerButtonThatComesOnSaysWhatWasGainedForAFewSeconds) {
    MissionWorld w;
    // Mission 1 starts with the bolt; its slam comes with the bottle.
    ASSERT_TRUE(w.open(1, 0)) << w.problems();
    ASSERT_TRUE(w.click(kContinue));
    engine::GameObject& slam = *w.object("Canvas/HeroControls/Powers/Power1");
    ASSERT_FALSE(slam.activeInHierarchy());
    // Longer than the five seconds within which a banner is shown to fold away below, so nothing
    // from the start of play is mistaken for the slam's banner.
    w.advance(6.0);
    slam.setActive(true);  // as the bottle does
    w.frame();
    // Kept as a reference and read again after each wait, so the later checks see the same text
    // change over time.
    const auto& banner = *slam.findChild("Unlocked")->getComponent<engine::Text>();
    EXPECT_TRUE(banner.isActiveAndEnabled());
    EXPECT_NE(banner.text.find("SLAM"), std::string::npos);
    // The banner opens and folds by its font size, so the size tells readable (above 20) from gone
    // (below 1). The checks at about 3 and 5 seconds place the folding between those two moments.
    EXPECT_GT(banner.fontSize, 20.0f);
    w.advance(3.0);
    EXPECT_GT(banner.fontSize, 20.0f) << "still readable";
    w.advance(2.0);
    EXPECT_LT(banner.fontSize, 1.0f) << "folded away";
    EXPECT_LT(slam.findChild("Unlocked")->getComponent<engine::Image>()->fillAmount, 0.01f);

    // The controls coming back after the car bring nothing new.
    ASSERT_TRUE(w.click("Canvas/CarButton"));
    w.advance(1.5);
    ASSERT_TRUE(w.click("Canvas/HeroButton"));
    w.advance(0.5);
    ASSERT_TRUE(slam.activeInHierarchy());
    EXPECT_LT(banner.fontSize, 1.0f) << "no banner for a power already had";
}

// The instruction panel names this mission's goal; in play the display
// counts the defeats against it and the coins this run beside the balance.
TEST(Hud, TheGoalIsNamedAndEachDefeatCountsOnTheDisplay) {
    MissionWorld w;
    // Written before the mission is opened, so the balance is already there when the display takes
    // it up.
    w->prefs().write("Score", 1000);
    ASSERT_TRUE(w.open(8, 0)) << w.problems();
    const auto text = [&](std::string_view path) { return w.object(path)->getComponent<engine::Text>()->text; };
    // Read before Continue, while the clock still holds the full limit that the instruction panel
    // quotes.
    const float clock = level::level_setting::missiontime;
    const int minutes = static_cast<int>(clock) / 60;
    const int seconds = static_cast<int>(clock) % 60;
    // Builds minutes and two-digit seconds: a limit of 545 gives 9 and 5, written "9:05". Without
    // the padding it would read "9:5".
    const std::string within = std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    EXPECT_EQ(text("MenuCanvas/Instructions/Panel/Goal"),
              "Take the key on a roof (gold on the map) and defeat " +
                  std::to_string(level::level_setting::enemies_count) + " enemies within " + within + ".");
    ASSERT_TRUE(w.click(kContinue));
    const std::string goal = " / " + std::to_string(level::level_setting::enemies_count);
    EXPECT_EQ(text("Canvas/Defeats"), "0" + goal);
    EXPECT_EQ(text("Canvas/RunCoins"), "+0");
    EXPECT_EQ(text("Canvas/Coins"), "1000");

    mission::EnemyCharacter* first = nullptr;
    // The search may return enemies of switched-off levels and groups, so the first one active in
    // the hierarchy is taken: one of mission 8's own.
    for (mission::EnemyCharacter* e : w->findObjectsOfType<mission::EnemyCharacter>())
        if (e->gameObject().activeInHierarchy() && !first) first = e;
    ASSERT_NE(first, nullptr);
    // Sets the health directly instead of dealing damage, so the defeat has to be noticed from the
    // health alone during the next 0.2 s.
    first->currentHealth = 0.0f;
    w.advance(0.2);
    EXPECT_EQ(text("Canvas/Defeats"), "1" + goal);
    // The run's coins start from nothing and the balance from the saved 1000: an enemy worth 50
    // would show "+50" here and "1050" below.
    EXPECT_EQ(text("Canvas/RunCoins"), "+" + std::to_string(first->score));
    EXPECT_EQ(text("Canvas/Coins"), std::to_string(1000 + first->score));
}

}  // namespace
