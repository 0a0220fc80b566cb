#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace hero {

// Keeps a spawned copy turned like the hero's aiming marker and pushes it
// along the marker's forward direction every frame.
class MarkerPush : public engine::Component {
public:
    engine::Ref<engine::GameObject> paticle_location;

protected:
    explicit MarkerPush(float push) : push_(push) {}
    void update() override;

private:
    float push_;
};

}  // namespace hero
