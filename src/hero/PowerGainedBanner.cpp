/*
 * Uses keptOn_ to carry a decision from onDisable to the next onEnable: whether the animation
 * should play.
 */
#include "hero/PowerGainedBanner.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace hero {

void PowerGainedBanner::onEnable() {
    if (!keptOn_)
        if (auto* animation = getComponent<engine::Animation>()) animation->play();
    keptOn_ = false;
}

void PowerGainedBanner::onDisable() {
    const engine::GameObject* button = gameObject().parent();
    // activeSelf reads the parent's own switch, so it stays true when only something higher up
    // went off.
    keptOn_ = button && button->activeSelf();
}

}  // namespace hero
