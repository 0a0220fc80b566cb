/*
 * Binds a light's colour, intensity and shadow settings to field names; its direction comes from
 * the transform instead.
 */
#include "engine/render/Light.h"

#include "engine/core/Binder.h"
#include "engine/core/Transform.h"

namespace engine {

void Light::bind(engine::Binder<Light>& binder) {
    binder.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine
