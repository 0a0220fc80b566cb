#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "MissionWorld.h"
#include "app/InputScript.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "hero/FlyingController.h"
#include "hero/HeroCamera.h"
#include "kits/ai/AICharacter.h"
#include "hero/transform_control.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/vehicle/VehicleCamera.h"

namespace {

using content_test::MissionWorld;

// A script from plays/ replayed into the mission as `game --input` does,
// with a look at the world after every frame.
class Play {
public:
    Play(const char* script, int mission, int character) {
        std::string error;
        auto inputs = game::loadInputScript(std::string(PLAYS_DIR "/") + script, error);
        EXPECT_TRUE(inputs) << error;
        if (inputs) replay_ = &w->addSystem<game::InputReplay>(w.world(), std::move(*inputs));
        EXPECT_TRUE(w.open(mission, character)) << w.problems();
    }

    // Runs to the script's quit (or its last line).
    void run(const std::function<void(double now)>& each = {}) {
        while (replay_ && !replay_->finished() && !w->quitRequested()) {
            w.frame();
            if (each) each(w->time().unscaledTime);
        }
    }
    // Runs to the first frame at or past `seconds`.
    void runTo(double seconds, const std::function<void(double now)>& each = {}) {
        while (w->time().unscaledTime < seconds - engine::Time::epsilon) {
            w.frame();
            if (each) each(w->time().unscaledTime);
        }
    }
    engine::GameObject& hero() { return *w.controller().currentPlayer; }
    engine::GameObject& car() { return *w.object("GameController")->getComponent<hero::transform_control>()->car; }

    MissionWorld w;

private:
    game::InputReplay* replay_ = nullptr;
};

// The city's solid parts (buildings, containers, the ground) a sphere of
// this radius touches.
std::string cityTouched(engine::World& world, const glm::vec3& at, float radius) {
    std::string names;
    for (engine::Collider* c : engine::ensurePhysics(world).overlapSphere(at, radius, 1u))
        if (c->gameObject().path().rfind("City/", 0) == 0) names += c->gameObject().path() + " ";
    return names;
}

// How far a point is from the surface of an object's capsule (negative inside).
float fromCapsule(const engine::GameObject& body, const glm::vec3& p) {
    const auto* capsule = body.getComponent<engine::CapsuleCollider>();
    if (!capsule) return 1e9f;
    const engine::Transform& t = body.transform();
    const glm::vec3 axis = t.rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 centre = t.position() + t.rotation() * capsule->center;
    const float half = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
    const glm::vec3 a = centre - axis * half;
    const glm::vec3 ab = axis * (2.0f * half);
    const float s = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * s) - capsule->radius;
}

struct CameraCase {
    const char* script;
    int mission;
    const char* camera;   // the camera that is on by the end
    bool followsTheCar;   // or the hero
    std::vector<int> characters;
};

// Near the blocks, on foot, in the air and reversing the car, the camera on
// never has a building or the hero's body in its near sphere.
TEST(ScriptedPlay, TheCameraStaysOutOfBuildingsAndTheHero) {
    const CameraCase cases[] = {
        // Each hero's build puts its body at a different distance.
        {"run_back_and_turn.txt", 4, "CameraRig", false, {0, 1, 2, 3}},
        {"fly_climb.txt", 4, "CameraRig", false, {0, 3}},
        {"car_reverse.txt", 4, "CarCamera", true, {1}},
    };
    for (const CameraCase& c : cases)
        for (int character : c.characters) {
            SCOPED_TRACE(std::string(c.script) + ", character " + std::to_string(character));
            Play play(c.script, c.mission, character);
            int faults = 0;
            float free = 0.0f;  // from its subject, when first on
            float closest = 1e9f;
            play.run([&](double now) {
                engine::GameObject* camera = play.w.object(c.camera);
                engine::GameObject& subject = c.followsTheCar ? play.car() : play.hero();
                if (!camera || !camera->activeInHierarchy() || !subject.activeInHierarchy() || faults > 3) return;
                const glm::vec3 at = camera->transform().position();
                const float near = camera->getComponent<engine::Camera>()->nearClipPlane;
                const std::string touched = cityTouched(play.w.world(), at, near);
                const float clear = fromCapsule(play.hero(), at);
                EXPECT_EQ(touched, "") << "at " << now << " s";
                if (!c.followsTheCar) {
                    EXPECT_GT(clear, near) << "inside the hero at " << now << " s";
                }
                if (!touched.empty() || (!c.followsTheCar && clear <= near)) ++faults;
                const float away = glm::distance(subject.transform().position(), at);
                if (free == 0.0f) free = away;
                closest = std::min(closest, away);
            });
            EXPECT_LT(closest, 0.92f * free) << "a wall pulled the camera in";
            EXPECT_EQ(play.w.problems(), "");
        }
}

