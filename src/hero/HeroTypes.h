#pragma once

#include "engine/core/Reflection.h"

namespace hero {

// Needs the kits' types registered first: the hero classes extend them.
void registerHeroTypes(engine::TypeRegistry& types);

}  // namespace hero
