#pragma once

#include <vector>

#include "engine/core/World.h"

namespace kits {

class MinimapMarker;

// The markers that are active and enabled in a world, kept by the markers
// themselves (onEnable / onDisable) so that a view never searches the world.
class MinimapMarkers final : public engine::WorldSystem {
public:
    void add(MinimapMarker& marker);
    void remove(MinimapMarker& marker);
    const std::vector<MinimapMarker*>& markers() const { return markers_; }

private:
    std::vector<MinimapMarker*> markers_;
};

// The world's marker list, added on first use.
MinimapMarkers& ensureMinimapMarkers(engine::World& world);

}  // namespace kits
