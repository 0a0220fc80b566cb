/*
 * Moves the event system's selection from button to button and queues a tap on the selected one.
 * Each update settles the scope first (this menu or a dialog over it), then reads one direction,
 * moves, handles the confirm keys and places the highlight last, so the frame shows the selection
 * after the move. The selection itself lives in the world's EventSystem, which pointer presses
 * also change, so it is checked again before each use. followDialogs has to run before inScope and
 * neighbour, since both read the scope_ it stores.
 */
#include "engine/ui/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// The larger stick axis has to reach this, so (0.4, 0.4) counts as at rest.
constexpr float kStickThreshold = 0.5f;
constexpr float kHighlightMargin = 8.0f;

bool navigable(const Button& b) { return b.isActiveAndEnabled() && b.interactable; }

// Takes null and objects without a Button, so a selection can be passed in unchecked.
bool navigable(const GameObject* object) {
    const auto* b = object ? object->getComponent<Button>() : nullptr;
    return b && navigable(*b);
}

Rect areaOf(const GameObject& object) {
    if (const auto* rect = object.getComponent<RectTransform>()) return rect->rect();
    if (const auto* canvas = object.getComponent<Canvas>()) return canvas->rect();
    return {};
}

// A shade over the whole menu that stops pointers.
bool covers(const GameObject& child, const Rect& whole) {
    const auto* image = child.getComponent<Image>();
    if (!child.activeInHierarchy() || !image || !image->isActiveAndEnabled() || !image->raycastTarget) return false;
    const Rect r = areaOf(child);
    // Half a unit of slack on each side absorbs rounding: over a menu from 0 to 1920, a shade from
    // 0.3 to 1919.6 still covers it.
    return r.min.x <= whole.min.x + 0.5f && r.min.y <= whole.min.y + 0.5f && r.max.x >= whole.max.x - 0.5f &&
           r.max.y >= whole.max.y - 0.5f;
}

}  // namespace

GameObject& MenuNavigation::scope() const {
    const Rect whole = areaOf(gameObject());
    // Runs backwards because later siblings lie on top, so the last of several open dialogs wins.
    // A shade without a navigable button is passed over, as the selection would have nowhere to go
    // in it.
    for (std::size_t i = gameObject().childCount(); i-- > 0;) {
        GameObject& child = gameObject().child(i);
        if (covers(child, whole) && firstIn(child)) return child;
    }
    return gameObject();
}

bool MenuNavigation::inScope(const GameObject* object) const {
    // While scope_ holds nothing, as before the first followDialogs, this object is the scope.
    const GameObject* within = scope_.get();
    if (!within) within = &gameObject();
    return object && (object == within || object->isDescendantOf(*within));
}

GameObject* MenuNavigation::firstIn(GameObject& within) const {
    for (Button* b : within.getComponentsInChildren<Button>())
        if (navigable(*b)) return &b->gameObject();
    return nullptr;
}

// The selection goes into a dialog as it opens and comes back as it closes.
void MenuNavigation::followDialogs() {
    GameObject& now = scope();
    if (&now == scope_.get()) return;
    // Has to be read before scope_ is overwritten below.
    const bool wasDialog = scope_ && scope_.get() != &gameObject();
    scope_ = Ref<GameObject>(&now);
    EventSystem& events = ensureEventSystem(world());
    GameObject* current = events.selected();
    if (&now != &gameObject()) {
        // When one dialog gives way directly to another, the selection saved first is kept, so the
        // button given back at the end is the menu's and not one from the first dialog.
        if (!wasDialog) beforeDialog_ = Ref<GameObject>(current);
        // inScope already answers for the new scope here. An empty selection stays empty until the
        // first move.
        if (current && !inScope(current)) events.setSelected(firstIn(now));
        return;
    }
    // The saved button returns only if the current one can no longer be used, for example because
    // it was hidden with its dialog.
    if (wasDialog && !navigable(current) && navigable(beforeDialog_.get())) events.setSelected(beforeDialog_.get());
}

glm::vec2 MenuNavigation::pressedDirection() {
    InputSystem& input = ensureInput(world());
    // The tests below run in order and the first match returns, so with up and left together up
    // wins, and keys or d-pad win over the stick.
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
        // Clearing the time at rest lets the next push act at once instead of waiting out the last
        // repeat.
        nextStickMove_ = 0.0;
        return {0, 0};
    }
    if (now < nextStickMove_) return {0, 0};
    // A move at 10.0 holds the stick back until 10.25.
    nextStickMove_ = now + kRepeatSeconds;
    // The larger axis gives a unit step: (0.6, -0.8) becomes (0, -1). A tie goes to the vertical
    // axis.
    return std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(std::copysign(1.0f, stick.x), 0)
                                                 : glm::vec2(0, std::copysign(1.0f, stick.y));
}

namespace {
// What of `box` its scroll lists let through: an entry's rect runs on past
// the list's edge, hidden there, where it must not count as in another row.
Rect shownPart(const GameObject& object, Rect box) {
    // Goes on to the root, so with nested lists the box is cut by each of them.
    for (const GameObject* up = object.parent(); up; up = up->parent())
        if (const auto* list = up->getComponent<ScrollRect>()) {
            const Rect view = list->viewRect();
            box.min = glm::max(box.min, view.min);
            // Keeping max at or above min leaves an entry scrolled out above or below with zero
            // height. It then fails the in-line test for left and right, but keeps its width and
            // can still be reached with up and down.
            box.max = glm::max(box.min, glm::min(box.max, view.max));
        }
    return box;
}
}  // namespace

