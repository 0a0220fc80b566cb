/*
 * Picks a sky's material: one set from code wins over one looked up by name.
 */
#include "engine/render/Skybox.h"

#include "engine/render/MaterialLibrary.h"

namespace engine {

std::shared_ptr<Material> Skybox::resolveMaterial(MaterialLibrary& library) {
    if (codeMaterial_) return codeMaterial_;
    if (material.empty()) return nullptr;
    return library.find(material);
}

}  // namespace engine
