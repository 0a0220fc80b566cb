#pragma once

#include "engine/core/Component.h"

namespace fx {

// A button that shows the test notice.
class ToastExample : public engine::Component {
public:
    static void bind(engine::Binder<ToastExample>& binder);

    static constexpr const char* kText = "This is a Toast";

    void Toast();
};

}  // namespace fx
