#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"
#include "kits/minimap/MinimapView.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kits {

// Draws the map's blips as small images under the MinimapView's panel: one
// child dot per blip, made once and reused, hidden when not needed.
class MinimapDots : public engine::Component {
public:
    static void bind(engine::Binder<MinimapDots>& binder);

    float dotSize = 14.0f;

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Dot {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> image;
    };
    Dot& dot(std::size_t index);

    engine::Ref<MinimapView> view_;
    std::vector<MinimapBlip> blips_;
    std::vector<Dot> dots_;
};

}  // namespace kits
