#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include <glm/glm.hpp>

#include "engine/core/Trackable.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace mission {

// Points the player at the mission objects still to reach (the key, the
// map, the police tape): while one is off the picture, its label stands at
// the edge of the screen on its side, with an arrow that way. A target is
// still to reach while it is on and its trigger is armed.
class ObjectiveArrows : public engine::Component {
public:
    static void bind(engine::Binder<ObjectiveArrows>& binder);

    // Every mission's objects; those of the other missions are off.
    std::vector<engine::Ref<engine::GameObject>> targets;
    // Entry i names target i on its arrow, as "KEY".
    std::vector<std::string> names;
    // One label per target, under this canvas, anchored at its centre.
    std::vector<engine::Ref<engine::Text>> arrows;
    // The cameras that may draw the picture (the hero's, the car's): the one on counts.
    std::vector<engine::Ref<engine::Camera>> cameras;
    // Canvas units kept between a label's centre and the screen's edge.
    float edgeMargin = 110.0f;
    // More at the top, where the timer and the tally stand.
    float topMargin = 250.0f;
    // Aimed at this far above a target's foot.
    float aimHeight = 5.0f;

    // True while target i is still to reach.
    bool pending(std::size_t i) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    const engine::Camera* drawingCamera() const;
    void point(engine::Text& arrow, const std::string& name, glm::vec2 towards, const glm::vec2& half);

    engine::Ref<engine::Canvas> canvas_;
};

}  // namespace mission