Button* MenuNavigation::neighbour(const GameObject& from, const glm::vec2& direction) const {
    const auto* fromRect = from.getComponent<RectTransform>();
    if (!fromRect) return nullptr;
    const Rect fromBox = fromRect->rect();
    const glm::vec2 origin = fromBox.center();
    // The direction turned by a quarter: for a move right, (1, 0), it is (0, 1), so spans measure
    // heights.
    const glm::vec2 across(-direction.y, direction.x);
    // A button's extent across the move, to tell one in line with `from`.
    auto acrossSpan = [&](const Rect& box) {
        const float a = glm::dot(box.min, across);
        const float b = glm::dot(box.max, across);
        // Sorted because `across` can point to the negative side: for up it is (-1, 0), which
        // swaps the two ends.
        return glm::vec2(std::min(a, b), std::max(a, b));
    };
    const glm::vec2 fromSpan = acrossSpan(fromBox);
    Button* best = nullptr;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    const GameObject* within = scope_ ? scope_.get() : &gameObject();
    for (Button* b : within->getComponentsInChildren<Button>()) {
        if (&b->gameObject() == &from || !navigable(*b)) continue;
        const auto* r = b->getComponent<RectTransform>();
        if (!r) continue;
        const Rect box = r->rect();
        const glm::vec2 d = box.center() - origin;
        const float along = glm::dot(d, direction);
        // Centres level with the start, or behind it, are no candidates; one unit of slack keeps
        // rounding from making a neighbour in the same row count as above or below.
        if (along <= 1.0f) continue;
        // A button in line (its row for left and right, its column for up and
        // down) beats any off it; among either, straight ahead beats nearer
        // but off to the side.
        const glm::vec2 span = acrossSpan(shownPart(b->gameObject(), box));
        // Spans that merely touch do not overlap, and an empty span is never in line.
        const bool inLine = span.y > span.x && span.x < fromSpan.y && span.y > fromSpan.x;
        // Sideways distance counts double: 100 ahead and 0 aside scores 100, while 60 ahead and 30
        // aside scores 120 and loses.
        const float score = along + 2.0f * std::abs(glm::dot(d, across));
        // The score matters only between two candidates that are both in line or both off it. On a
        // tie the one found earlier stays.
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            bestScore = score;
            bestInLine = inLine;
            best = b;
        }
    }
    return best;
}

GameObject* MenuNavigation::move(const glm::vec2& direction) {
    followDialogs();
    EventSystem& events = ensureEventSystem(world());
    GameObject* current = events.selected();
    // Without a usable selection in scope, the step only picks a starting button and the direction
    // is ignored.
    if (!inScope(current) || !navigable(current)) {
        GameObject* first = firstSelected.get();
        // Inside a dialog a firstSelected of the menu below is out of scope, so the dialog's first
        // button is taken. With no navigable button this is null and the selection is cleared.
        if (!first || !inScope(first) || !navigable(first)) first = firstIn(scope());
        events.setSelected(first);
        return first;
    }
    // With no neighbour that way the selection stays put; it does not wrap round.
    if (Button* next = neighbour(*current, direction)) events.setSelected(&next->gameObject());
    return events.selected();
}

void MenuNavigation::update() {
    followDialogs();
    const glm::vec2 direction = pressedDirection();
    if (direction != glm::vec2(0.0f)) move(direction);
    InputSystem& input = ensureInput(world());
    if (input.pressed(InputDevice::Keyboard, "return") || input.pressed(InputDevice::Gamepad, "a")) {
        GameObject* selected = ensureEventSystem(world()).selected();
        if (inScope(selected) && navigable(selected)) {
            // The tap runs later from the queue, so a Ref is captured and asked again then, in
            // case the button is gone by that time.
            Ref<Button> target(selected->getComponent<Button>());
            world().queueUiEvent([target] {
                if (Button* b = target.get()) b->tap();
            });
        }
    }
    frameSelection();
}

void MenuNavigation::frameSelection() {
    RectTransform* frame = highlight.get();
    if (!frame) return;
    GameObject* selected = ensureEventSystem(world()).selected();
    // inScope refuses null, so `selected` can be used after it.
    const bool shown = inScope(selected) && selected->activeInHierarchy();
    const auto* target = shown ? selected->getComponent<RectTransform>() : nullptr;
    frame->gameObject().setActive(target != nullptr);
    if (!target) return;
    const GameObject* parent = frame->gameObject().parent();
    const auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
    const glm::vec2 parentMin = parentRect ? parentRect->rect().min : glm::vec2(0.0f);
    const Rect r = target->rect();
    // With anchors and pivot at the parent's lower left corner, anchoredPosition is the frame's
    // own lower left corner measured from there, and sizeDelta is its whole size.
    frame->anchorMin = frame->anchorMax = frame->pivot = glm::vec2(0.0f);
    // For a button from 100 to 300 in a parent starting at 20, the position is 72 and the size
    // 216, so the frame runs from 92 to 308.
    frame->anchoredPosition = r.min - parentMin - glm::vec2(kHighlightMargin);
    frame->sizeDelta = r.size() + glm::vec2(2.0f * kHighlightMargin);
}

void MenuNavigation::bind(engine::Binder<MenuNavigation>& binder) {
    binder.field("firstSelected", &MenuNavigation::firstSelected).field("highlight", &MenuNavigation::highlight);
}

}  // namespace engine
