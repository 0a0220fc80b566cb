#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

class Button;
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Light;
class MeshRenderer;
class ParticleSystem;
class RectTransform;
class ScreenButton;
class ScrollRect;
class Skybox;
class Text;
class World;

// What the renderer draws, in hierarchy order, found by walking the active
// objects. The lists (and their type lookups) are rebuilt only when the
// world's hierarchy version moves on, or a listed component has gone.
class RenderScene {
public:
    struct UiNode {
        Ref<RectTransform> rect;
        Ref<Image> image;
        Ref<Text> text;
        Ref<ScrollRect> scroll;  // a scroll view on this object: its viewport clips what lies below
        Ref<CanvasGroup> group;    // fades this object and what lies below
        Ref<Button> button;        // drawn pressed down while held
        Ref<ScreenButton> screenButton;
        int parent = -1;  // index of the nearest ancestor node; -1: the canvas
    };
    struct CanvasEntry {
        Ref<Canvas> canvas;
        int order = 0;  // in the hierarchy
        std::vector<UiNode> nodes;  // parents before children
    };

    // True when the lists were rebuilt.
    bool refresh(const World& world);

    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particleSystems_; }
    std::vector<CanvasEntry>& canvases() { return canvases_; }

private:
    void rebuild(const World& world);
    bool anyMissing() const;

    std::uint64_t version_ = 0;
    bool built_ = false;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particleSystems_;
    std::vector<CanvasEntry> canvases_;
    mutable std::vector<const GameObject*> stack_;
};

}  // namespace engine
