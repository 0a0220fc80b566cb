#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

// A static triangle mesh (level geometry, ground). Never part of a moving
// body: under a Rigidbody it is ignored with an error.
class MeshCollider final : public Collider {
public:
    static void bind(engine::Binder<MeshCollider>& binder);

    // Local-space corners, and three indices into them per triangle.
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    MeshCollider();
    ~MeshCollider() override;

    // Changes at run time go through here: the mesh is rebuilt at the next
    // physics step or query (comparing big arrays every step would not pay).
    void setMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices);

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, std::string& error) override;
    bool shapeFieldsChanged() const override { return version_ != builtVersion_; }
    bool staticOnly() const override { return true; }

private:
    std::uint64_t version_ = 0;
    std::uint64_t builtVersion_ = 0;
    // Bullet reads the triangles from these while the shape lives.
    std::vector<float> bulletVertices_;
    std::vector<int> bulletIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace engine
