/*
 * Declares the minimap kit's registration entry point, taking the registry by reference.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace kits {

void registerMinimapKitTypes(engine::TypeRegistry& types);

}  // namespace kits
