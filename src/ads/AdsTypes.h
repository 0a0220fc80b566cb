/*
 * Declares the one call that registers the ad component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace ads {

void registerAdsTypes(engine::TypeRegistry& types);

}  // namespace ads
