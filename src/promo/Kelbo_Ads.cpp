#include "promo/Kelbo_Ads.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "promo/CallForData.h"
#include "promo/PromoImages.h"
#include "promo/PromoService.h"

namespace promo {

void Kelbo_Ads::awake() {
    // The panel is this object's canvas: it stays alive over the paused game.
    gameObject().setRunsWhilePaused(true);
}

void Kelbo_Ads::onDisable() { pause_.release(); }

void Kelbo_Ads::ShowInterstitial() {
    using Store = CallForData::parseJSON;
    if (!CallForData::InterstitialAdsCP) return;
    // A catalog that lists only this game has nothing to show.
    if (!Store::InterStitialImage || Store::InterStitialImage->empty()) return;
    if (std::size_t(count) >= Store::InterStitialImage->size() || count < 0) count = 0;
    const std::size_t c = std::size_t(count);
    if (MainImage) showSprite(&MainImage->gameObject(), (*Store::InterStitialImage)[c]);
    if (Name && Store::GameName && c < Store::GameName->size()) Name->text = (*Store::GameName)[c];
    GameLink = Store::link && c < Store::link->size() ? (*Store::link)[c] : std::string();
    setActive(interstitialPanel, true);
    if (!pause_.held()) pause_ = world().pauseGame();
    // A reveal still pending from an earlier call would show the close button too soon.
    if (reveal_.running()) stopRoutine(reveal_);
    reveal_ = startRoutine(ShowCross());
    ++count;
}

engine::Routine Kelbo_Ads::ShowCross() {
    co_await engine::WaitRealSeconds{kCloseRevealSeconds};
    setActive(CrossButton, true);
}

void Kelbo_Ads::InstallNow() {
    openStorePage(world(), GameLink);
    Cross();
}

void Kelbo_Ads::Cross() {
    if (reveal_.running()) stopRoutine(reveal_);
    setActive(interstitialPanel, false);
    setActive(CrossButton, false);
    pause_.release();
}

void Kelbo_Ads::bind(engine::Binder<Kelbo_Ads>& binder) {
    binder.field("MainImage", &Kelbo_Ads::MainImage)
        .field("Name", &Kelbo_Ads::Name)
        .field("interstitialPanel", &Kelbo_Ads::interstitialPanel)
        .field("CrossButton", &Kelbo_Ads::CrossButton)
        .method("ShowInterstitial", &Kelbo_Ads::ShowInterstitial)
        .method("InstallNow", &Kelbo_Ads::InstallNow)
        .method("Cross", &Kelbo_Ads::Cross);
}

}  // namespace promo
