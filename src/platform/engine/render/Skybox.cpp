/*
 * Chooses the sky's material: one set from code wins over the bound name, which is looked up in
 * the library at each call.
 */
#include "engine/render/Skybox.h"

#include "engine/core/Binder.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

std::shared_ptr<Material> Skybox::resolveMaterial(MaterialLibrary& library) {
    if (codeMaterial_) return codeMaterial_;
    if (material.empty()) return nullptr;
    return library.find(material);
}

void Skybox::bind(engine::Binder<Skybox>& binder) {
    binder.field("material", &Skybox::material);
}

}  // namespace engine
