#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCallbacks.h"

namespace engine {

class Camera;
class Material;
class MaterialLibrary;

// Draws one of the built-in meshes with a material (by name from the
// library, or set by code) tinted by `color`; with no material, lit `color`.
class MeshRenderer : public Component {
public:
    static void bind(engine::Binder<MeshRenderer>& binder);

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::string material;
    glm::vec4 color{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;

    // Run-time state, not scene fields.
    // Called for each camera that is about to draw this renderer (after
    // culling), e.g. to render a reflection into a material's texture.
    RenderCallbacks<Camera&> willRenderObject;

    // Takes the place of `material` until cleared with nullptr.
    void setSharedMaterial(std::shared_ptr<Material> m) { codeMaterial_ = std::move(m); }
    // False when it draws only the library's default (no name, none from code).
    bool hasSharedMaterial() const { return codeMaterial_ != nullptr || !material.empty(); }
    // The material it draws with (the library's default when none is named).
    const std::shared_ptr<Material>& resolveMaterial(MaterialLibrary& library);

private:
    std::shared_ptr<Material> codeMaterial_;
    std::shared_ptr<Material> named_;
    std::string namedFrom_;
};

}  // namespace engine
