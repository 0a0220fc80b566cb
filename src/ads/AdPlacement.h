#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "sdk/AdNetworks.h"

namespace ads {

// The networks of the placement's world.
inline sdk::AdNetworks& networksOf(const engine::Component& placement) { return sdk::adNetworks(placement.world()); }

// A fresh copy of a persistent ad object removes itself in the frame it is
// created; it must not set up ads of its own on the way out.
inline bool leavingAsDuplicate(const engine::Component& placement) { return placement.gameObject().destroyPending(); }

}  // namespace ads
