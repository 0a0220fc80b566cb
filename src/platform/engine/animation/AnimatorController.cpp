/*
 * Turns a JSON document into a checked controller in which transitions and conditions refer to
 * states and parameters by index. The sections are read in a fixed order, parameters, states,
 * default, transitions, because names are looked up in the lists filled before them. Values pass
 * through the json_read helpers, which throw with the JSON path at the first problem, so a caller
 * gets either a complete controller or an exception. The lookups by name serve both this reading
 * and later queries.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/animation/JsonRead.h"

namespace engine {

namespace {
using namespace json_read;

// Needs the controller's parameters to be read already: the kind of the named parameter decides
// which test keys are allowed. Bool values are stored as 1.0 or 0.0, so that one float field
// serves each kind.
AnimatorController::Condition readCondition(const Json& c, const std::string& where,
                                            const AnimatorController& controller) {
    requireObject(c, where);
    allowOnly(c, where, {"parameter", "equals", "greater", "less"});
    const std::string name = text(member(c, where, "parameter"), at(where, "parameter"));
    const int index = controller.parameterIndex(name);
    // `fail` throws, so the index is never negative where it is cast and used below.
    if (index < 0) fail(at(where, "parameter"), "no parameter '" + name + "'");
    AnimatorController::Condition condition;
    condition.parameter = index;
    // Counts the test keys present. With "greater": 0.5 and "less": 2 the count is 2 and the
    // condition is refused, so two bounds have to be written as two conditions.
    const auto count = c.contains("equals") + c.contains("greater") + c.contains("less");
    switch (controller.parameters()[static_cast<std::size_t>(index)].kind) {
        case AnimatorController::ParameterKind::Bool:
            if (count != 1 || !c.contains("equals")) fail(where, "a bool parameter is tested with \"equals\"");
            condition.test = AnimatorController::Test::Equals;
            condition.value = boolean(c["equals"], at(where, "equals")) ? 1.0f : 0.0f;
            break;
        case AnimatorController::ParameterKind::Float: {
            if (count != 1 || c.contains("equals"))
                fail(where, "a float parameter is tested with \"greater\" or \"less\"");
            // Exactly one of "greater" and "less" is present by now, so the key chosen here is
            // sure to exist when it is read.
            const bool greater = c.contains("greater");
            const char* key = greater ? "greater" : "less";
            condition.test = greater ? AnimatorController::Test::Greater : AnimatorController::Test::Less;
            condition.value = floatNumber(c[key], at(where, key));
            break;
        }
        case AnimatorController::ParameterKind::Trigger:
            if (count != 0) fail(where, "a trigger takes no \"equals\", \"greater\" or \"less\"");
            condition.test = AnimatorController::Test::Triggered;
            break;
    }
    return condition;
}
}  // namespace

AnimatorController AnimatorController::fromJson(const Json& doc) {
    AnimatorController controller;
    requireObject(doc, "");
    allowOnly(doc, "", {"parameters", "states", "default", "transitions"});

    if (doc.contains("parameters")) {
        const Json& list = doc["parameters"];
        if (!list.is_array()) fail("parameters", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at("parameters", i);
            const Json& p = list[i];
            requireObject(p, where);
            allowOnly(p, where, {"name", "type", "default"});
            Parameter parameter;
            parameter.name = text(member(p, where, "name"), at(where, "name"));
            if (parameter.name.empty()) fail(at(where, "name"), "must not be empty");
            // Looked up before the new parameter is appended, so it cannot match itself. Unique
            // names keep the lookup by name unambiguous.
            if (controller.parameterIndex(parameter.name) >= 0) fail(at(where, "name"), "another parameter has it");
            const std::string type = text(member(p, where, "type"), at(where, "type"));
            if (type == "bool") {
                parameter.kind = ParameterKind::Bool;
                if (p.contains("default"))
                    parameter.initial = boolean(p["default"], at(where, "default")) ? 1.0f : 0.0f;
            } else if (type == "float") {
                parameter.kind = ParameterKind::Float;
                if (p.contains("default"))
                    parameter.initial = floatNumber(p["default"], at(where, "default"));
            } else if (type == "trigger") {
                parameter.kind = ParameterKind::Trigger;
                // Refused even when it is false, whereas a bool or float without a default simply
                // keeps the initial 0.
                if (p.contains("default")) fail(at(where, "default"), "a trigger starts unset");
            } else {
                fail(at(where, "type"), "expected \"bool\", \"float\" or \"trigger\"");
            }
            // The position in this list is the index that conditions store, so entries must not be
            // reordered or removed afterwards.
            controller.parameters_.push_back(std::move(parameter));
        }
    }

    const Json& states = member(doc, "", "states");
    // At least one state must exist, because without a "default" key the default state stays at
    // index 0.
    if (!states.is_array() || states.empty()) fail("states", "expected a non-empty array");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string where = at("states", i);
        const Json& s = states[i];
        requireObject(s, where);
        allowOnly(s, where, {"name", "clip", "speed", "loop"});
        State state;
        state.name = text(member(s, where, "name"), at(where, "name"));
        // "any" is reserved: in a transition's "from" it stands for every state, so a state of
        // that name could not be told apart.
        if (state.name.empty() || state.name == "any") fail(at(where, "name"), "must not be empty or \"any\"");
        if (controller.stateIndex(state.name) >= 0) fail(at(where, "name"), "another state has it");
        if (s.contains("clip")) state.clip = text(s["clip"], at(where, "clip"));
        // Zero is accepted, negative speeds are not: ClipTime wraps and fires events only in the
        // forward direction.
        if (s.contains("speed")) state.speed = nonNegative(s["speed"], at(where, "speed"));
        // Left unset when the key is absent, which differs from false: unset keeps the clip's own
        // flag, false overrides it.
        if (s.contains("loop")) state.loop = boolean(s["loop"], at(where, "loop"));
        controller.states_.push_back(std::move(state));
    }

    if (doc.contains("default")) {
        const std::string name = text(doc["default"], "default");
        controller.defaultState_ = controller.stateIndex(name);
        if (controller.defaultState_ < 0) fail("default", "no state '" + name + "'");
    }

    if (doc.contains("transitions")) {
        const Json& list = doc["transitions"];
        if (!list.is_array()) fail("transitions", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at("transitions", i);
            const Json& t = list[i];
            requireObject(t, where);
            allowOnly(t, where, {"from", "to", "conditions", "blend", "hasExitTime", "exitTime"});
            Transition transition;
            const std::string from = text(member(t, where, "from"), at(where, "from"));
            // "any" leaves `from` at kAnyState, which is -1, the same value a failed lookup gives.
            // The check for an unknown state therefore has to stay inside this branch.
            if (from != "any") {
                transition.from = controller.stateIndex(from);
                if (transition.from < 0) fail(at(where, "from"), "no state '" + from + "'");
            }
            const std::string to = text(member(t, where, "to"), at(where, "to"));
            // "any" is no valid target: no state can bear that name, so it ends in the error
            // below.
            transition.to = controller.stateIndex(to);
            if (transition.to < 0) fail(at(where, "to"), "no state '" + to + "'");
            if (t.contains("blend")) transition.blend = nonNegative(t["blend"], at(where, "blend"));
            if (t.contains("hasExitTime")) transition.hasExitTime = boolean(t["hasExitTime"], at(where, "hasExitTime"));
            if (t.contains("exitTime")) {
                // Relies on "hasExitTime" having been read just above. There is no upper limit on
                // the time: with a 2 s clip, 1.5 is reached after 3 clip seconds, halfway through
                // the second play.
                if (!transition.hasExitTime) fail(at(where, "exitTime"), "needs \"hasExitTime\": true");
                transition.exitTime = nonNegative(t["exitTime"], at(where, "exitTime"));
            }
            if (t.contains("conditions")) {
                const Json& conditions = t["conditions"];
                if (!conditions.is_array()) fail(at(where, "conditions"), "expected an array");
                for (std::size_t c = 0; c < conditions.size(); ++c)
                    transition.conditions.push_back(
                        readCondition(conditions[c], at(at(where, "conditions"), c), controller));
            }
            // It would fire again every frame.
            if (transition.conditions.empty() && !transition.hasExitTime)
                fail(where, "needs \"conditions\" or \"hasExitTime\"");
            // An exit time is measured in the `from` state, and "any" names no particular one, so
            // it does not suffice alone. Together with conditions it is accepted.
            if (transition.from == kAnyState && transition.conditions.empty())
                fail(where, "a transition from \"any\" needs \"conditions\"");
            controller.transitions_.push_back(std::move(transition));
        }
    }
    return controller;
}

// Linear search for an exact, case-sensitive match. While the document is being read it sees only
// the states appended so far, which the duplicate check depends on.
int AnimatorController::stateIndex(std::string_view name) const {
    const auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
    return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

int AnimatorController::parameterIndex(std::string_view name) const {
    const auto it =
        std::find_if(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
    return it == parameters_.end() ? -1 : static_cast<int>(it - parameters_.begin());
}

}  // namespace engine