// The nearest enemy chasing or hitting the hero within the camera's fight range.
const kits::AICharacter* engagedNear(engine::World& world, const engine::GameObject& hero) {
    using State = kits::AICharacter::State;
    const kits::AICharacter* nearest = nullptr;
    float best = hero::HeroCamera::kFightRange;
    for (const kits::AICharacter* enemy : world.findObjectsOfType<kits::AICharacter>()) {
        if (enemy->isDead || enemy->currentHealth <= 0.0f || !enemy->gameObject().activeInHierarchy()) continue;
        if (enemy->state() != State::Chase && enemy->state() != State::Attack) continue;
        glm::vec3 apart = enemy->transform().position() - hero.transform().position();
        apart.y = 0.0f;
        if (glm::length(apart) < best) {
            best = glm::length(apart);
            nearest = enemy;
        }
    }
    return nearest;
}

// Where a point falls on the picture, -1..1 across and up; nothing behind the camera.
std::optional<glm::vec2> onPicture(const engine::Camera& camera, const glm::vec3& point) {
    const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    return glm::vec2(clip) / clip.w;
}

// In a melee, every frame: the nearest engaged enemy's centre is in the
// picture and no point of the sight line to it passes through the hero's
// silhouette (its capsule widened by the camera's margin for the shoulders).
TEST(ScriptedPlay, InAMeleeTheNearestEnemyStaysInThePictureAndClearOfTheHero) {
    for (int character : {0, 1, 2, 3}) {
        SCOPED_TRACE("character " + std::to_string(character));
        Play play("melee.txt", 1, character);
        int melee = 0;
        int faults = 0;
        play.run([&](double now) {
            engine::GameObject* rig = play.w.object("CameraRig");
            engine::GameObject& hero = play.hero();
            if (!rig || !rig->activeInHierarchy() || !hero.activeInHierarchy() || faults > 3) return;
            const kits::AICharacter* enemy = engagedNear(play.w.world(), hero);
            if (!enemy) return;
            ++melee;
            const glm::vec3 centre = hero::HeroCamera::centreOf(*enemy);
            const glm::vec3 eye = rig->transform().position();
            const auto at = onPicture(*rig->getComponent<engine::Camera>(), centre);
            const bool shown = at && std::abs(at->x) < 1.0f && std::abs(at->y) < 1.0f;
            const float margin = rig->getComponent<hero::HeroCamera>()->bodyMargin;
            float closest = 1e9f;
            for (int i = 0; i < 200; ++i) closest = std::min(closest, fromCapsule(hero, glm::mix(eye, centre, i / 200.0f)));
            EXPECT_TRUE(shown) << enemy->gameObject().name() << " out of the picture at " << now << " s";
            EXPECT_GT(closest, margin) << enemy->gameObject().name() << " behind the hero at " << now << " s";
            if (!shown || closest <= margin) ++faults;
        });
        EXPECT_GT(melee, 120) << "the play has no melee to look at";
        EXPECT_EQ(play.w.problems(), "");
    }
}

