/*
 * Flattens the active object tree into lists of components to draw, and each canvas's UI into an
 * array of nodes linked by parent index. A refresh compares the world's hierarchy version and
 * checks the held references, and walks the tree again only if either shows a change. Components
 * are listed whether enabled or not, so whoever reads the lists has to check that.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Depth first over active objects, parents before children.
template <class Visit>
void walk(const World& world, std::vector<const GameObject*>& stack, Visit visit) {
    stack.clear();
    // Pushed last to first so that the first is popped first: roots 0, 1, 2 go on as 2, 1, 0.
    // Children below follow the same rule.
    for (std::size_t i = world.rootCount(); i-- > 0;) stack.push_back(&world.root(i));
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also drops everything below, as the children are never pushed.
        if (!o->activeInHierarchy()) continue;
        visit(*o);
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->child(i));
    }
}

template <class T>
bool missing(const std::vector<Ref<T>>& refs) {
    for (const auto& r : refs)
        if (!r) return true;
    return false;
}

}  // namespace

bool RenderScene::anyMissing() const {
    if (missing(renderers_) || missing(cameras_) || missing(lights_) || missing(particleSystems_)) return true;
    for (const CanvasEntry& c : canvases_) {
        if (!c.canvas) return true;
        // Only rect is checked, because a node's other references are empty whenever its object
        // lacks that component.
        for (const UiNode& n : c.nodes)
            if (!n.rect) return true;
    }
    return false;
}

bool RenderScene::refresh(const World& world) {
    const std::uint64_t version = world.hierarchyVersion();
    // built_ forces the first build even if the world's version is still 0, the starting value of
    // version_. The scan for gone components runs only when the versions match.
    if (built_ && version == version_ && !anyMissing()) return false;
    version_ = version;
    built_ = true;
    rebuild(world);
    return true;
}

void RenderScene::rebuild(const World& world) {
    renderers_.clear();
    cameras_.clear();
    lights_.clear();
    particleSystems_.clear();
    canvases_.clear();
    // For each object, its canvas (index into canvases_) and UI node index.
    struct Place {
        const GameObject* object;
        int canvas;
        int node;
    };
    std::vector<Place> places;
    auto placeOf = [&](const GameObject* o) -> const Place* {
        // Searched from the back, as a depth-first walk tends to have added the parent recently.
        // The pointer is good only until places grows, so its indices are copied into here.
        for (auto it = places.rbegin(); it != places.rend(); ++it)
            if (it->object == o) return &*it;
        return nullptr;
    };
    walk(world, stack_, [&](const GameObject& o) {
        for (MeshRenderer* r : o.getComponents<MeshRenderer>()) renderers_.emplace_back(r);
        for (Camera* c : o.getComponents<Camera>()) cameras_.emplace_back(c);
        for (Light* l : o.getComponents<Light>()) lights_.emplace_back(l);
        for (ParticleSystem* p : o.getComponents<ParticleSystem>()) particleSystems_.emplace_back(p);

        const Place* parent = o.parent() ? placeOf(o.parent()) : nullptr;
        Place here{&o, parent ? parent->canvas : -1, parent ? parent->node : -1};
        // Only the outermost canvas opens an entry; one nested inside it becomes an ordinary node
        // if it has a RectTransform.
        if (Canvas* canvas = o.getComponent<Canvas>(); canvas && here.canvas < 0) {
            canvases_.push_back({Ref<Canvas>(canvas), static_cast<int>(canvases_.size()), {}});
            here = {&o, static_cast<int>(canvases_.size()) - 1, -1};
        } else if (RectTransform* rect = o.getComponent<RectTransform>(); rect && here.canvas >= 0) {
            auto& nodes = canvases_[static_cast<std::size_t>(here.canvas)].nodes;
            nodes.push_back({Ref<RectTransform>(rect), Ref<Image>(o.getComponent<Image>()),
                             Ref<Text>(o.getComponent<Text>()), Ref<ScrollRect>(o.getComponent<ScrollRect>()),
                             Ref<CanvasGroup>(o.getComponent<CanvasGroup>()), Ref<Button>(o.getComponent<Button>()),
                             Ref<ScreenButton>(o.getComponent<ScreenButton>()), here.node});
            // An object without a RectTransform keeps its parent's index: with panel (node 0) >
            // plain object > label, the label's parent is 0.
            here.node = static_cast<int>(nodes.size()) - 1;
        }
        if (here.canvas >= 0) places.push_back(here);
    });
}

}  // namespace engine
