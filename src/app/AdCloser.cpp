/*
 * Finds the button that closes whatever covers the game and clicks it after a fixed wait. Each
 * input() picks one button, an ad's before the promotion panel's, and compares it with the one
 * seen last. A change restarts the wait; the same button, once the wait is over, is clicked
 * through the UI event queue.
 */
#include "app/AdCloser.h"

#include "promo/Kelbo_Ads.h"
#include "sdk/SimulatedAdNetworks.h"

namespace game {

namespace {
engine::Button* shownButton(const engine::World& world, const char* path) {
    engine::GameObject* object = world.find(path);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    return button && button->isActiveAndEnabled() && button->interactable ? button : nullptr;
}
}  // namespace

engine::Button* AdCloser::adButton() const {
    auto* networks = world_.system<sdk::SimulatedAdNetworks>();
    const sdk::FullScreenShow* show = networks ? networks->display().current() : nullptr;
    if (!show) return nullptr;
    // Skipping a rewarded video loses its reward; its close shows at the end.
    if (show->video && !show->rewarded)
        if (engine::Button* skip = shownButton(world_, "SdkAdLayer/FullScreenAd/Skip")) return skip;
    // Without a button the bot simply waits, and the video plays on to its reward.
    if (show->video && show->rewarded && !networks->display().videoEnded()) return nullptr;
    // A plain video whose Skip cannot be pressed yet also ends up here.
    return shownButton(world_, "SdkAdLayer/FullScreenAd/Close");
}

engine::Button* AdCloser::promotionClose() const {
    auto* panel = world_.findObjectOfType<promo::Kelbo_Ads>();
    if (!panel || !panel->CrossButton || !panel->CrossButton->activeInHierarchy()) return nullptr;
    auto* button = panel->CrossButton->getComponent<engine::Button>();
    return button && button->isActiveAndEnabled() && button->interactable ? button : nullptr;
}

void AdCloser::input() {
    engine::Button* button = adButton();
    if (!button) button = promotionClose();
    // Unscaled time keeps the wait running while the game is paused under an ad.
    const double now = world_.time().unscaledTime;
    // Also taken when the button disappears, so the next one to show gets a full wait.
    if (button != seen_.get()) {
        seen_ = engine::Ref<engine::Button>(button);
        seenAt_ = now;
        return;
    }
    // A button first seen at 10.0 is pressed on the first input from 10.3 on; epsilon absorbs
    // rounding in the difference.
    if (!button || now - seenAt_ < kReactionSeconds - engine::Time::epsilon) return;
    // Forgetting the button makes one that still shows count as new, so a second click comes only
    // after another full wait.
    seen_ = {};
    ++closed_;
    // The click runs later, when the button may be gone, hence the Ref and its test.
    world_.queueUiEvent([ref = engine::Ref<engine::Button>(button)] {
        if (ref) ref->click();
    });
}

}  // namespace game
