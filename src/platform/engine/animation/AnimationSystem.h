#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;

// Steps every active and enabled Animator, then every Animation, once per
// frame in the world's animation phase (after routines, before lateUpdate),
// by the scaled frame time (an Animation with unscaledTime by the real one).
// Components join in onEnable and leave in
// onDisable, so a frame never searches the world.
class AnimationSystem final : public WorldSystem {
public:
    // Clips and controllers come from the content folder's animations/ when
    // the world reads a content folder; otherwise only from inline texts.
    explicit AnimationSystem(World& world);

    AnimationLibrary& library() { return library_; }

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Animation& animation);
    void remove(Animation& animation);

    void animate(double dt) override;

    // From the library; a content fault is one error line naming the file,
    // the field and `user` (once per name), and gives nullptr.
    std::shared_ptr<const AnimationClip> clip(std::string_view name, const GameObject& user);
    std::shared_ptr<const AnimatorController> controller(std::string_view name, const GameObject& user);

private:
    template <class T>
    void join(std::vector<T*>& list, T& item);
    template <class T>
    void leave(std::vector<T*>& list, T& item);
    template <class T>
    void stepAll(std::vector<T*>& list, double dt);
    void report(const std::string& key, const GameObject& user, const std::string& error);

    World& world_;
    AnimationLibrary library_;
    // Not owned: each component leaves before it dies. Entries that leave
    // during a step are nulled and swept after it.
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    bool stepping_ = false;
    std::set<std::string, std::less<>> reported_;
};

// The world's animation system, added on first use.
AnimationSystem& ensureAnimation(World& world);

}  // namespace engine
