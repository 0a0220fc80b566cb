#include "engine/ui/MenuNavigation.h"

#include <cmath>
#include <limits>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kStickThreshold = 0.5f;
constexpr float kHighlightMargin = 8.0f;

bool navigable(const Button& b) { return b.isActiveAndEnabled() && b.interactable; }

}  // namespace

bool MenuNavigation::owns(const GameObject* object) const {
    return object && (object == &gameObject() || object->isDescendantOf(gameObject()));
}

glm::vec2 MenuNavigation::pressedDirection() {
    InputSystem& input = ensureInput(world());
    auto pressed = [&](std::string_view key, std::string_view pad) {
        return input.pressed(InputDevice::Keyboard, key) || input.pressed(InputDevice::Gamepad, pad);
    };
    if (pressed("up", "dpad up")) return {0, 1};
    if (pressed("down", "dpad down")) return {0, -1};
    if (pressed("left", "dpad left")) return {-1, 0};
    if (pressed("right", "dpad right")) return {1, 0};
    const glm::vec2 stick(input.axis("left x"), input.axis("left y"));
    const double now = world().time().unscaledTime;
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < kStickThreshold) {
        nextStickMove_ = 0.0;
        return {0, 0};
    }
    if (now < nextStickMove_) return {0, 0};
    nextStickMove_ = now + kRepeatSeconds;
    return std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(std::copysign(1.0f, stick.x), 0)
                                                 : glm::vec2(0, std::copysign(1.0f, stick.y));
}

Button* MenuNavigation::neighbour(const GameObject& from, const glm::vec2& direction) const {
    const auto* fromRect = from.getComponent<RectTransform>();
    if (!fromRect) return nullptr;
    const glm::vec2 origin = fromRect->rect().center();
    const glm::vec2 across(-direction.y, direction.x);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : gameObject().getComponentsInChildren<Button>()) {
        if (&b->gameObject() == &from || !navigable(*b)) continue;
        const auto* r = b->getComponent<RectTransform>();
        if (!r) continue;
        const glm::vec2 d = r->rect().center() - origin;
        const float along = glm::dot(d, direction);
        if (along <= 1.0f) continue;
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2.0f * std::abs(glm::dot(d, across));
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

GameObject* MenuNavigation::move(const glm::vec2& direction) {
    EventSystem& events = ensureEventSystem(world());
    GameObject* current = events.selected();
    if (!owns(current)) {
        GameObject* first = firstSelected.get();
        if (!first || !first->activeInHierarchy()) {
            for (Button* b : gameObject().getComponentsInChildren<Button>()) {
                if (navigable(*b)) {
                    first = &b->gameObject();
                    break;
                }
            }
        }
        events.setSelected(first);
        return first;
    }
    if (Button* next = neighbour(*current, direction)) events.setSelected(&next->gameObject());
    return events.selected();
}

void MenuNavigation::update() {
    const glm::vec2 direction = pressedDirection();
    if (direction != glm::vec2(0.0f)) move(direction);
    InputSystem& input = ensureInput(world());
    if (input.pressed(InputDevice::Keyboard, "return") || input.pressed(InputDevice::Gamepad, "a")) {
        GameObject* selected = ensureEventSystem(world()).selected();
        if (owns(selected))
            if (auto* button = selected->getComponent<Button>()) {
                Ref<Button> target(button);
                world().queueUiEvent([target] {
                    if (Button* b = target.get()) b->click();
                });
            }
    }
    frameSelection();
}

void MenuNavigation::frameSelection() {
    RectTransform* frame = highlight.get();
    if (!frame) return;
    GameObject* selected = ensureEventSystem(world()).selected();
    const auto* target = owns(selected) ? selected->getComponent<RectTransform>() : nullptr;
    frame->gameObject().setActive(target != nullptr);
    if (!target) return;
    const GameObject* parent = frame->gameObject().parent();
    const auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
    const glm::vec2 parentMin = parentRect ? parentRect->rect().min : glm::vec2(0.0f);
    const Rect r = target->rect();
    frame->anchorMin = frame->anchorMax = frame->pivot = glm::vec2(0.0f);
    frame->anchoredPosition = r.min - parentMin - glm::vec2(kHighlightMargin);
    frame->sizeDelta = r.size() + glm::vec2(2.0f * kHighlightMargin);
}

void MenuNavigation::bind(engine::Binder<MenuNavigation>& binder) {
    binder.field("firstSelected", &MenuNavigation::firstSelected).field("highlight", &MenuNavigation::highlight);
}

}  // namespace engine
