#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class TypeRegistry;

// A pressable UI element. Its click handlers are bound in the scene file
// (target object, component and method) or added by code.
class Button : public Component {
public:
    static void bind(engine::Binder<Button>& binder);

    bool interactable = true;
    SceneEvent onClick;

    // Only an interactable button on an active object reacts.
    bool click();
};

}  // namespace engine
