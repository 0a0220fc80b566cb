/*
 * Animates a panel's entry: onEnable samples its resting position and alpha, update advances the
 * clock, and pose writes the blend, with a run ending on pose(1) so that the next onEnable samples
 * the resting values again.
 */
#include "engine/ui/SlideIn.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SlideIn::onEnable() {
    rect_ = getComponent<RectTransform>();
    image_ = fade ? getComponent<Image>() : nullptr;
    if (rect_) place_ = rect_->anchoredPosition;
    if (image_) alpha_ = image_->color.a;
    elapsed_ = 0.0;
    running_ = seconds > 0.0f && (rect_ || image_);
    if (running_) pose(0.0f);
}

void SlideIn::onDisable() {
    // A finished run already sits at its place; posing again would overwrite a move made since.
    if (!running_) return;
    running_ = false;
    pose(1.0f);
}

void SlideIn::update() {
    if (!running_) return;
    elapsed_ += world().time().unscaledDeltaTime;
    const float t = std::min(static_cast<float>(elapsed_ / seconds), 1.0f);
    pose(t);
    running_ = t < 1.0f;
}

void SlideIn::pose(float t) {
    // Quick at first, settling at the end.
    const float left = 1.0f - t;
    // Halfway through, t = 0.5 gives 1 - 0.125 = 0.875, so an eighth of the offset is left.
    const float eased = 1.0f - left * left * left;
    if (rect_) rect_->anchoredPosition = place_ + offset * (1.0f - eased);
    if (image_) image_->color.a = alpha_ * eased;
}

void SlideIn::bind(engine::Binder<SlideIn>& binder) {
    binder.field("offset", &SlideIn::offset).field("seconds", &SlideIn::seconds).field("fade", &SlideIn::fade);
}

}  // namespace engine
