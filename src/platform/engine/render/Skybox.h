#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Material;
class MaterialLibrary;

// A sky for the camera on the same object, instead of the one in the
// RenderSettings; `material` names a material with the "skybox" shader.
class Skybox : public Component {
public:
    static void bind(engine::Binder<Skybox>& binder);

    std::string material;

    void setMaterial(std::shared_ptr<Material> m) { codeMaterial_ = std::move(m); }
    // nullptr when neither a name nor a material from code is set.
    std::shared_ptr<Material> resolveMaterial(MaterialLibrary& library);

private:
    std::shared_ptr<Material> codeMaterial_;
};

}  // namespace engine
