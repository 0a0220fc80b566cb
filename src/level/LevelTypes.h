/*
 * Declares the one call that registers the level types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace level {

void registerLevelTypes(engine::TypeRegistry& types);

}  // namespace level
