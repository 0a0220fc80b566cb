#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/BotPace.h"
#include "app/FoundOnChange.h"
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
namespace hero {
class FlyingController;
class Power_Handler;
class transform_control;
}  // namespace hero
namespace menus {
class Story;
}
namespace mission {
class Increase_Health;
class key_check;
class map_get;
class police_active;
}  // namespace mission

namespace game {

class MissionReporter;

// Plays the mission of the active scene through the player's own inputs: it
// clicks the on-screen buttons a player would press, pushes the move stick
// relative to the camera and presses the attack key. It reads the world to
// decide and writes nothing but inputs.
class AutoplayBot final : public engine::WorldSystem {
public:
    enum class Goal { None, Briefing, Key, Enemy, Release, Health, Drive };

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
    // Walking that gains less than this in kStuckSeconds is stuck: the bot
    // hops over what holds it, flying for kHopSeconds at kHopAltitude.
    static constexpr float kStuckProgress = 2.0f;
    static constexpr double kStuckSeconds = 1.5;
    static constexpr double kHopSeconds = 2.5;
    static constexpr float kHopAltitude = 24.0f;
    // Further above or below the goal than this, the bot heads straight for it.
    static constexpr float kHighUp = 4.0f;
    // Below this share of its health the hero fetches a health pickup.
    static constexpr float kLowHealth = 0.5f;
    // A drone flies this far above the hero's feet when they meet; the
    // hero's blows land there.
    static constexpr float kDroneAbove = 6.0f;
    // Half a drone's hit zone.
    static constexpr float kDroneZone = 5.0f;
    // Flying within this much of the height wanted is near enough.
    static constexpr float kAltitudeSlack = 1.5f;
    // Above the powers' ceiling flight does not climb.
    static constexpr float kCeiling = 63.0f;
    // A ground goal further than this is driven to; in the car, one nearer
    // than kWalkDistance is left to the hero's fists. Police cars are met in
    // the car, whose bumper rams them, from kWalkDistance off.
    static constexpr float kDriveDistance = 80.0f;
    static constexpr float kWalkDistance = 28.0f;
    // Turning into the car takes a second without defence: not with an
    // enemy nearer than this, nor below this share of health. A police car
    // nearer than kWalkDistance leaves no run-up for a ram.
    static constexpr float kBoardClearance = 20.0f;
    static constexpr float kBoardHealth = 0.5f;
    // Driven only where the way is open: a ball as wide as the car, at its
    // body's height, gets through to the goal.
    static constexpr float kCarHalfWidth = 4.5f;
    static constexpr float kCarBodyHeight = 5.0f;
    // Full lock this many degrees off the heading.
    static constexpr float kFullLockDegrees = 25.0f;
    // A goal further off the heading than this is turned to in reverse.
    static constexpr float kTurnBackDegrees = 120.0f;
    // A path corner this close to the car counts as passed.
    static constexpr float kCarCornerReached = 5.0f;
    // Slower than this for kCarStuckSeconds, the car backs off for
    // kBackOffSeconds: out of a wall, or away for another run at a ram.
    static constexpr float kCarStuckSpeed = 2.0f;
    static constexpr double kCarStuckSeconds = 1.0;
    static constexpr double kBackOffSeconds = 2.0;
    // A car that gets no closer to its goal in kCarGiveUpSeconds (caught on
    // a pillar, circling) is left, and not taken again for kCarRestSeconds.
    static constexpr float kCarProgress = 10.0f;
    static constexpr double kCarGiveUpSeconds = 4.0;
    static constexpr double kCarRestSeconds = 20.0;

    // One button of one device.
    struct Press {
        engine::InputDevice device = engine::InputDevice::Keyboard;
        std::string name;
    };

    explicit AutoplayBot(engine::World& world, Pace pace = Pace::Full, std::uint64_t seed = 1);

    void input() override;
    void sceneUnloading() override;

