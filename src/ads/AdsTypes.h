#pragma once

#include "engine/core/Reflection.h"

namespace ads {

void registerAdsTypes(engine::TypeRegistry& types);

}  // namespace ads
