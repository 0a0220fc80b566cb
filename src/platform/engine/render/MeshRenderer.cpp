#include "engine/render/MeshRenderer.h"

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

}  // namespace engine
