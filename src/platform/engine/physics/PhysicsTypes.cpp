/*
 * Registers the body and collider types under the names and fields that scene data uses. Each
 * collider goes through one helper that adds the shared base fields before its own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// Hands the builder back so that the caller can chain the fields of the particular shape onto
// isTrigger and center.
template <class T>
TypeBuilder<T> addCollider(TypeRegistry& types, const char* name) {
    TypeBuilder<T> builder = types.add<T>(name);
    builder.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    return builder;
}
}  // namespace

void registerPhysicsTypes(TypeRegistry& types) {
    types.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ);
    addCollider<BoxCollider>(types, "BoxCollider").field("size", &BoxCollider::size);
    addCollider<SphereCollider>(types, "SphereCollider").field("radius", &SphereCollider::radius);
    addCollider<CapsuleCollider>(types, "CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    // Writing these two fields does not raise the mesh's version. Values set before the first
    // build are still used, because a collider starts with rebuild_ set; later changes need
    // setMesh.
    addCollider<MeshCollider>(types, "MeshCollider")
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

}  // namespace engine
