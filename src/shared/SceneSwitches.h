#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace shared {

// The scene content the game switches is set in scene files; an unset
// reference is simply skipped.
inline void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

inline void setImageEnabled(const engine::GameObject* object, bool on) {
    if (auto* image = object ? object->getComponent<engine::Image>() : nullptr) image->setEnabled(on);
}

inline void setClickable(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* button = object ? object->getComponent<engine::Button>() : nullptr) button->interactable = on;
}

// The two on-screen joysticks: only their pictures go on and off.
inline void setJoystickImages(engine::World& world, bool on) {
    for (const char* tag : {"joy1", "joy2"}) setImageEnabled(world.findWithTag(tag), on);
}

}  // namespace shared
