#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Image;
class RectTransform;

// Brings a panel in each time it is switched on: its RectTransform glides
// from `offset` (canvas units) away to its place, and with `fade` its Image's
// alpha rises from zero, over `seconds` of unscaled time, easing out. Switched
// off part way, it puts the panel at its place at once, so the layout stays
// the scene's.
class SlideIn : public Component {
public:
    static void bind(engine::Binder<SlideIn>& binder);

    glm::vec2 offset{0.0f, -60.0f};
    float seconds = 0.2f;
    bool fade = false;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void pose(float t);

    RectTransform* rect_ = nullptr;
    Image* image_ = nullptr;
    glm::vec2 place_{0.0f};
    float alpha_ = 1.0f;
    double elapsed_ = 0.0;
    bool running_ = false;
};

}  // namespace engine
