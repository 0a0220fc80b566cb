#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) {
    const float clamped = std::clamp(v, minValue, maxValue);
    if (clamped == value) return;
    value = clamped;
    onValueChanged.invoke();
}

void registerSlider(TypeRegistry& types) {
    types.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
