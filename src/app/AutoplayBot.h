#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Trackable.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "kits/character/AxisBinding.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine
namespace kits {
class AICharacter;
class ThirdPersonController;
class ThirdPersonInput;
}  // namespace kits
namespace level {
class vGameController;
}

namespace game {

class MissionReporter;

// Plays the mission of the active scene through the player's own inputs: it
// clicks the on-screen buttons a player would press, pushes the move stick
// relative to the camera and presses the attack key. It reads the world to
// decide and writes nothing but inputs.
class AutoplayBot final : public engine::WorldSystem {
public:
    enum class Goal { None, Briefing, Key, Enemy, Release };

    // Enemies closer than the hero's reach times this are hit; the fists do
    // not reach quite as far as the bounding estimate.
    static constexpr float kReachShare = 0.85f;
    // Facing the target within this many degrees before striking.
    static constexpr float kStrikeAngle = 30.0f;
    // A path corner this close counts as passed.
    static constexpr float kCornerReached = 0.75f;
    // Stick strength while in reach: enough to turn, little to shove.
    static constexpr float kCloseStick = 0.35f;
    // How long a story panel stays up before the bot continues.
    static constexpr double kStoryReadSeconds = 3.0;

    // One button of one device.
    struct Press {
        engine::InputDevice device = engine::InputDevice::Keyboard;
        std::string name;
    };

    explicit AutoplayBot(engine::World& world);

    void input() override;
    void sceneUnloading() override;

    // What it went for in the last input phase.
    Goal goal() const { return goal_; }
    engine::GameObject* target() const { return target_.get(); }

private:
    bool bindMission();
    bool bindHero();
    bool missionOver() const;
    bool pressContinue();
    bool readStory();
    bool inReach(const kits::AICharacter& enemy) const;
    kits::AICharacter* nearestEnemy() const;
    engine::GameObject* pendingKey() const;
    engine::GameObject* nearestRelease() const;
    void chooseGoal();
    void walkTo(Goal goal, engine::GameObject& target);
    void approach(const glm::vec3& destination, float strength);
    void fight(kits::AICharacter& enemy);
    void usePower();
    glm::vec3 nextWaypoint(const glm::vec3& from, const glm::vec3& to);
    float heroReach() const;
    float reachTo(const kits::AICharacter& enemy) const;
    bool facing(const glm::vec3& point) const;
    const engine::Transform* view() const;
    void click(engine::Button& button);
    void setStick(const glm::vec2& stick);
    void setAxis(const kits::AxisBinding& axis, float value);
    void setAttack(bool striking);
    void releaseAll();

    engine::World& world_;
    engine::InputSystem& input_;
    engine::Ref<level::vGameController> controller_;
    engine::Ref<kits::ThirdPersonController> hero_;
    engine::Ref<kits::ThirdPersonInput> heroInput_;
    engine::Ref<engine::GameObject> target_;
    // Copied from the hero's bindings, so inputs can be let go once it has gone.
    kits::AxisBinding horizontal_;
    kits::AxisBinding vertical_;
    Press attack_;
    Goal goal_ = Goal::None;
    int mission_ = 0;
    bool attackDown_ = false;
    double storyShownAt_ = -1.0;
    std::vector<glm::vec3> corners_;
};

// Adds the bot and its reporter (printing to `out`) to the world.
MissionReporter& startAutoplay(engine::World& world, std::ostream& out);

}  // namespace game