// The angle between an object's up and the world's, in degrees.
float tilt(const engine::GameObject& o) {
    const glm::vec3 up = o.transform().rotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST(ScriptedPlay, BackFromTheCarTheHeroStandsUprightOnTheGroundAndTheFormAlreadyTakenStaysPut) {
    for (int character : {0, 2}) {
        SCOPED_TRACE("character " + std::to_string(character));
        Play play("forms.txt", 4, character);
        play.runTo(5.95);
        ASSERT_TRUE(play.car().activeInHierarchy()) << "F turned the hero into its car";
        EXPECT_TRUE(play.w.shown("Canvas/HeroButton")) << "the way back on foot";
        EXPECT_FALSE(play.w.shown("Canvas/CarButton"));
        const float carTilt = tilt(play.car());
        EXPECT_GT(carTilt, 0.01f) << "the stop tips the car";
        play.runTo(6.2);
        ASSERT_TRUE(play.hero().activeInHierarchy()) << "F turned it back";
        EXPECT_LT(tilt(play.hero()), 0.001f) << "the car's heading only, not its " << carTilt << " degrees of tilt";
        play.runTo(6.9);
        EXPECT_TRUE(play.w.shown("Canvas/HeroControls/GroundButtons")) << "on the ground";
        EXPECT_TRUE(play.w.shown("Canvas/CarButton")) << "the way back into the car";
        EXPECT_FALSE(play.w.shown("Canvas/HeroButton"));
        EXPECT_FALSE(play.w.object("Canvas/HeroControls/FlyButtons/Fly")->getComponent<engine::Image>()->enabled());
        play.runTo(7.4);
        EXPECT_FALSE(play.hero().getComponent<hero::FlyingController>()->isFlying) << "no take-off from the ground";
        EXPECT_LT(play.hero().transform().position().y, 1.0f);

        // On foot after the pause: only the way into the car shows.
        play.runTo(10.4);
        EXPECT_TRUE(play.w.shown("Canvas/CarButton")) << "after the pause";
        EXPECT_FALSE(play.w.shown("Canvas/HeroButton"));
        EXPECT_GT(glm::distance(play.hero().transform().position(), play.car().transform().position()), 5.0f)
            << "walked away from the car";
        // Neither the hero nor the car jumps anywhere from then on but into
        // the car at F (it comes to the hero).
        const auto steady = [&](engine::GameObject& o, glm::vec3& last) {
            return [&o, &last](double now) {
                if (!o.activeInHierarchy()) return;
                const glm::vec3 at = o.transform().position();
                EXPECT_LT(glm::distance(at, last), 1.0f) << o.name() << " jumps at " << now << " s";
                last = at;
            };
        };
        glm::vec3 hero = play.hero().transform().position();
        play.runTo(10.9, steady(play.hero(), hero));
        EXPECT_TRUE(play.hero().activeInHierarchy()) << "still on foot";
        play.runTo(12.5);
        ASSERT_TRUE(play.car().activeInHierarchy());
        glm::vec3 car = play.car().transform().position();
        play.runTo(15.4, steady(play.car(), car));
        EXPECT_TRUE(play.w.shown("Canvas/HeroButton")) << "after the pause, only the way back on foot";
        EXPECT_FALSE(play.w.shown("Canvas/CarButton"));
        play.run(steady(play.car(), car));
        EXPECT_TRUE(play.car().activeInHierarchy()) << "still in the car";
        EXPECT_EQ(play.w.problems(), "");
    }
}

// The keyboard reaches every button of play; what each did is checked just
// before the next key.
TEST(ScriptedPlay, KeysPressTheButtonsNamedOnThem) {
    Play play("keys.txt", 1, 0);
    const auto power = [&](const char* name) { return play.w.shown(std::string("Canvas/HeroControls/Powers/") + name); };
    play.runTo(0.95);
    EXPECT_TRUE(power("Power2")) << "mission 1 starts with the bolt";
    play.runTo(1.95);
    EXPECT_FALSE(power("Power2")) << "2 fired the bolt";
    play.runTo(11.95);
    const auto& storm = *play.w.object("Canvas/HeroControls/Powers/Tornado")->getComponent<engine::Image>();
    EXPECT_LT(storm.fillAmount, 0.2f) << "3 spent the full storm gauge";
    play.runTo(13.95);
    EXPECT_TRUE(play.car().activeInHierarchy()) << "F: the car";
    play.runTo(14.95);
    EXPECT_TRUE(play.hero().activeInHierarchy()) << "F again: on foot";
    play.runTo(15.95);
    EXPECT_TRUE(play.w.shown("MenuCanvas/PauseMenu")) << "Esc: paused";
    play.runTo(16.95);
    EXPECT_FALSE(play.w.shown("MenuCanvas/PauseMenu")) << "Esc again: playing";
    play.run();
    EXPECT_EQ(play.w.problems(), "");
}

}  // namespace
