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

    // One call each per pointer, from the event system: a held button is
    // drawn pressed down.
    void press() { ++pointers_; }
    void release() { pointers_ = pointers_ > 0 ? pointers_ - 1 : 0; }
    bool held() const { return pointers_ > 0; }

protected:
    void onDisable() override { pointers_ = 0; }

private:
    int pointers_ = 0;
};

}  // namespace engine
