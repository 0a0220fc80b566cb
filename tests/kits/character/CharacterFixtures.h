#pragma once

#include <type_traits>
#include <utility>

#include <glm/glm.hpp>

#include "engine/animation/AnimationTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/CharacterKitTypes.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "support/TestWorld.h"

namespace character_test {

// Counts "E_Plane" colliders entering the trigger on its object.
class HitCounter : public engine::Component {
public:
    int hits = 0;

protected:
    void onTriggerEnter(engine::Collider& other) override {
        if (other.gameObject().compareTag("E_Plane")) ++hits;
    }
};

// A physics world with ground (top at y = 0) and helpers to add heroes.
class CharacterWorld {
public:
    static constexpr float kFrame = static_cast<float>(test_support::TestWorld::kFrame);

    explicit CharacterWorld(engine::InlineScenes scenes = {}) : tw(std::move(scenes)) {
        engine::registerPhysicsTypes(tw->types());
        engine::registerAnimationTypes(tw->types());
        kits::registerCharacterKitTypes(tw->types());
        physics = &engine::ensurePhysics(tw.world());
        input = &engine::ensureInput(tw.world());
    }

    engine::World& world() { return tw.world(); }

    engine::GameObject& ground() {
        engine::GameObject& g = tw->createObject("Ground");
        g.transform().setPosition({0.0f, -0.5f, 0.0f});
        g.addComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        return g;
    }

    // A 2 m capsule of radius 0.5 with its feet at `feet`, plus the motor
    // type M and, when asked, the player input I.
    template <class M = kits::ThirdPersonController, class I = void>
    M& hero(const glm::vec3& feet, float yawDegrees = 0.0f) {
        engine::GameObject& h = tw->createObject("Hero");
        h.transform().setPosition(feet);
        h.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
        h.addComponent<engine::Rigidbody>().mass = 80.0f;
        auto& capsule = h.addComponent<engine::CapsuleCollider>();
        capsule.center = {0.0f, 1.0f, 0.0f};
        M& motor = h.addComponent<M>();
        if constexpr (!std::is_void_v<I>) h.addComponent<I>();
        return motor;
    }

    // Lets a hero placed on the ground come to rest and start.
    void settle() { tw.advance(0.5); }

    void hold(const char* key, bool down) { input->setButton(engine::InputDevice::Keyboard, key, down); }

    test_support::TestWorld tw;
    engine::PhysicsWorld* physics = nullptr;
    engine::InputSystem* input = nullptr;
};

}  // namespace character_test
