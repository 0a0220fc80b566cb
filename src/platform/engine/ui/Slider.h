#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// A draggable value between minValue and maxValue.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 1.0f;
    SceneEvent onValueChanged;

    void setValue(float v);
};

void registerSlider(TypeRegistry& types);

}  // namespace engine
