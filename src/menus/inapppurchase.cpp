/*
 * Runs a shop display in which one index, currentItem, picks the matching entry of each
 * per-character list. start sets up entry 0; NextItem and PreviousItem go through show, which
 * swaps the old entry for the new one and starts a delayed tornado. lateUpdate derives the coin
 * total, the lock and the arrows from the present state, so other methods need not refresh them.
 * Buy writes ownership and the new balance to the preference store, and Play saves the chosen
 * index before it loads the next scene.
 */
#include "menus/inapppurchase.h"

#include <cctype>

#include "ads/AdRequestPoints.h"
#include "ads/BannerAd.h"
#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared/SavedProgress.h"
#include "shared/SceneSwitches.h"
#include "menus/SceneNames.h"

namespace menus {

using shared::setActive;

namespace {
// Gives null for an index outside the list, so lists of different lengths can share one character
// number: a missing entry is skipped, not read out of range. The pointer leads into the list
// itself and holds only until the list is resized.
template <class T>
const T* entry(const std::vector<T>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

void setEntryActive(const std::vector<engine::Ref<engine::GameObject>>& list, std::int32_t index, bool active) {
    if (const auto* object = entry(list, index)) setActive(*object, active);
}

// The bar keeps its present fill when the value, the bar or its Image component is absent.
void setFill(const engine::Ref<engine::GameObject>& bar, const std::vector<float>& fills, std::int32_t index) {
    const float* fill = entry(fills, index);
    auto* image = bar ? bar->getComponent<engine::Image>() : nullptr;
    if (fill && image) image->setFillAmount(*fill);
}
}  // namespace

// Ownership is looked up by the display object's name, not by its number: reordering the list
// keeps purchases, while renaming an object changes the key they are found under.
bool inapppurchase::owned(std::int32_t character) const {
    const auto* item = entry(items, character);
    return item && *item && shared::SavedProgress(world().prefs()).owns((*item)->name());
}

void inapppurchase::start() {
    setEntryActive(items, 0, true);
    setEntryActive(Car, 0, true);
    if (price) price->text = kOwnedText;
    currentItem = 0;
    // The first hero is granted on each start without a payment, so a new player has one to play.
    if (const auto* first = entry(items, 0); first && *first)
        shared::SavedProgress(world().prefs()).setOwned((*first)->name());
    setActive(BuyButton, false);
    nameHero(0);
    startRoutine(delay_anim());
}

void inapppurchase::nameHero(std::int32_t character) {
    const auto* item = entry(items, character);
    if (!heroName || !item || !*item) return;
    std::string name = (*item)->name();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    heroName->text = name;
}

engine::Routine inapppurchase::delay_anim() {
    co_await engine::WaitSeconds{0.0};
    playAnimation(0);
    co_await engine::WaitSeconds{0.3};
    setEntryActive(tornado, 0, true);
}

void inapppurchase::lateUpdate() {
    if (TotalCoins) TotalCoins->text = std::to_string(shared::SavedProgress(world().prefs()).score());
    // The label's text decides the lock: anything but kOwnedText, or no label at all, shows it.
    // Code that changes the price text therefore changes the lock too.
    setActive(Lockk, !price || price->text != kOwnedText);
    setActive(Left_btn, currentItem != 0);
    setActive(Right_btn, currentItem != kLastCharacter);
}

void inapppurchase::NextItem() {
    // The size becomes signed before 1 is taken off, so an empty list gives -1 and the call
    // returns; an unsigned size would wrap to a huge number.
    if (currentItem >= static_cast<std::int32_t>(items.size()) - 1) return;
    show(currentItem, currentItem + 1);
}

void inapppurchase::PreviousItem() {
    if (currentItem <= 0) return;
    show(currentItem, currentItem - 1);
}

// One call moves every part of the display, so no frame shows a mix.
void inapppurchase::show(std::int32_t from, std::int32_t to) {
    // Has to change before the tornado routines start, since they work out the hero just left from
    // the new index.
    currentItem = to;
    const bool isOwned = owned(to);
    setEntryActive(items, from, false);
    setEntryActive(items, to, true);
    startRoutine(to > from ? tornadoDelayNext() : tornadoDelayPrevious());
    setEntryActive(Car, from, false);
    setEntryActive(Car, to, true);
    playAnimation(to);
    setActive(PlayButton, isOwned);
    setActive(BuyButton, !isOwned);
    if (price) {
        // A hero that is not owned and has no entry in Prices is labelled 0, and Buy returns early
        // for it.
        const auto* cost = entry(Prices, to);
        price->text = isOwned ? kOwnedText : std::to_string(cost ? *cost : 0);
    }
    setFill(Health, P_Health, to);
    setFill(Damage, P_Damage, to);
    setFill(Sprint, P_Sprint, to);
    nameHero(to);
}

// currentItem is already the new index, so the old one lies just below it: going from 1 to 2 hides
// tornado 1. tornadoDelayPrevious mirrors this with the index above.
engine::Routine inapppurchase::tornadoDelayNext() {
    setEntryActive(tornado, currentItem - 1, false);
    co_await showTornadoLater();
}

engine::Routine inapppurchase::tornadoDelayPrevious() {
    setEntryActive(tornado, currentItem + 1, false);
    co_await showTornadoLater();
}

// The character on display when the wait ends, after quick browsing too.
engine::Routine inapppurchase::showTornadoLater() {
    co_await engine::WaitSeconds{kTornadoDelay};
    setEntryActive(tornado, currentItem, true);
}

// The Animator may sit on a child of the display object; without one, or without a state name for
// this character, nothing plays.
void inapppurchase::playAnimation(std::int32_t character) {
    const auto* item = entry(items, character);
    const std::string* state = entry(Animations, character);
    auto* animator = item && *item ? (*item)->getComponentInChildren<engine::Animator>() : nullptr;
    if (animator && state) animator->play(*state);
}

void inapppurchase::Buy() {
    const auto* cost = entry(Prices, currentItem);
    const auto* item = entry(items, currentItem);
    if (!cost || !item || !*item) return;
    engine::PrefStore& store = world().prefs();
    // A balance equal to the price is enough: 500 coins pay for a price of 500 and leave 0. With
    // 499 the panel opens and nothing is stored.
    if (store.read(PlayerPreference, 0) < *cost) {
        setActive(Buy_canvas, true);
        return;
    }
    // Together: a run ended between them would leave a hero owned for free
    // or paid for and not owned.
    const std::string owned = shared::PrefKeys::Item((*item)->name());
    store.writeTogether({{owned, 1}, {PlayerPreference, store.read(PlayerPreference, 0) - *cost}});
    setActive(BuyButton, false);
    setActive(PlayButton, true);
    // Remembered so that Play can still use this hero after the player browses on to one that is
    // not owned.
    BuyItem = currentItem;
    if (price) price->text = kOwnedText;
}

void inapppurchase::Play() {
    ads::ShowInterstitial(world());
    // Saved before the scene change. With hero 3 on display but not owned, and hero 1 bought last,
    // the number saved is 1.
    shared::SavedProgress(world().prefs()).setCurrentItemInPlay(owned(currentItem) ? currentItem : BuyItem);
    world().loadScene(SceneName);
}

// The panel closes as soon as the video is requested, without waiting for its outcome; a later
// change of the coin total appears through lateUpdate, which reads it afresh.
void inapppurchase::WatchVideo() {
    ads::ShowRewardedVideo(world());
    setActive(Buy_canvas, false);
}

void inapppurchase::HideBuy() {
    ads::ShowInterstitial(world());
    setActive(Buy_canvas, false);
}

void inapppurchase::back() {
    ads::ShowInterstitial(world());
    // The flag is static and outlives this scene, so the value set here still holds when the main
    // menu loads.
    ads::BannerAd::showBanner = false;
    world().loadScene(SceneNames::LoadingMainMenu);
}

void inapppurchase::bind(engine::Binder<inapppurchase>& binder) {
    binder.field("items", &inapppurchase::items)
        .field("Car", &inapppurchase::Car)
        .field("Animations", &inapppurchase::Animations)
        .field("Prices", &inapppurchase::Prices)
        .field("price", &inapppurchase::price)
        .field("TotalCoins", &inapppurchase::TotalCoins)
        .field("BuyButton", &inapppurchase::BuyButton)
        .field("PlayButton", &inapppurchase::PlayButton)
        .field("PlayerPreference", &inapppurchase::PlayerPreference)
        .field("Buy_canvas", &inapppurchase::Buy_canvas)
        .field("SceneName", &inapppurchase::SceneName)
        .field("currentItem", &inapppurchase::currentItem)
        .field("BuyItem", &inapppurchase::BuyItem)
        .field("Lockk", &inapppurchase::Lockk)
        .field("Left_btn", &inapppurchase::Left_btn)
        .field("Right_btn", &inapppurchase::Right_btn)
        .field("Health", &inapppurchase::Health)
        .field("Damage", &inapppurchase::Damage)
        .field("Sprint", &inapppurchase::Sprint)
        .field("P_Health", &inapppurchase::P_Health)
        .field("P_Damage", &inapppurchase::P_Damage)
        .field("P_Sprint", &inapppurchase::P_Sprint)
        .field("tornado", &inapppurchase::tornado)
        .field("heroName", &inapppurchase::heroName)
        .method("NextItem", &inapppurchase::NextItem)
        .method("PreviousItem", &inapppurchase::PreviousItem)
        .method("Buy", &inapppurchase::Buy)
        .method("Play", &inapppurchase::Play)
        .method("WatchVideo", &inapppurchase::WatchVideo)
        .method("HideBuy", &inapppurchase::HideBuy)
        .method("back", &inapppurchase::back);
}

}  // namespace menus
