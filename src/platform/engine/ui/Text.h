#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A text label on a canvas.
class Text : public Component {
public:
    std::string text;
    float fontSize = 32.0f;
    glm::vec4 color{1.0f};
};

void registerText(TypeRegistry& types);

}  // namespace engine
