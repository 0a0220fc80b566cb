#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace engine {

void registerText(TypeRegistry& types) {
    types.add<Text>("Text").field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
}

}  // namespace engine
