#pragma once

#include "engine/core/World.h"

namespace shared {

// Present in a world run with --developer: the screens show their test
// tools (the ad test screen's button, erasing all progress, opening the
// next mission), which a player never sees.
class DeveloperMode final : public engine::WorldSystem {};

inline bool developerMode(const engine::World& world) { return world.system<DeveloperMode>() != nullptr; }

}  // namespace shared
