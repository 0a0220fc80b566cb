#pragma once

#include "kits/navigation/NavGeometry.h"

namespace engine {
class World;
}

namespace navigation {

// The triangles of the scene's static colliders, placed as the physics places
// them: enabled, solid BoxColliders and MeshColliders on active objects with
// no enabled Rigidbody and no NavAgent on the object or an ancestor. Spheres
// and capsules are left out: they are props, not floors or walls.
NavGeometry collectStaticGeometry(engine::World& world);

}  // namespace navigation
