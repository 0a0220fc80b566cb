#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace hero {

class HeroCamera;

// Fades the props (trees, lamps, planters) that stand between the hero's
// camera on this object and the hero, and brings them back once they are
// out of the way. Walls are not among them: the camera pulls in for those.
class OccluderFade : public engine::Component {
public:
    static void bind(engine::Binder<OccluderFade>& binder);

    std::vector<engine::Ref<engine::GameObject>> props;
    // The share of its pixels a faded prop keeps, and how fast (per second)
    // it fades and comes back.
    float fadedShare = 0.3f;
    float fadeRate = 6.0f;

    // How much of a prop shows now: 1 when not faded.
    float shownShare(const engine::GameObject& prop) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> faded;  // made the first time it fades
    };
    struct Prop {
        engine::Ref<engine::GameObject> object;
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
        std::vector<Part> parts;
        float shown = 1.0f;
    };
    void fade(Prop& prop, float shown);

    engine::Ref<HeroCamera> camera_;
    std::vector<Prop> props_;
};

}  // namespace hero
