/*
 * Holds the lists of enabled animators and animations, steps them in animate, and serves clips and
 * controllers from the library. The stepping_ flag links the two halves: while animate raises it,
 * a component that leaves is only nulled in its list, and the sweep at the end closes the gaps. A
 * content fault met while loading goes through report and comes back to the caller as nullptr.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneFiles.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    // The cast gives null for any other kind of scene source, and the library then gets no folder.
    if (const auto* content = dynamic_cast<const ContentDirectory*>(&world.sceneSource()))
        library_.setFolder(content->root() / "animations");
}

template <class T>
void AnimationSystem::join(std::vector<T*>& list, T& item) {
    // Joining twice has no effect, so a component is never stepped twice in a pass.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void AnimationSystem::leave(std::vector<T*>& list, T& item) {
    const auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // Erasing mid-step would shift the later entries under the running index: with A, B, C, if A
    // left at index 0, B would move there and the loop would go on to C.
    if (stepping_)
        *it = nullptr;
    else
        list.erase(it);
}

void AnimationSystem::add(Animator& animator) { join(animators_, animator); }
void AnimationSystem::remove(Animator& animator) { leave(animators_, animator); }
void AnimationSystem::add(Animation& animation) { join(animations_, animation); }
void AnimationSystem::remove(Animation& animation) { leave(animations_, animation); }

template <class T>
void AnimationSystem::stepAll(std::vector<T*>& list, double dt) {
    // By index and up to the count at the start: steps may switch components
    // on (they start next frame) or off.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (T* item = list[i]) item->step(dt);
}

void AnimationSystem::animate(double dt) {
    stepping_ = true;
    stepAll(animators_, dt);
    const double real = world_.time().unscaledDeltaTime;
    // Counted after the animators have stepped, so an Animation that one of them switches on is
    // still stepped in this frame.
    const std::size_t count = animations_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animation* a = animations_[i]) a->step(a->unscaledTime ? real : dt);
    stepping_ = false;
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
}

void AnimationSystem::report(const std::string& key, const GameObject& user, const std::string& error) {
    // The key carries a "clip " or "controller " prefix, so a clip and a controller of the same
    // name are each reported.
    if (!reported_.insert(key).second) return;
    user.world().log().error(error + " (used by " + user.path() + ")");
}

std::shared_ptr<const AnimationClip> AnimationSystem::clip(std::string_view name, const GameObject& user) {
    try {
        return library_.clip(name);
    } catch (const ContentError& e) {
        report("clip " + std::string(name), user, e.what());
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view name, const GameObject& user) {
    try {
        return library_.controller(name);
    } catch (const ContentError& e) {
        report("controller " + std::string(name), user, e.what());
        return nullptr;
    }
}

AnimationSystem& ensureAnimation(World& world) {
    if (auto* existing = world.system<AnimationSystem>()) return *existing;
    return world.addSystem<AnimationSystem>(world);
}

}  // namespace engine
