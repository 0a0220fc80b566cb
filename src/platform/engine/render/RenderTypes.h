#pragma once

namespace engine {

class TypeRegistry;

// MeshRenderer, Camera, Light and Skybox, by those names.
void registerRenderTypes(TypeRegistry& types);

}  // namespace engine
