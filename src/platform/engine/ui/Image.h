#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A picture on a canvas. `sprite` names a texture of the content folder;
// `fillAmount` 0..1 crops it for bars and gauges. Switching the component
// off hides the picture but keeps the object (and its button) in place.
class Image : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    bool filled = false;

    void setFillAmount(float amount);
};

void registerImage(TypeRegistry& types);

}  // namespace engine
