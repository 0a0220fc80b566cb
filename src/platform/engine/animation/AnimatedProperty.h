#pragma once

#include <string_view>

namespace engine {

// A component that lets clips drive some of its floats through its own code
// (a clamp, a redraw) instead of by writing the registered field directly.
// Components derive from it next to Component.
class AnimatedProperty {
public:
    virtual ~AnimatedProperty();

    // An index for the float called `name`, or -1 when there is none. Asked
    // once, when a clip binds to the component.
    virtual int animatedFloatIndex(std::string_view name) const = 0;
    virtual void setAnimatedFloat(int index, float value) = 0;

protected:
    AnimatedProperty() = default;
    AnimatedProperty(const AnimatedProperty&) = default;
    AnimatedProperty& operator=(const AnimatedProperty&) = default;
};

}  // namespace engine
