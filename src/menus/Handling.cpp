/*
 * Runs the main menu: each frame copies the slider's value to the music source found by the tag
 * "sound" and clears the loading bar once it is full, while the other methods answer buttons.
 * Leaving goes through rate_exit, rate_no_exit, then exit_yes or exit_no; the big banner requested
 * at the first step is hidden only by rate_yes, exit_yes or exit_no. need_bar is static, so it
 * outlives the menu object, unlike the other fields.
 */
#include "menus/Handling.h"

#include "ads/AdRequestPoints.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "shared/SavedProgress.h"
#include "shared/SceneSwitches.h"
#include "level/StorePage.h"
#include "menus/SceneNames.h"

namespace menus {

using shared::setActive;

void Handling::start() {
    world().screenSleep().setSleepTimeout(engine::ScreenSleep::kNeverSleep);
    background_sound = world().findWithTag("sound");
    if (background_sound) music_ = background_sound->getComponent<engine::AudioSource>();
}

void Handling::update() {
    updateLoadingBar();
    // The slider wins every frame: a volume set elsewhere on this source lasts only until the next
    // update.
    if (music_ && Vol) music_->setVolume(Vol->value);
}

// need_bar is never raised again here, so on a later visit the first update hides the bar and its
// backdrop without waiting for a fill. Full means exactly 1.0; at 0.99 both stay.
void Handling::updateLoadingBar() {
    const bool full = loading_img && loading_img->fillAmount == 1.0f;
    if (full && need_bar) need_bar = false;
    if (need_bar) return;
    setActive(b_g_img, false);
    if (loading_img) loading_img->gameObject().setActive(false);
}

void Handling::play() { world().loadScene(SceneNames::LoadingCharacters); }

void Handling::rate_exit() {
    ads::RequestBigBannerAd(world());
    setActive(rate_exit_canvas, true);
}

void Handling::rate_yes() {
    ads::HideBigBanner(world());
    setActive(rate_exit_canvas, false);
    shared::SavedProgress(world().prefs()).recordRated();
    world().openAddress(level::storePageAddress());
}

void Handling::rate_no_exit() {
    setActive(rate_exit_canvas, false);
    setActive(exit_canvas, true);
}

void Handling::exit_yes() {
    ads::HideBigBanner(world());
    world().quit();
}

void Handling::exit_no() {
    ads::HideBigBanner(world());
    setActive(exit_canvas, false);
}

// The master volume outlasts the menu; the toggle and its icons do not.
void Handling::VolumeHandler() {
    auto& audio = engine::ensureAudio(world());
    // vloume still holds the state before this press. From true, VolumeOff shows, VolumeOn hides,
    // the master volume becomes 0 and vloume turns false; the next press reverses all of it. The
    // flip must stay last.
    setActive(VolumeOff, vloume);
    setActive(VolumeOn, !vloume);
    audio.setMasterVolume(vloume ? 0.0f : 1.0f);
    vloume = !vloume;
}

void Handling::slider_on() { setActive(Slider_pannel, true); }

void Handling::slider_off() { setActive(Slider_pannel, false); }

void Handling::moreapps() { world().openAddress(level::developerPageAddress()); }

void Handling::hide_CP_Pannel() {
    ads::ShowInterstitial(world());
    setActive(CP_Pannel, false);
}

void Handling::bind(engine::Binder<Handling>& binder) {
    binder.field("rate_exit_canvas", &Handling::rate_exit_canvas)
        .field("exit_canvas", &Handling::exit_canvas)
        .field("vloume", &Handling::vloume)
        .field("VolumeOn", &Handling::VolumeOn)
        .field("VolumeOff", &Handling::VolumeOff)
        .field("CP_Pannel", &Handling::CP_Pannel)
        .field("b_g_img", &Handling::b_g_img)
        .field("loading_img", &Handling::loading_img)
        .field("Slider_pannel", &Handling::Slider_pannel)
        .field("Vol", &Handling::Vol)
        .field("background_sound", &Handling::background_sound)
        .method("play", &Handling::play)
        .method("rate_exit", &Handling::rate_exit)
        .method("rate_yes", &Handling::rate_yes)
        .method("rate_no_exit", &Handling::rate_no_exit)
        .method("exit_yes", &Handling::exit_yes)
        .method("exit_no", &Handling::exit_no)
        .method("VolumeHandler", &Handling::VolumeHandler)
        .method("slider_on", &Handling::slider_on)
        .method("slider_off", &Handling::slider_off)
        .method("moreapps", &Handling::moreapps)
        .method("hide_CP_Pannel", &Handling::hide_CP_Pannel);
}

}  // namespace menus
