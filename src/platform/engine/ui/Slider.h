#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class RectTransform;

// A draggable value between minValue and maxValue, left (min) to right
// (max). The optional fill and handle rectangles follow the value: the
// fill's anchorMax.x and the handle's anchors.x are set to its 0..1 share.
class Slider : public Component {
public:
    static void bind(engine::Binder<Slider>& binder);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 1.0f;
    SceneEvent onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void setValue(float v);
    // Where the value lies between min and max, 0..1.
    float normalizedValue() const;

protected:
    void awake() override { placeVisuals(); }

private:
    void placeVisuals();
};

}  // namespace engine
