/*
 * Clamps a value into its range and mirrors its 0..1 share onto the fill and handle anchors, at
 * awake and whenever setValue changes it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::setValue(float v) {
    const float clamped = std::clamp(v, minValue, maxValue);
    // Stopping here keeps an unchanged value from firing onValueChanged: at 1 in a range of 0..1,
    // setValue(3) clamps to 1 and ends.
    if (clamped == value) return;
    value = clamped;
    placeVisuals();
    onValueChanged.invoke();
}

float Slider::normalizedValue() const {
    // An empty range would otherwise divide by zero; with 10..20, a value of 15 gives 0.5.
    if (maxValue <= minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::placeVisuals() {
    const float t = normalizedValue();
    if (fillRect) fillRect->anchorMax.x = t;
    if (handleRect) {
        handleRect->anchorMin.x = t;
        handleRect->anchorMax.x = t;
    }
}

void Slider::bind(engine::Binder<Slider>& binder) {
    binder.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
}

}  // namespace engine