    // What it went for in the last input phase.
    Goal goal() const { return goal_; }
    engine::GameObject* target() const { return target_.get(); }

private:
    void decide();
    bool bindMission();
    bool bindHero();
    bool missionOver() const;
    bool pressContinue();
    bool readStory();
    bool inReach(const kits::AICharacter& enemy) const;
    kits::AICharacter* nearestEnemy() const;
    engine::GameObject* pendingKey() const;
    engine::GameObject* nearestRelease() const;
    engine::GameObject* nearestHealth() const;
    bool lowOnHealth() const;
    hero::FlyingController* flyer() const;
    void flyTo(const glm::vec3& point, float altitude, float strength);
    void land();
    void fightDrone(const engine::GameObject& body);
    void fetchKey(engine::GameObject& key);
    hero::transform_control* carChange() const;
    engine::GameObject* drivenCar() const;
    glm::vec3 here() const;
    bool boardFor(const glm::vec3& goal, const kits::AICharacter* enemy);
    void drive(hero::transform_control& change, engine::GameObject& car);
    void steerCar(engine::GameObject& car, const glm::vec3& goal);
    bool carGainsOn(engine::GameObject& goal, const glm::vec3& from);
    bool openRoad(const engine::GameObject& self, const glm::vec3& to) const;
    void setPedals(float throttle, float brake, float steer);
    void tap(const Press& press, bool& down, bool want);
    void hold(const Press& press, bool& down, bool want);
    void chooseGoal();
    void walkTo(Goal goal, engine::GameObject& target);
    void approach(const glm::vec3& destination, float strength);
    void fight(kits::AICharacter& enemy);
    void usePower();
    glm::vec3 nextWaypoint(const glm::vec3& from, const glm::vec3& to, float cornerReached = kCornerReached);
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
    BotPace pace_;
    engine::Ref<level::vGameController> controller_;
    engine::Ref<kits::ThirdPersonController> hero_;
    engine::Ref<kits::ThirdPersonInput> heroInput_;
    engine::Ref<engine::GameObject> target_;
    // Copied from the hero's bindings, so inputs can be let go once it has gone.
    kits::AxisBinding horizontal_;
    kits::AxisBinding vertical_;
    Press attack_;
    Press jump_;
    Press fly_;
    Press flyUp_;
    Press flyDown_;
    bool jumpHeld_ = false;
    bool flyHeld_ = false;
    bool climbHeld_ = false;
    bool diveHeld_ = false;
    glm::vec3 progressAt_{0.0f};
    double progressSince_ = 0.0;
    double hopUntil_ = -1.0;
    Goal goal_ = Goal::None;
    int mission_ = 0;
    bool attackDown_ = false;
    double storyShownAt_ = -1.0;
    double carSlowSince_ = -1.0;
    double backOffUntil_ = -1.0;
    bool pedalsSet_ = false;
    engine::Ref<engine::GameObject> carGoal_;
    float carBest_ = 0.0f;
    double carBestAt_ = 0.0;
    double noCarUntil_ = -1.0;
    std::vector<glm::vec3> corners_;
    // What the bot reads each frame, looked up again only when the scene changes.
    mutable FoundOnChange<kits::AICharacter> enemies_;
    mutable FoundOnChange<kits::ThirdPersonController> heroes_;
    mutable FoundOnChange<hero::transform_control> carChanges_;
    mutable FoundOnChange<hero::Power_Handler> powers_;
    mutable FoundOnChange<menus::Story> stories_;
    mutable FoundOnChange<mission::key_check> keys_;
    mutable FoundOnChange<mission::map_get> maps_;
    mutable FoundOnChange<mission::police_active> policeZones_;
    mutable FoundOnChange<mission::Increase_Health> healthPickups_;
};

// Adds the bot, at `pace`, and its reporter (printing to `out`) to the world.
MissionReporter& startAutoplay(engine::World& world, std::ostream& out, Pace pace = Pace::Full, std::uint64_t seed = 1);

}  // namespace game
