#pragma once

#include <string>

#include "TriggerProbe.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace physics_test {

// A test world with the physics types (and the probe) registered and the
// scene "Main" loaded from `objects`, the JSON array of its objects.
inline test_support::TestWorld loadScene(const std::string& objects) {
    test_support::TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects":)" + objects + "}"));
    engine::registerPhysicsTypes(tw->types());
    tw->types().add<TriggerProbe>("TriggerProbe").field("label", &TriggerProbe::label);
    tw.load("Main");
    return tw;
}

inline engine::PhysicsWorld& physicsOf(test_support::TestWorld& tw) { return engine::ensurePhysics(tw.world()); }

// Frames of exactly one fixed step each.
inline void steps(test_support::TestWorld& tw, int n) {
    for (int i = 0; i < n; ++i) tw->frame(engine::Time::fixedDeltaTime);
}

template <class T>
T& componentOf(test_support::TestWorld& tw, const char* path) {
    engine::GameObject* object = tw->find(path);
    T* component = object ? object->getComponent<T>() : nullptr;
    if (!component) throw std::runtime_error(std::string("no such component on ") + path);
    return *component;
}

}  // namespace physics_test
