#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/KindCache.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct TypeInfo;

inline constexpr std::string_view kUntagged = "Untagged";

// A node of the scene: a name, a tag, a layer, an active flag, a transform,
// its children and an ordered list of components. The world owns the roots
// and every object owns its children.
class GameObject final : public Trackable {
public:
    GameObject(World& world, std::string name, int instanceId);
    ~GameObject();

    World& world() const { return world_; }
    int instanceId() const { return instanceId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // The never active template of a prefab file (the root of one).
    bool isPrefabAsset() const { return asset_; }
    // Marked for destruction at the end of a frame (now or after a delay).
    bool destroyPending() const { return pendingDestroy_; }

    // Marks this object and its children as part of what stays alive while
    // the game is paused (World::pauseGame): a full-screen ad's own screen.
    void setRunsWhilePaused(bool runs) { runsWhilePaused_ = runs; }
    bool runsWhilePaused() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // Moves this object under `newParent` (nullptr: to the roots), keeping
    // its world position and rotation.
    void setParent(GameObject* newParent);
    // The child at a relative path "A/B", looking at active and inactive ones.
    GameObject* findChild(std::string_view path) const;
    bool isDescendantOf(const GameObject& ancestor) const;
    // "Root/Child/Leaf".
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // getComponents without a vector of its own.
    template <class T>
    void appendComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

private:
    friend class World;
    friend class SceneBuilder;

    Component& attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void refreshActive();
    // Marks a freshly built tree as part of the world, then runs awake and
    // onEnable once every object of it is active, so that hooks can find
    // objects that come later in the file.
    void birth();
    void settleActive();
    void wakeComponents();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World& world_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    int instanceId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool born_ = false;
    bool keepAcrossLoads_ = false;
    bool asset_ = false;
    bool pendingDestroy_ = false;
    bool runsWhilePaused_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = c->kinds_->template as<T>(*c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    appendComponents(out);
    return out;
}

template <class T>
void GameObject::appendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = c->kinds_->template as<T>(*c)) out.push_back(t);
    }
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = c->kinds_->template as<T>(*c)) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
