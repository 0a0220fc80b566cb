#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCallbacks.h"

namespace engine {

class Camera;
class Material;
class MaterialLibrary;
struct Model;

// Draws one of the built-in meshes with a material (by name from the
// library, or set by code) tinted by `color`; with no material, lit `color`.
// With `model` set it draws that glTF model instead, in its own materials
// unless one is named; a skinned model follows the objects below this one
// named by its joints' paths; a missing one keeps its rest place under its
// parent joint, or under the object of its parent node.
class MeshRenderer : public Component {
public:
    static void bind(engine::Binder<MeshRenderer>& binder);

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::string model;
    std::string material;
    glm::vec4 color{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;

    // Run-time state, not scene fields.
    // How far towards plain white it draws (0 to 1), lighting and all: a
    // hit's flash.
    float flash = 0.0f;
    // Called for each camera that is about to draw this renderer (after
    // culling), e.g. to render a reflection into a material's texture.
    RenderCallbacks<Camera&> willRenderObject;

    // Takes the place of `material` until cleared with nullptr.
    void setSharedMaterial(std::shared_ptr<Material> m) { codeMaterial_ = std::move(m); }
    // False when it draws only the library's default (no name, none from code).
    bool hasSharedMaterial() const { return codeMaterial_ != nullptr || !material.empty(); }
    // The material it draws with (the library's default when none is named).
    const std::shared_ptr<Material>& resolveMaterial(MaterialLibrary& library);

    // The skin's joint matrices (model space, this object's), each as the
    // three rows of an affine matrix appended to `rows`.
    void appendSkinRows(const Model& skinned, std::vector<glm::vec4>& rows);

private:
    void bindJoints(const Model& skinned);

    std::shared_ptr<Material> codeMaterial_;
    const Model* jointsOf_ = nullptr;
    std::vector<Ref<GameObject>> joints_;
    std::vector<Ref<GameObject>> anchors_;
    std::size_t found_ = 0;
    std::uint64_t boundAt_ = 0;  // the world's hierarchy version
    // Scratch for appendSkinRows: joint matrices in the renderer's space.
    std::vector<glm::mat4> worlds_;
    std::vector<bool> done_;
    std::shared_ptr<Material> named_;
    std::string namedFrom_;
};

}  // namespace engine
