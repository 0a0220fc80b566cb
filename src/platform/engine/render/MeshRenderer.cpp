#include "engine/render/MeshRenderer.h"

#include "engine/core/Binder.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::resolveMaterial(MaterialLibrary& library) {
    if (codeMaterial_) return codeMaterial_;
    if (material.empty()) return library.defaultLit();
    // Looked up again only when the name changes.
    if (!named_ || namedFrom_ != material) {
        named_ = library.find(material);
        namedFrom_ = material;
    }
    return named_;
}

void MeshRenderer::bind(engine::Binder<MeshRenderer>& binder) {
    binder.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
