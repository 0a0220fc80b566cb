#pragma once

namespace engine {
class TypeRegistry;
}

namespace kits {

// AICharacter and RotatingPart, for scene files.
void registerAiKitTypes(engine::TypeRegistry& types);

}  // namespace kits
