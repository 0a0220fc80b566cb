#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Button;
class RectTransform;
// Keyboard and gamepad for a menu: arrows, the d-pad or the left stick move
// the event system's selection to the nearest button below this object in
// that direction; Return or the pad's A clicks it. The first move selects
// `firstSelected` (else the first button). `highlight`, when set, is framed
// around the selected button. An open dialog (a later child that covers the
// whole menu, takes pointers and holds buttons) keeps the selection inside
// it: it moves to the dialog's first button as the dialog opens, and back to
// where it was as the dialog closes.
class MenuNavigation : public Component {
public:
    static void bind(engine::Binder<MenuNavigation>& binder);

    // The left stick repeats a held direction this often (unscaled seconds).
    static constexpr double kRepeatSeconds = 0.25;

    Ref<GameObject> firstSelected;
    Ref<RectTransform> highlight;

    // Moves the selection one step; returns the newly selected object.
    GameObject* move(const glm::vec2& direction);
    // The button that would be chosen from `from` in `direction`, or nullptr.
    Button* neighbour(const GameObject& from, const glm::vec2& direction) const;

protected:
    void update() override;

private:
    glm::vec2 pressedDirection();
    // The open dialog, or this object.
    GameObject& scope() const;
    bool inScope(const GameObject* object) const;
    GameObject* firstIn(GameObject& scope) const;
    void followDialogs();
    void frameSelection();

    double nextStickMove_ = 0.0;
    Ref<GameObject> scope_;
    // The selection when a dialog opened, given back when it closes.
    Ref<GameObject> beforeDialog_;
};

}  // namespace engine
