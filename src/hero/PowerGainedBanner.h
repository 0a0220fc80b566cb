#pragma once

#include "engine/core/Component.h"

namespace hero {

// On a power button's banner (its child, with a one-shot Animation that does
// not play by itself): plays it when the button comes on, not when the
// controls it sits in come back after the car or a pause.
class PowerGainedBanner : public engine::Component {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The button stayed on while something above it went off.
    bool keptOn_ = false;
};

}  // namespace hero
