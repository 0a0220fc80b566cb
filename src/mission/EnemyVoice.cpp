/*
 * Turns changes of the enemy's AI state into sounds by comparing the state in each late update
 * with the one remembered before. start() takes the current state as the baseline, so the state an
 * enemy begins in is silent.
 */
#include "mission/EnemyVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "mission/ParentSearch.h"

namespace mission {

namespace {
void play(const engine::Ref<engine::AudioSource>& sound) {
    if (sound) sound->play();
}

bool calm(kits::AICharacter::State s) {
    return s == kits::AICharacter::State::Idle || s == kits::AICharacter::State::Patrol;
}
}  // namespace

void EnemyVoice::start() {
    enemy_ = findInParents<kits::AICharacter>(gameObject());
    if (enemy_) last_ = enemy_->state();
}

void EnemyVoice::lateUpdate() {
    if (!enemy_) return;
    using State = kits::AICharacter::State;
    const State now = enemy_->state();
    if (now == last_) return;
    // Chase after Attack stays silent: the call needs Idle or Patrol just before it.
    if (now == State::Dead) play(fall);
    else if (now == State::Attack) play(strike);
    else if (now == State::Chase && calm(last_)) play(alert);
    last_ = now;
}

void EnemyVoice::bind(engine::Binder<EnemyVoice>& binder) {
    binder.field("alert", &EnemyVoice::alert).field("strike", &EnemyVoice::strike).field("fall", &EnemyVoice::fall);
}

}  // namespace mission
