#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

}  // namespace engine
