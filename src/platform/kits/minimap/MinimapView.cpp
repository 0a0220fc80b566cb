/*
 * Turns the world's markers into icons on a round panel centred on the hero. Each query starts
 * from hero(), takes a flattened forward and right pair from it, and projects every marker's
 * offset onto that pair, so the panel turns as the hero turns. The queries are const, yet hero()
 * may refresh the cached tag lookup.
 */
#include "kits/minimap/MinimapView.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/minimap/MinimapMarkers.h"

namespace kits {

namespace {

// Heading on the ground plane, in degrees clockwise from +Z seen from above.
float headingDegrees(const glm::vec3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

engine::GameObject* MinimapView::hero() const {
    if (player) return player.get();
    // The world is searched only while the cached reference reads missing; if nothing has the tag,
    // the search repeats on every call.
    if (foundPlayer_.missing()) foundPlayer_ = world().findWithTag(kPlayerTag);
    return foundPlayer_.get();
}

std::vector<MinimapBlip> MinimapView::blips() const {
    std::vector<MinimapBlip> out;
    blips(out);
    return out;
}

void MinimapView::blips(std::vector<MinimapBlip>& out) const {
    out.clear();
    const engine::GameObject* me = hero();
    const auto* markers = world().system<MinimapMarkers>();
    // Checked after the clear, so `out` ends up empty, and before the division by `range`.
    if (!me || !markers || range <= 0.0f) return;

    const glm::vec3 centre = me->transform().position();
    glm::vec3 forward = me->transform().forward();
    forward.y = 0.0f;
    // A hero looking straight up or down keeps the map facing +Z.
    forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    // Left-handed: right of forward (x, z) is (z, -x).
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    const float heroHeading = headingDegrees(forward);
    const float radius = size * 0.5f;
    // Panel units per world unit: size 200 and range 50 give 2, so a target 80 away lands at 160
    // and is pulled back to 100.
    const float scale = radius / range;

    for (const MinimapMarker* marker : markers->markers()) {
        const engine::GameObject* target = marker->target.get();
        if (!target || !target->activeInHierarchy()) continue;
        const glm::vec3 offset = target->transform().position() - centre;
        MinimapBlip blip;
        blip.position = glm::vec2(glm::dot(offset, right), glm::dot(offset, forward)) * scale;
        const float distance = glm::length(blip.position);
        if (distance > radius) {
            blip.position *= radius / distance;
            blip.clamped = true;
        }
        // The remainder picks the short way round: target 350 minus hero 10 is 340, stored as -20.
        if (marker->rotateWithTarget)
            blip.rotation = std::remainder(headingDegrees(target->transform().forward()) - heroHeading, 360.0f);
        blip.icon = marker->icon;
        blip.color = marker->color;
        out.push_back(blip);
    }
}

void MinimapView::bind(engine::Binder<MinimapView>& binder) {
    binder.field("player", &MinimapView::player).field("range", &MinimapView::range).field("size", &MinimapView::size);
}

}  // namespace kits
