#pragma once

namespace engine {
class TypeRegistry;
}

namespace hero {

// Needs the kits' types registered first: the hero classes extend them.
void registerHeroTypes(engine::TypeRegistry& types);

}  // namespace hero
