#pragma once

namespace engine {

class TypeRegistry;

// Rigidbody and the colliders, with the fields scene files set.
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine
