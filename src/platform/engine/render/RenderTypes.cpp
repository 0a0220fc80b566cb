/*
 * Registers the components that rendering works with, ParticleSystem among them, in a
 * TypeRegistry, each under a string equal to its C++ class name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Binder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skybox.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types) {
    types.add<MeshRenderer>("MeshRenderer");
    types.add<Camera>("Camera");
    types.add<Light>("Light");
    types.add<Skybox>("Skybox");
    types.add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
