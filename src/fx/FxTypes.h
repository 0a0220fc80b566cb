#pragma once

namespace engine {
class TypeRegistry;
}

namespace fx {

// The presentation helpers: the mirror and the small UI components.
void registerFxTypes(engine::TypeRegistry& types);

}  // namespace fx
