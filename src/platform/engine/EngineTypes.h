#pragma once

namespace engine {

class TypeRegistry;

// The engine's own component types, registered in every world.
void registerEngineTypes(TypeRegistry& types);

}  // namespace engine
