#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace fx {

// Keeps the selected entry of a vertical scroll list in view: each frame the
// scroll position moves a fixed share of the way towards the entry.
class AutoScrollVertical : public engine::Component {
public:
    // Share of the remaining way covered per frame, per second of fixed step.
    static constexpr float kSpeed = 10.0f;

    // Run-time state, not scene fields.
    engine::Ref<engine::ScrollRect> sr;
    engine::Ref<engine::RectTransform> contentRect;

    void OnUpdateSelected();

protected:
    void awake() override;
    void update() override { OnUpdateSelected(); }
};

}  // namespace fx
