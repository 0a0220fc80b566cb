/*
 * Decides in each late update which labels to show, and sets those at the screen's edge toward
 * their targets. lateUpdate() projects a target through the drawing camera, pending() rules out
 * those already dealt with, and point() places and words the label. The lists of targets, names
 * and arrows are matched by index, and the loop runs over the arrows, so a target without an arrow
 * gets no label.
 */
#include "mission/ObjectiveArrows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mission {

void ObjectiveArrows::start() { canvas_ = getComponent<engine::Canvas>(); }

// False too for an index past the list or an empty entry. One enabled trigger collider is enough;
// solid ones do not count.
bool ObjectiveArrows::pending(std::size_t i) const {
    const engine::GameObject* target = i < targets.size() ? targets[i].get() : nullptr;
    if (!target || !target->activeInHierarchy()) return false;
    const auto colliders = target->getComponents<engine::Collider>();
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const engine::Collider* c) { return c->isTrigger && c->enabled(); });
}

// The first active camera in list order wins; with none, lateUpdate() hides the labels.
const engine::Camera* ObjectiveArrows::drawingCamera() const {
    for (const auto& camera : cameras)
        if (camera && camera->isActiveAndEnabled()) return camera.get();
    return nullptr;
}

void ObjectiveArrows::lateUpdate() {
    const engine::Camera* camera = drawingCamera();
    const glm::vec2 half = canvas_ ? canvas_->size() * 0.5f : glm::vec2(engine::Canvas::kReferenceSize) * 0.5f;
    const glm::mat4 toClip = camera ? camera->projectionMatrix() * camera->worldToCameraMatrix() : glm::mat4(1.0f);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        engine::Text* arrow = arrows[i].get();
        if (!arrow) continue;
        bool shown = false;
        if (camera && pending(i)) {
            const glm::vec3 at = targets[i]->transform().position() + glm::vec3(0.0f, aimHeight, 0.0f);
            const glm::vec4 clip = toClip * glm::vec4(at, 1.0f);
            // Over |w|: behind the camera, a target to the right still points right.
            const glm::vec2 onScreen = glm::vec2(clip) / std::max(std::abs(clip.w), 1e-4f);
            // The test on w is needed: clip x 3 with w -6 gives 0.5, which looks inside though the
            // target is behind.
            const bool inPicture = clip.w > 0.0f && std::abs(onScreen.x) <= 1.0f && std::abs(onScreen.y) <= 1.0f;
            if (!inPicture) {
                point(*arrow, i < names.size() ? names[i] : std::string(), onScreen, half);
                shown = true;
            }
        }
        // Switched only on a change, not in each frame.
        if (arrow->gameObject().activeSelf() != shown) arrow->gameObject().setActive(shown);
    }
}

// On the screen's edge where the line from its centre toward the target
// leaves it, the arrow on the side it points.
void ObjectiveArrows::point(engine::Text& arrow, const std::string& name, glm::vec2 towards, const glm::vec2& half) {
    // Dividing by the larger part puts the direction on the edge of a square: (3, 1.5) becomes (1,
    // 0.5). With a half size of (960, 540) and a margin of 110, the label lands at (850, 215).
    const float reach = std::max(std::abs(towards.x), std::abs(towards.y));
    // A target straight behind has no side to point to, so its label goes to the bottom.
    towards = reach > 1e-4f ? towards / reach : glm::vec2(0.0f, -1.0f);
    // Held at zero, or a canvas smaller than its margins would throw the label to the opposite
    // side.
    const glm::vec2 room = glm::max(half - glm::vec2(edgeMargin), glm::vec2(0.0f));
    glm::vec2 at = towards * room;
    // Only lowers labels: with half.y 540 and topMargin 250, one at 430 comes down to 290.
    at.y = std::min(at.y, half.y - topMargin);
    if (auto* rect = arrow.gameObject().getComponent<engine::RectTransform>()) rect->anchoredPosition = at;
    const bool sideways = std::abs(towards.x) >= std::abs(towards.y);
    std::string text;
    if (sideways) text = towards.x > 0.0f ? name + " >" : "< " + name;
    else text = towards.y > 0.0f ? "^ " + name : name + " v";
    if (arrow.text != text) arrow.text = text;
}

void ObjectiveArrows::bind(engine::Binder<ObjectiveArrows>& binder) {
    binder.field("targets", &ObjectiveArrows::targets)
        .field("names", &ObjectiveArrows::names)
        .field("arrows", &ObjectiveArrows::arrows)
        .field("cameras", &ObjectiveArrows::cameras)
        .field("edgeMargin", &ObjectiveArrows::edgeMargin)
        .field("topMargin", &ObjectiveArrows::topMargin)
        .field("aimHeight", &ObjectiveArrows::aimHeight);
}

}  // namespace mission
