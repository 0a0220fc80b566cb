/*
 * Makes the two AI kit components known to a type registry under their class names.
 */
#include "kits/ai/AiKitTypes.h"

#include "engine/core/Binder.h"
#include "kits/ai/AICharacter.h"
#include "kits/ai/RotatingPart.h"

namespace kits {

void registerAiKitTypes(engine::TypeRegistry& types) {
    types.add<AICharacter>("AICharacter");
    types.add<RotatingPart>("RotatingPart");
}

}  // namespace kits
