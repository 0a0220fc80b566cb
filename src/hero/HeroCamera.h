#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Trackable.h"
#include "engine/render/Camera.h"
#include "kits/ai/AICharacter.h"
#include "kits/character/ThirdPersonCamera.h"

namespace hero {

// The kit's third-person camera, following the hero of the character in
// play. In a fight it rises and pulls back until the nearest engaged enemy
// stands clear of the hero's silhouette and inside the picture; in flight it
// sits behind and above the hero, looking along its way with the horizon in
// view.
class HeroCamera : public kits::ThirdPersonCamera {
public:
    static void bind(engine::Binder<HeroCamera>& binder);

    std::vector<engine::Ref<engine::GameObject>> transformer;

    // Enemies chasing or hitting the hero nearer than this (m, across the
    // ground) are framed with it.
    static constexpr float kFightRange = 12.0f;
    // The framing searched: rising up to kMostRise metres (each also
    // pulling back kPullBackPerRise) and, where rising is not enough,
    // orbiting round the hero up to kMostTurn degrees either way, in these
    // steps; the least change from the kit's own view that frames the fight
    // wins. Rising keeps the view's heading, so the stick still pushes the
    // way it did; a degree of orbit costs as much as kMetresPerDegree of rise.
    static constexpr float kRiseStep = 2.5f;
    static constexpr float kMostRise = 60.0f;
    static constexpr float kPullBackPerRise = 0.1f;
    static constexpr float kTurnStep = 15.0f;
    static constexpr float kMostTurn = 75.0f;
    static constexpr float kMetresPerDegree = 2.0f;
    // Of the way from the hero's pivot to the enemy the framed camera looks at.
    static constexpr float kAimShare = 0.35f;
    // Inside this share of the picture's half-width and half-height counts as in it.
    static constexpr float kPictureMargin = 0.85f;
    // Per second, how fast the fight's framing and the flight's come and go.
    static constexpr float kBlendRate = 4.0f;
    // In flight: this far behind and above the hero's feet, looking down
    // this many degrees (well inside the half field of view, so the horizon shows).
    static constexpr float kFlightDistance = 40.0f;
    static constexpr float kFlightHeight = 16.0f;
    static constexpr float kFlightPitch = 10.0f;
    // How often the list of enemies is read again (reinforcements come in).
    static constexpr double kRelookSeconds = 0.5;

    // A ground-shaking blow: the camera trembles up to `metres` each way,
    // dying out over `seconds` (a stronger shake takes the place of a weaker).
    void shake(float metres, float seconds);
    // How fast it trembles, in turns a second (three rates, one per axis).
    static constexpr float kShakeRate = 9.0f;

    // The enemy the last frame framed, or none.
    const kits::AICharacter* framedEnemy() const { return framed_.get(); }
    // True when the hero's silhouette, seen from `eye`, covers `point`.
    bool heroCovers(const glm::vec3& eye, const glm::vec3& point) const;
    // True when `point` is inside the picture of this camera at `eye`, turned `rotation`.
    bool inPicture(const glm::vec3& eye, const glm::quat& rotation, const glm::vec3& point) const;
    // Where an enemy is aimed at: the middle of its body.
    static glm::vec3 centreOf(const kits::AICharacter& enemy);

protected:
    void chooseTarget() override;
    void lateUpdate() override;

private:
    kits::AICharacter* engagedEnemy();
    void frameFight(float dt);
    void frameFlight(float dt);
    void applyShake(float dt);
    struct Pose {
        glm::vec3 eye{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The kit's view orbited by `turn`, raised by `rise` and aimed a share of
    // the way to `enemy`; walls are not asked about.
    Pose framing(float turn, float rise, const glm::vec3& enemy) const;
    bool framesWell(const Pose& pose, const glm::vec3& enemy) const;
    template <class Cost>
    bool search(const glm::vec3& enemy, Cost cost, float& turn, float& rise) const;
    void place(const Pose& pose);
    glm::vec3 heroCentre() const;
    glm::vec3 clearOfWalls(const glm::vec3& from, const glm::vec3& to) const;
    bool flying() const;

    engine::Ref<engine::Camera> camera_;
    std::vector<engine::Ref<kits::AICharacter>> enemies_;
    double enemiesReadAt_ = -1.0e9;
    engine::Ref<kits::AICharacter> framed_;
    // The kit's own pose this frame, before the fight's or the flight's.
    glm::vec3 kitEye_{0.0f};
    glm::quat kitRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float rise_ = 0.0f;
    float turn_ = 0.0f;
    float fightBlend_ = 0.0f;
    float flightBlend_ = 0.0f;
    glm::vec3 lastEnemy_{0.0f};
    float shakeMetres_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

}  // namespace hero
