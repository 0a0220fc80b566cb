#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A button of the on-screen controls (driving, flying). While a pointer that
// pressed it is down, the input system holds InputDevice::Screen
// `buttonName`, so an InputBinding's screen name answers for it.
class ScreenButton : public Component {
public:
    static void bind(engine::Binder<ScreenButton>& binder);

    std::string buttonName;

    // One call each per pointer, from the event system.
    void press();
    void release();
    bool held() const { return pointers_ > 0; }

protected:
    // Nothing stays held when the control is hidden or destroyed.
    void onDisable() override;

private:
    void report(bool down);

    int pointers_ = 0;
};

}  // namespace engine
