#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace engine {

class Button;
class ScreenButton;
class ScrollRect;
class Slider;
class VirtualJoystick;
struct Rect;

using PointerId = std::int64_t;

// Pointers (the mouse, touches) on the screen-space UI, in canvas units
// (origin bottom-left, +Y up). The frontend feeds them at any time. Widgets
// follow at once (sticks, scroll views, on-screen buttons); button clicks
// and slider handlers run in the input phase, like other UI events.
//
// A press goes to the topmost raycast target under it: higher Canvas
// sortingOrder first, then later in the hierarchy (later siblings, children
// over parents). Targets are objects with a RectTransform and an enabled
// Image with raycastTarget, or, without an Image, an enabled widget. The
// nearest Button, ScreenButton and dragged widget (Slider, VirtualJoystick,
// ScrollRect) at or above the target take the press. A button clicks when
// the same pointer is lifted over it, unless the press became a scroll drag.
class EventSystem final : public WorldSystem {
public:
    static constexpr PointerId kMousePointer = -1;
    // Canvas units a press travels before it scrolls instead of clicking.
    static constexpr float kDragThreshold = 10.0f;

    struct Pointer {
        PointerId id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        // It pressed on the UI: touch look and cameras should leave it alone.
        bool onUi = false;
    };

    explicit EventSystem(World& world) : world_(world) {}

    void pointerDown(PointerId id, const glm::vec2& canvasPos);
    void pointerMove(PointerId id, const glm::vec2& canvasPos);
    void pointerUp(PointerId id, const glm::vec2& canvasPos);
    // Lets go without clicking (focus lost, touch cancelled).
    void pointerCancel(PointerId id);
    // Mouse wheel steps over a scroll view: +Y away from the user, +X right.
    void scroll(const glm::vec2& canvasPos, const glm::vec2& wheel);

    // The topmost raycast target under a canvas point, or nullptr.
    GameObject* raycast(const glm::vec2& canvasPos) const;
    // The widget last pressed; nullptr after a press on nothing.
    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object) { selected_ = Ref<GameObject>(object); }

    // The pointers that are down.
    std::size_t pointerCount() const { return captures_.size(); }
    const Pointer& pointer(std::size_t index) const { return captures_[index].pointer; }

    // Drops presses whose widget was switched off since, and while the game
    // is paused those on the paused screens.
    void input() override;
    void sceneUnloading() override;

private:
    struct Capture {
        Pointer pointer;
        Ref<Button> button;
        Ref<ScreenButton> screenButton;
        Ref<Slider> slider;
        Ref<VirtualJoystick> joystick;
        Ref<ScrollRect> scrollRect;
        glm::vec2 dragFrom{0.0f};
        bool clickable = false;
        bool dragging = false;
    };

    Capture* find(PointerId id);
    void drag(Capture& capture);
    void letGo(Capture& capture);
    void erase(PointerId id);
    static const Component* draggedWidget(const Capture& capture);
    void cancelPausedPresses();
    bool capturedByOther(const Component& widget, PointerId id) const;
    GameObject* hitIn(const GameObject& node, const Rect& parentRect, const glm::vec2& p, const Rect* clip,
                      const GameObject* pendingViewport) const;

    World& world_;
    std::vector<Capture> captures_;
    Ref<GameObject> selected_;
};

// The world's event system, added on first use.
EventSystem& ensureEventSystem(World& world);

}  // namespace engine
