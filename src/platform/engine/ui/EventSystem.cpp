/*
 * Follows each pointer from press to release and routes it to the UI widgets under it. pointerDown
 * finds the topmost target by raycast, walks up its parents and stores the widgets that take the
 * press in a Capture; moves and the release then work on that Capture, wherever the pointer goes.
 * Stick values, scrolling and press counts change at once, while clicks and slider values are
 * queued on the world. As the widgets can vanish before the queue runs, the queued calls check
 * their references again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {

template <class T>
T* liveComponent(const GameObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

bool isRaycastTarget(const GameObject& object) {
    // An Image decides alone: with raycastTarget off, a Button on the same object is not hit
    // itself, though a hit on one of its children still reaches it through pointerDown's walk.
    if (const auto* image = object.getComponent<Image>()) return image->isActiveAndEnabled() && image->raycastTarget;
    return liveComponent<Button>(object) || liveComponent<ScreenButton>(object) || liveComponent<Slider>(object) ||
           liveComponent<VirtualJoystick>(object) || liveComponent<ScrollRect>(object);
}

Rect rectOf(const Component& widget) {
    const auto* rectTransform = widget.getComponent<RectTransform>();
    // Without a RectTransform the rectangle is a default one; drag guards against the zero width
    // this can give.
    return rectTransform ? rectTransform->rect() : Rect{};
}

glm::vec2 stickValue(const VirtualJoystick& stick, const glm::vec2& p) {
    const float radius = stick.radius();
    // Not limited to length 1 here: with a radius of 50, a pointer 100 units right of the centre
    // gives (2, 0).
    return radius > 0.0f ? (p - rectOf(stick).center()) / radius : glm::vec2(0.0f);
}

}  // namespace

GameObject* EventSystem::raycast(const glm::vec2& canvasPos) const {
    std::vector<Canvas*> canvases = world_.findObjectsOfType<Canvas>();
    // Ascending order, so walking backwards meets the highest order first
    // and, among equals, the one later in the hierarchy.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // A paused game's screens take no press: only what runs while paused (the ad) does.
    const bool paused = world_.gamePaused();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->isActiveAndEnabled()) continue;
        if (paused && !(*it)->gameObject().runsWhilePaused()) continue;
        if (GameObject* hit = hitIn((*it)->gameObject(), (*it)->rect(), canvasPos, nullptr, nullptr)) return hit;
    }
    return nullptr;
}

// Searches depth first, children before their parent and later siblings before earlier ones, so
// the first hit is the topmost. `clip` is the area the enclosing viewports leave visible, null for
// no limit. `pendingViewport` is handed down until the walk reaches that object, whose rectangle
// then clips its children.
GameObject* EventSystem::hitIn(const GameObject& node, const Rect& parentRect, const glm::vec2& p, const Rect* clip,
                               const GameObject* pendingViewport) const {
    const auto* rectTransform = node.getComponent<RectTransform>();
    const auto* canvas = node.getComponent<Canvas>();
    const Rect own = rectTransform ? rectTransform->rectIn(parentRect) : canvas ? canvas->rect() : parentRect;

    // A scroll view's viewport hides whatever of its content lies outside it.
    if (const auto* scrollRect = liveComponent<ScrollRect>(node))
        pendingViewport = scrollRect->viewport ? &scrollRect->viewport->gameObject() : &node;
    Rect viewportClip;
    const Rect* childClip = clip;
    if (&node == pendingViewport) {
        // Nested viewports narrow each other: an outer clip of x 0..100 and an own rectangle of
        // 50..200 leave 50..100 for the children.
        viewportClip = clip ? intersect(*clip, own) : own;
        childClip = &viewportClip;
    }

    // Only the clip can skip a whole subtree; a child that sticks out of its parent's rectangle
    // can still be hit.
    if (!childClip || childClip->contains(p)) {
        for (std::size_t i = node.childCount(); i-- > 0;) {
            const GameObject& child = node.child(i);
            // A nested canvas is ranked on its own.
            if (!child.activeInHierarchy() || child.destroyPending() || child.getComponent<Canvas>()) continue;
            if (GameObject* hit = hitIn(child, own, p, childClip, pendingViewport)) return hit;
        }
    }
    // The node itself is tested against the outer clip, not the one it sets for its children.
    if (!rectTransform || (clip && !clip->contains(p)) || !own.contains(p) || !isRaycastTarget(node)) return nullptr;
    return const_cast<GameObject*>(&node);
}

EventSystem::Capture* EventSystem::find(PointerId id) {
    auto it = std::find_if(captures_.begin(), captures_.end(), [id](const Capture& c) { return c.pointer.id == id; });
    return it == captures_.end() ? nullptr : &*it;
}

// pointerDown sets at most one of the three, so the order does not matter; the result is null when
// nothing is dragged.
const Component* EventSystem::draggedWidget(const Capture& capture) {
    if (capture.slider) return capture.slider.get();
    if (capture.joystick) return capture.joystick.get();
    return capture.scrollRect.get();
}

bool EventSystem::capturedByOther(const Component& widget, PointerId id) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.pointer.id != id && draggedWidget(c) == &widget; });
}

void EventSystem::pointerDown(PointerId id, const glm::vec2& canvasPos) {
    // A second press with the same id, its release having been missed, first lets go of the old
    // one. This keeps one capture per pointer, which find relies on.
    pointerCancel(id);
    Capture capture;
    capture.pointer = {id, canvasPos, canvasPos, false};
    capture.dragFrom = canvasPos;
    GameObject* hit = raycast(canvasPos);
    capture.pointer.onUi = hit != nullptr;

    // The nearest widget of each kind at or above the target takes the press.
    GameObject* widget = nullptr;
    bool dragFound = false;
    // One press can take widgets of several kinds. With a label inside a button inside a scroll
    // list, the button and the list are both captured, and drag decides later whether it becomes a
    // click or a scroll. Of the drag widgets only the nearest is taken.
    for (GameObject* o = hit; o; o = o->parent()) {
        if (Button* button = capture.button ? nullptr : liveComponent<Button>(*o)) {
            capture.button = button;
            widget = widget ? widget : o;
        }
        if (ScreenButton* screenButton = capture.screenButton ? nullptr : liveComponent<ScreenButton>(*o)) {
            capture.screenButton = screenButton;
            widget = widget ? widget : o;
        }
        if (!dragFound) {
            if (auto* slider = liveComponent<Slider>(*o)) {
                capture.slider = slider;
            } else if (auto* joystick = liveComponent<VirtualJoystick>(*o)) {
                capture.joystick = joystick;
            } else if (auto* scrollRect = liveComponent<ScrollRect>(*o)) {
                capture.scrollRect = scrollRect;
            }
            dragFound = capture.slider || capture.joystick || capture.scrollRect;
            if (dragFound) widget = widget ? widget : o;
        }
        if (o->getComponent<Canvas>()) break;
    }
    // A stick or slider follows one pointer at a time.
    if (const Component* dragged = draggedWidget(capture); dragged && capturedByOther(*dragged, id)) {
        capture.slider.reset();
        capture.joystick.reset();
        capture.scrollRect.reset();
    }
    // The innermost widget taken becomes the selection; a press that meets none clears it.
    selected_ = Ref<GameObject>(widget);
    capture.clickable = static_cast<bool>(capture.button);
    if (capture.screenButton) capture.screenButton->press();
    if (capture.button) capture.button->press();
    captures_.push_back(std::move(capture));
    // Applied at once, so a stick or slider answers to the press itself, before any movement. The
    // capture must already be in the list, as drag changes the stored one.
    drag(captures_.back());
}

void EventSystem::pointerMove(PointerId id, const glm::vec2& canvasPos) {
    Capture* capture = find(id);
    if (!capture) return;
    capture->pointer.position = canvasPos;
    drag(*capture);
}

void EventSystem::drag(Capture& capture) {
    const glm::vec2 p = capture.pointer.position;
    if (capture.joystick) capture.joystick->setValue(stickValue(*capture.joystick, p));
    if (capture.slider) {
        const Rect r = rectOf(*capture.slider);
        const float width = r.size().x;
        // For a slider from x 100 with width 200, a pointer at 150 gives t = 0.25; with a range of
        // 0 to 10 the value is 2.5.
        const float t = width > 0.0f ? std::clamp((p.x - r.min.x) / width, 0.0f, 1.0f) : 0.0f;
        const float value = capture.slider->minValue + t * (capture.slider->maxValue - capture.slider->minValue);
        world_.queueUiEvent([slider = capture.slider, value] {
            if (slider) slider->setValue(value);
        });
    }
    if (capture.scrollRect) {
        // Measured from the press point, and never undone: once the pointer has moved far enough,
        // coming back does not make it a click again.
        if (!capture.dragging && glm::distance(p, capture.pointer.pressPosition) >= kDragThreshold) {
            capture.dragging = true;
            capture.clickable = false;
        }
        if (capture.dragging) {
            // dragFrom is still the press point on the first step, so the content also catches up
            // with the distance covered below the threshold.
            capture.scrollRect->dragBy(p - capture.dragFrom);
            capture.dragFrom = p;
        }
    }
}

void EventSystem::pointerUp(PointerId id, const glm::vec2& canvasPos) {
    Capture* capture = find(id);
    if (!capture) return;
    capture->pointer.position = canvasPos;
    // The last stretch counts too: it may cross the drag threshold and so rule out the click
    // below.
    drag(*capture);
    if (capture->button && capture->clickable) {
        const GameObject& pressed = capture->button->gameObject();
        const GameObject* over = raycast(canvasPos);
        // The release must be over the pressed button or one of its descendants; sliding off it
        // first drops the click.
        if (over && (over == &pressed || over->isDescendantOf(pressed))) {
            world_.queueUiEvent([button = capture->button] {
                if (button) button->click();
            });
        }
    }
    letGo(*capture);
    // Must come last, since erasing invalidates `capture`.
    erase(id);
}

void EventSystem::pointerCancel(PointerId id) {
    Capture* capture = find(id);
    if (!capture) return;
    letGo(*capture);
    erase(id);
}

// Undoes what the press did: each press() from pointerDown gets its release(), and a stick springs
// back to the centre. Sliders and scroll views stay where they were dragged.
void EventSystem::letGo(Capture& capture) {
    if (capture.screenButton) capture.screenButton->release();
    if (capture.button) capture.button->release();
    if (capture.joystick) capture.joystick->setValue(glm::vec2(0.0f));
}

void EventSystem::erase(PointerId id) {
    std::erase_if(captures_, [id](const Capture& c) { return c.pointer.id == id; });
}

void EventSystem::scroll(const glm::vec2& canvasPos, const glm::vec2& wheel) {
    // The nearest scroll view at or above the target gets the wheel; the walk ends at the canvas,
    // so an enclosing one is not scrolled.
    for (GameObject* o = raycast(canvasPos); o; o = o->parent()) {
        if (auto* scrollRect = liveComponent<ScrollRect>(*o)) {
            scrollRect->scrollBy(wheel);
            return;
        }
        if (o->getComponent<Canvas>()) return;
    }
}

void EventSystem::input() {
    if (world_.gamePaused()) cancelPausedPresses();
    for (Capture& c : captures_) {
        // Widgets switched off during a press are dropped, while the capture stays until its
        // pointer is released. Button::onDisable zeroes the press count itself, so no release is
        // sent here.
        if (c.button && !c.button->isActiveAndEnabled()) c.button.reset();
        if (c.slider && !c.slider->isActiveAndEnabled()) c.slider.reset();
        if (c.joystick && !c.joystick->isActiveAndEnabled()) c.joystick.reset();
        if (c.scrollRect && !c.scrollRect->isActiveAndEnabled()) c.scrollRect.reset();
    }
}

void EventSystem::cancelPausedPresses() {
    // A stick or button held when the game paused lets go, so nothing under
    // the ad moves or clicks when it closes.
    std::vector<PointerId> paused;
    // The ids are collected first because pointerCancel erases from captures_, which must not
    // happen during this loop. The dragged widget decides if there is one, then the button, then
    // the screen button.
    for (const Capture& c : captures_) {
        const Component* widget = draggedWidget(c);
        if (!widget && c.button) widget = c.button.get();
        if (!widget && c.screenButton) widget = c.screenButton.get();
        if (widget && !widget->gameObject().runsWhilePaused()) paused.push_back(c.pointer.id);
    }
    for (PointerId id : paused) pointerCancel(id);
}

void EventSystem::sceneUnloading() {
    // Let go before clearing, while the captures still lead to the widgets.
    for (Capture& c : captures_) letGo(c);
    captures_.clear();
    selected_.reset();
}

// Returns the world's one event system and adds it on first use, so callers need no set-up order.
EventSystem& ensureEventSystem(World& world) {
    if (auto* events = world.system<EventSystem>()) return *events;
    return world.addSystem<EventSystem>(world);
}

}  // namespace engine
