/*
 * Turns a vertex and index list into a static Bullet triangle mesh. A version counter raised by
 * setMesh marks the shape as out of date, and createShape then checks the indices, copies the
 * scaled data into private arrays and builds a shape that points into them.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Binder.h"

namespace engine {

MeshCollider::MeshCollider() = default;

// The shape points into triangles_, so it must go first.
MeshCollider::~MeshCollider() { releaseShape(); }

void MeshCollider::setMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const glm::vec3& scale, std::string& error) {
    // Recorded before the checks, so a bad mesh is reported once and not tried again on every sync
    // until something else asks for a rebuild.
    builtVersion_ = version_;
    if (indices.empty() || indices.size() % 3 != 0) {
        error = "needs three indices per triangle and at least one triangle";
        return nullptr;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            error =
                "index " + std::to_string(index) + " is outside the " + std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    }
    // The scale is baked in: a triangle mesh may be scaled unevenly.
    bulletVertices_.clear();
    bulletVertices_.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        const glm::vec3 scaled = v * scale;
        bulletVertices_.insert(bulletVertices_.end(), {scaled.x, scaled.y, scaled.z});
    }
    // Bullet gets raw pointers, so it reads this copy and not the public vector, which game code
    // may resize. Twelve indices make four triangles.
    bulletIndices_ = indices;
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(bulletIndices_.size() / 3), bulletIndices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), bulletVertices_.data(), static_cast<int>(3 * sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

void MeshCollider::bind(engine::Binder<MeshCollider>& binder) {
    binder.base<Collider>().field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
}

}  // namespace engine
