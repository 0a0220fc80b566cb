/*
 * Mirrors the view's blips each frame onto a pool of child images that grows on demand and does
 * not shrink. lateUpdate() has the view fill blips_, then places one dot per blip by index.
 */
#include "kits/minimap/MinimapDots.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kits {

// The view has to sit on the same object; without one lateUpdate() does nothing.
void MinimapDots::start() { view_ = getComponent<MinimapView>(); }

// Creates every dot up to index. The returned reference holds only until a later call grows dots_.
MinimapDots::Dot& MinimapDots::dot(std::size_t index) {
    while (dots_.size() <= index) {
        engine::GameObject& object = world().createObject("Dot" + std::to_string(dots_.size()), &gameObject());
        auto& rect = object.addComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.5f);
        auto& image = object.addComponent<engine::Image>();
        image.raycastTarget = false;
        dots_.push_back({engine::Ref<engine::GameObject>(object), engine::Ref<engine::RectTransform>(rect),
                         engine::Ref<engine::Image>(image)});
    }
    return dots_[index];
}

void MinimapDots::lateUpdate() {
    if (!view_) return;
    view_->blips(blips_);
    for (std::size_t i = 0; i < blips_.size(); ++i) {
        Dot& d = dot(i);
        if (!d.object || !d.rect || !d.image) continue;
        d.object->setActive(true);
        d.rect->anchoredPosition = blips_[i].position;
        d.rect->sizeDelta = glm::vec2(dotSize);
        d.image->color = blips_[i].color;
    }
    // Hides the surplus: with 5 dots and 3 blips, dots 3 and 4 go inactive.
    for (std::size_t i = blips_.size(); i < dots_.size(); ++i)
        if (dots_[i].object) dots_[i].object->setActive(false);
}

void MinimapDots::bind(engine::Binder<MinimapDots>& binder) {
    binder.field("dotSize", &MinimapDots::dotSize);
}

}  // namespace kits
