/*
 * Keeps a tree of scene objects and decides when their components wake and go live. An object is
 * active only when it is born, is no prefab template, has its own flag set and has no inactive
 * parent. That result is cached, and refreshActive pushes a change of it down the tree. A new tree
 * goes through birth instead, which settles all flags before the first hook runs.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, int instanceId)
    : world_(world), name_(std::move(name)), instanceId_(instanceId), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    name_ = std::move(name);
    world_.markRenamed();
}

void GameObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    world_.markRenamed();
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::refreshActive() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool should = born_ && !asset_ && activeSelf_ && parentActive;
    // Children depend on this object only through activeInHierarchy_, so an unchanged result ends
    // the walk. Setting activeSelf_ under an inactive parent therefore runs no hook.
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    world_.markOrderDirty();
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (should && !c.awoken_) {
            // Set before the call, so a hook that leads back here cannot run awake twice.
            c.awoken_ = true;
            c.awake();
        }
        c.refreshLive();
        if (!should) c.stopAllRoutines();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive();
}

void GameObject::birth() {
    settleActive();
    wakeComponents();
}

void GameObject::settleActive() {
    born_ = true;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    activeInHierarchy_ = !asset_ && activeSelf_ && parentActive;
    // Parents settle before their children, which read the parent's result.
    for (auto& child : children_) child->settleActive();
    world_.markOrderDirty();
}

void GameObject::wakeComponents() {
    // Everything below is inactive too; its components wake in refreshActive once the branch is
    // first activated.
    if (!activeInHierarchy_) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        c.refreshLive();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->wakeComponents();
}

void GameObject::setParent(GameObject* newParent) {
    // Refuses a move that changes nothing or would put the object inside its own subtree, making a
    // cycle.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(*this))) return;
    // Read while the old parent is still in place; afterwards the world pose would be computed
    // from the new one.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    std::unique_ptr<GameObject> self = world_.detach(*this);
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        world_.roots_.push_back(std::move(self));
    }
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    world_.markOrderDirty();
    refreshActive();
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    std::size_t begin = 0;
    // For "A/B" (size 3) segments begin at 0 and 2, then begin becomes 4 and the loop ends. A
    // segment without a match makes `at` null, which is returned.
    while (at && begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view segment = path.substr(begin, end - begin);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == segment && !child->pendingDestroy_) {
                next = child.get();
                break;
            }
        }
        at = next;
        begin = end + 1;
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

bool GameObject::runsWhilePaused() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->runsWhilePaused_) return true;
    return false;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::addComponent(const TypeInfo& type) {
    return attach(type.create(), type);
}

Component& GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    // Set before awake runs, because look-ups from the hook go through object_ and kinds_. On an
    // inactive object awake waits for the first activation.
    c.object_ = this;
    c.type_ = &type;
    c.kinds_ = &type.kinds;
    components_.push_back(std::move(component));
    world_.markOrderDirty();
    if (activeInHierarchy_) {
        c.awoken_ = true;
        c.awake();
        c.refreshLive();
    }
    return c;
}

}  // namespace engine
