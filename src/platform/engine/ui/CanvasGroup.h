#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// Fades an object's images and labels and all of its descendants' together:
// their colours' alpha is multiplied by `alpha` (by every group above them
// too). Clips animate it to fade panels in; pointers still hit what it fades.
class CanvasGroup : public Component {
public:
    static void bind(engine::Binder<CanvasGroup>& binder);

    float alpha = 1.0f;
};

}  // namespace engine
