#pragma once

#include "engine/core/Component.h"

namespace mission {

// Base of the pickups and zones: they react only to the hero's own
// collider, the object tagged "Player".
class PlayerTrigger : public engine::Component {
protected:
    void onTriggerEnter(engine::Collider& other) final;
    virtual void heroEntered() = 0;
};

}  // namespace mission
