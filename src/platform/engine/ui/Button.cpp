/*
 * Runs a button's click handlers and shows it pressed by darkening its Image. A tap holds the
 * button, schedules its release and clicks.
 */
#include "engine/ui/Button.h"

#include "engine/core/Binder.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

bool Button::tap() {
    if (!interactable || !isActiveAndEnabled()) return false;
    hold();
    startRoutine(letGoSoon());
    return click();
}

Routine Button::letGoSoon() {
    co_await WaitRealSeconds{kTapSeconds};
    letGo();
}

void Button::hold() {
    // A second hold must not get further: it would save the darkened colour as the rest colour.
    if (held_ || !interactable || !isActiveAndEnabled()) return;
    held_ = true;
    if (Image* image = getComponent<Image>()) {
        restColor_ = image->color;
        heldColor_ = glm::vec4(glm::vec3(restColor_) * kHeldShade, restColor_.a);
        image->color = heldColor_;
    }
}

void Button::letGo() {
    if (!held_) return;
    held_ = false;
    Image* image = getComponent<Image>();
    // A colour that something else set during the hold is kept.
    if (image && image->color == heldColor_) image->color = restColor_;
}

void Button::bind(engine::Binder<Button>& binder) {
    binder.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace engine
