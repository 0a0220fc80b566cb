#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {

// One icon to draw on the map panel.
struct MinimapBlip {
    // Map units from the panel's centre (the hero): x right, y forward.
    glm::vec2 position{0.0f};
    // Degrees clockwise from the panel's up; 0 unless the marker turns
    // with its target.
    float rotation = 0.0f;
    // Beyond `range`: drawn on the edge.
    bool clamped = false;
    // The marker's icon; valid while the marker lives and keeps it.
    std::string_view icon;
    glm::vec4 color{1.0f};
};

// The map around the hero: the panel is `size` units across and shows
// `range` world units from the hero to its edge, turned so that the hero's
// forward points up. Markers further away sit on the edge of the circle.
class MinimapView : public engine::Component {
public:
    static void bind(engine::Binder<MinimapView>& binder);

    static constexpr const char* kPlayerTag = "Player";

    // The hero; found by tag "Player" while missing.
    engine::Ref<engine::GameObject> player;
    float range = 50.0f;
    float size = 200.0f;

    // Empty when there is no hero.
    std::vector<MinimapBlip> blips() const;
    // The same into `out`, keeping its storage (for a per-frame frontend).
    void blips(std::vector<MinimapBlip>& out) const;

private:
    engine::GameObject* hero() const;

    // The hero found by tag, kept until it reads missing.
    mutable engine::Ref<engine::GameObject> foundPlayer_;
};

}  // namespace kits
