#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Every component type of the game, by its class name.
void registerGameTypes(engine::TypeRegistry& types);

}  // namespace game
