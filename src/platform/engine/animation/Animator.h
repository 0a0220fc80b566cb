#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationRig.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ClipTime.h"
#include "engine/animation/ControllerSource.h"
#include "engine/animation/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

// Runs a controller's state machine on its object: plays the current state's
// clip on the object and the objects below it, follows transitions when
// parameters (or the end of a clip) call for them, and cross-fades between
// states. Stepped by the AnimationSystem in the animation phase while it is
// active and enabled; a disabled animator holds its place.
class Animator : public Component {
public:
    static void bind(engine::Binder<Animator>& binder);

    ControllerSource controller;

    // From the state's start, at once, without a blend. An unknown state is
    // reported once by name and changes nothing.
    void play(std::string_view state);
    // From the state's start, blending from the current pose over `seconds`.
    void crossFade(std::string_view state, double seconds);
    // A cross-fade is in progress.
    bool isBlendingOnBaseLayer() const { return fading_; }

    // Unknown parameters, or ones of another type, are reported once by name.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // Stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // The state being played (during a cross-fade, the one faded to); empty
    // before any.
    std::string_view currentStateName() const;
    // Plays of the current state's clip completed plus the fraction of the
    // current one (one-shots go on counting past 1).
    double normalizedTime() const;
    bool hasState(std::string_view name) const;
    // A named float of the playing clips ("channel" property tracks).
    float floatChannel(std::string_view name, float fallback = 0.0f) const;

    // One animation step, from the AnimationSystem.
    void step(double dt);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Slot {
        bool bound = false;
        ClipBinding binding;
    };
    struct Playing {
        int state = -1;
        ClipTime time;
    };

    // The controller and the parameters' starting values, on first need.
    const AnimatorController* graph() const;
    int parameterOf(std::string_view name, AnimatorController::ParameterKind kind) const;
    void enter(int state, double blend);
    Slot& slot(int state);
    double speedOf(int state) const;
    bool loops(int state);
    // The first transition whose exit time and conditions are met, if any.
    void takeTransition(double before, double after);
    bool conditionsHold(const AnimatorController::Transition& transition) const;
    void applyPose();
    // True the first time a name is reported, so that the line is built only then.
    static bool firstReport(std::set<std::string, std::less<>>& reported, std::string_view name);

    AnimationSystem* system_ = nullptr;
    // Filled on first use, which may come from a const getter.
    mutable bool resolved_ = false;
    mutable std::shared_ptr<const AnimatorController> graph_;
    mutable std::vector<float> parameters_;
    mutable std::set<std::string, std::less<>> reportedStates_;
    mutable std::set<std::string, std::less<>> reportedParameters_;

    std::optional<AnimationRig> rig_;
    std::vector<Slot> slots_;
    Playing current_;
    Playing from_;
    bool fading_ = false;
    bool fromFrozen_ = false;  // the fade started mid-fade: it blends from the pose at that moment
    double fadeLength_ = 0.0;
    double fadeElapsed_ = 0.0;
    std::uint64_t fadeStartFrame_ = 0;
    // Counts plays, so that a step can tell that an event played something.
    std::uint64_t serial_ = 0;
    Pose start_;
    Pose fromPose_;
    Pose toPose_;
    Pose out_;
};

}  // namespace engine
