/*
 * Declares the one call that registers the menus' component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace menus {

void registerMenusTypes(engine::TypeRegistry& types);

}  // namespace menus
