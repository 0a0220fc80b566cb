#include "hero/OccluderFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "hero/HeroCamera.h"

namespace hero {

namespace {

// The built-in meshes span -0.5..0.5 on each axis: a renderer's world box
// is its transform's image of that cube.
void growByRenderer(const engine::MeshRenderer& renderer, glm::vec3& low, glm::vec3& high) {
    const glm::mat4 model = renderer.transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 at = glm::vec3(model * glm::vec4(local, 1.0f));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
}

// Whether the segment from a to b passes through the box.
bool segmentHitsBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& low, const glm::vec3& high) {
    float enter = 0.0f;
    float leave = 1.0f;
    const glm::vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] < low[axis] || a[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - a[axis]) / d[axis];
        float t1 = (high[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

void OccluderFade::start() {
    camera_ = getComponent<HeroCamera>();
    // The props stand still: their boxes are measured once.
    for (const auto& object : props) {
        if (!object) continue;
        Prop prop{object, glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max()),
                  {}, 1.0f};
        for (engine::MeshRenderer* renderer : object->getComponentsInChildren<engine::MeshRenderer>(true)) {
            growByRenderer(*renderer, prop.low, prop.high);
            prop.parts.push_back({renderer, nullptr});
        }
        if (!prop.parts.empty()) props_.push_back(std::move(prop));
    }
}

float OccluderFade::shownShare(const engine::GameObject& prop) const {
    for (const Prop& p : props_)
        if (p.object.get() == &prop) return p.shown;
    return 1.0f;
}

// The sight lines to the hero's feet, middle and head: a prop across any of
// them fades.
void OccluderFade::lateUpdate() {
    if (!camera_ || !camera_->target || !camera_->target->activeInHierarchy()) return;
    const glm::vec3 eye = transform().position();
    const glm::vec3 feet = camera_->target->transform().position();
    const glm::vec3 up(0.0f, camera_->height, 0.0f);
    const glm::vec3 aims[] = {feet + up * 0.25f, feet + up * 0.6f, feet + up};
    const float dt = static_cast<float>(world().time().deltaTime);
    const float step = 1.0f - std::exp(-fadeRate * dt);
    for (Prop& prop : props_) {
        const bool between = std::any_of(std::begin(aims), std::end(aims), [&](const glm::vec3& aim) {
            return segmentHitsBox(eye, aim, prop.low, prop.high);
        });
        const float wanted = between ? fadedShare : 1.0f;
        if (prop.shown == wanted) continue;
        float shown = prop.shown + (wanted - prop.shown) * step;
        if (std::abs(shown - wanted) < 0.02f) shown = wanted;
        fade(prop, shown);
    }
}

// A faded prop draws with its own copy of each material; back in full it
// draws with the shared ones again.
void OccluderFade::fade(Prop& prop, float shown) {
    prop.shown = shown;
    auto* renderSystem = world().system<engine::RenderSystem>();
    for (Part& part : prop.parts) {
        if (!part.renderer) continue;
        if (shown >= 1.0f) {
            part.renderer->setSharedMaterial(nullptr);
            continue;
        }
        if (!part.faded) {
            // Headless there is no library: the share is kept, nothing is drawn.
            if (!renderSystem) continue;
            part.faded = std::make_shared<engine::Material>(*part.renderer->resolveMaterial(renderSystem->materials()));
        }
        part.faded->setFloat("_Fade", shown);
        part.renderer->setSharedMaterial(part.faded);
    }
}

void OccluderFade::bind(engine::Binder<OccluderFade>& binder) {
    binder.field("props", &OccluderFade::props)
        .field("fadedShare", &OccluderFade::fadedShare)
        .field("fadeRate", &OccluderFade::fadeRate);
}

}  // namespace hero
