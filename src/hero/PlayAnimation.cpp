/*
 * Plays the named animator state at start, then again after each interval from an endless
 * coroutine.
 */
#include "hero/PlayAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace hero {

void PlayAnimation::start() {
    playOnce();
    startRoutine(replay());
}

void PlayAnimation::playOnce() {
    if (auto* animator = getComponent<engine::Animator>()) animator->play(AnimationName);
}

engine::Routine PlayAnimation::replay() {
    for (;;) {
        // Waits first because start() has already played the state: plays fall at roughly 0, 5 and
        // 10 seconds.
        co_await engine::WaitSeconds{kInterval};
        playOnce();
    }
}

void PlayAnimation::bind(engine::Binder<PlayAnimation>& binder) {
    binder.field("AnimationName", &PlayAnimation::AnimationName);
}

}  // namespace hero
