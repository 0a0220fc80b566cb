#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class TypeRegistry;

// A pressable UI element. Its click handlers are bound in the scene file
// (target object, component and method) or added by code.
class Button : public Component {
public:
    static void bind(engine::Binder<Button>& binder);

    // While held, the button's Image is drawn at this share of its colour:
    // the press shows at once, though the click waits for the release.
    static constexpr float kHeldShade = 0.72f;
    // A click from a key or the pad shows the held look this long.
    static constexpr double kTapSeconds = 0.12;

    bool interactable = true;
    SceneEvent onClick;

    // Only an interactable button on an active object reacts.
    bool click();
    // A click with the held look for a moment, for presses without a pointer
    // (shortcut keys, menu navigation).
    bool tap();

    // A pointer holds it down (the event system's calls). Letting go puts the
    // Image's colour back unless code set another meanwhile.
    void hold();
    void letGo();
    bool held() const { return held_; }

protected:
    void onDisable() override { letGo(); }

private:
    Routine letGoSoon();

    bool held_ = false;
    glm::vec4 restColor_{1.0f};
    glm::vec4 heldColor_{1.0f};
};

}  // namespace engine
