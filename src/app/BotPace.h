#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Pace.h"
#include "engine/core/Random.h"
#include "engine/core/Trackable.h"
#include "engine/input/InputSystem.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game {

// Between the bot's decisions and the input system: the bot says what it
// wants each frame, the pace decides what reaches the game and when.
class BotPace {
public:
    // A person's reaction and the least time between two changes of one input.
    static constexpr double kReactionSeconds = 0.35;
    static constexpr double kChangeSeconds = 0.25;
    // What a tap did shows on screen a frame or two after it lands.
    static constexpr double kSeenSeconds = kReactionSeconds + 2.0 / 60.0;
    // The aim is off by up to this, a new error with each change of aim.
    static constexpr float kAimErrorDegrees = 4.0f;
    // A thumb on the stick (or the mouse) swings the aim no faster than this.
    static constexpr float kTurnDegreesPerSecond = 540.0f;
    // Steering misses by this much of full lock (about 3 of its 25 degrees).
    static constexpr float kSteerError = 0.12f;
    // Smaller changes of the stick are the same input.
    static constexpr float kStickSlack = 0.1f;
    static constexpr float kStickAngleSlack = 3.0f;

    // `moveStick` writes the move stick through the hero's bindings.
    BotPace(engine::World& world, Pace pace, std::uint64_t seed, std::function<void(const glm::vec2&)> moveStick);

    Pace pace() const { return pace_; }

    // What the bot wants now; the stick x right, y forward, -1..1.
    void stick(const glm::vec2& wanted);
    void axis(const std::string& name, float wanted);
    // How a button is used: held for a while, tapped once for its effect
    // (a person waits to see it before tapping again), or tapped over and
    // over (an attack).
    enum class Use { Hold, Tap, Mash };
    void button(engine::InputDevice device, const std::string& name, bool down, Use use);
    // A tap on a screen button; at a person's pace it lands only if the
    // button still takes taps by then.
    void click(engine::Button& button, std::function<bool(engine::Button&)> stillPressable);

    // Lets through what is due; called once per input phase after the bot decided.
    void apply();
    // Forgets what is pending and lets go of every input at once (the scene ends).
    void letGo();

private:
    template <class T>
    struct Timed {
        double at = 0.0;
        T value{};
    };
    struct StickChannel {
        std::deque<Timed<glm::vec2>> wanted;
        glm::vec2 applied{0.0f};
        double changedAt = -1e9;
    };
    struct AxisChannel {
        std::deque<Timed<float>> wanted;
        float applied = 0.0f;
        float error = 0.0f;
        double changedAt = -1e9;
    };
    struct ButtonChannel {
        engine::InputDevice device = engine::InputDevice::Keyboard;
        Use use = Use::Hold;
        std::deque<Timed<bool>> wanted;
        bool applied = false;
        double changedAt = -1e9;
        double wishedPressAt = -1e9;
    };
    struct Tap {
        double at = 0.0;
        engine::Ref<engine::Button> button;
        std::function<bool(engine::Button&)> stillPressable;
    };

    double now() const;
    // The latest wish that a reaction time has passed since, older ones dropped.
    template <class T>
    static const T* due(std::deque<Timed<T>>& wishes, double seen);
    void applyStick(double t);
    void applyAxis(const std::string& name, AxisChannel& channel, double t);
    void applyButton(const std::string& name, ButtonChannel& channel, double t);
    void applyTaps(double t);
    float aimError();

    engine::World& world_;
    engine::InputSystem& input_;
    Pace pace_;
    engine::Random random_;
    std::function<void(const glm::vec2&)> moveStick_;
    StickChannel stick_;
    std::map<std::string, AxisChannel> axes_;
    std::map<std::string, ButtonChannel> buttons_;
    std::deque<Tap> taps_;
    double tappedAt_ = -1e9;
    // When each button was last wished tapped: again only once its effect could be seen.
    std::vector<Timed<engine::Ref<engine::Button>>> tapWishes_;
};

}  // namespace game
