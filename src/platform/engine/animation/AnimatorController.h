#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// The state machine an Animator runs: named states that each play a clip,
// parameters game code sets, and transitions between states that those
// parameters (or the end of a clip) trigger. Immutable once read.
class AnimatorController {
public:
    enum class ParameterKind { Bool, Float, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        float initial = 0.0f;  // bools and triggers: 0 or 1
    };

    struct State {
        std::string name;
        std::string clip;  // empty: a state that animates nothing
        double speed = 1.0;
        std::optional<bool> loop;  // overrides the clip's own flag
    };

    enum class Test { Equals, Greater, Less, Triggered };
    struct Condition {
        int parameter = 0;
        Test test = Test::Triggered;
        float value = 0.0f;
    };

    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        double blend = 0.0;
        bool hasExitTime = false;
        double exitTime = 1.0;  // in normalized time of the `from` state
    };

    // Throws ContentError("<json path>: <problem>"); the caller adds the file.
    static AnimatorController fromJson(const Json& doc);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // -1 when there is no such state or parameter.
    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
