/*
 * Declares the single entry point that registers the mission component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace mission {

void registerMissionTypes(engine::TypeRegistry& types);

}  // namespace mission
