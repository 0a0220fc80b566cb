/*
 * A test component that keeps what its trigger callbacks heard in public members, which tests read
 * after stepping the world. `others` and `otherPositionAtEnter` grow together, one entry for each
 * enter, so index i in both describes the same contact.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace physics_test {

// Counts the trigger contacts its object hears and remembers who it met.
class TriggerProbe : public engine::Component {
public:
    std::string label;
    int enters = 0;
    int exits = 0;
    std::vector<std::string> others;
    std::vector<glm::vec3> otherPositionAtEnter;
    int playerEnters = 0;

protected:
    void onTriggerEnter(engine::Collider& other) override {
        ++enters;
        others.push_back(other.gameObject().name());
        // Sampled inside the callback, because the other object goes on moving in later steps.
        otherPositionAtEnter.push_back(other.transform().position());
        if (other.gameObject().compareTag("Player")) ++playerEnters;
    }
    void onTriggerExit(engine::Collider&) override { ++exits; }
};

}  // namespace physics_test
