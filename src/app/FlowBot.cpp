/*
 * Makes at most one button press per input phase, and only once the wait since the last press or
 * scene change is over. pressInScene picks the step, first by scene name and then by which
 * controlling component the scene holds. The shop step keeps hero names and prices, which the
 * mission screen later uses to decide whether to go back and buy. Missions are not steered here:
 * the reporter tells when one has ended and how, and the counts taken from it settle finished and
 * exitCode.
 */
#include "app/FlowBot.h"

#include <algorithm>
#include <ostream>

#include "app/MissionReporter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shared/SavedProgress.h"
#include "level/vGameController.h"
#include "menus/LevelManager.h"
#include "menus/inapppurchase.h"
#include "menus/loading_handler.h"

namespace game {

namespace {
// What a player could press: shown, interactable and, with an Image, drawn.
bool pressable(const engine::Button& button) {
    if (!button.isActiveAndEnabled() || !button.interactable) return false;
    const auto* image = button.gameObject().getComponent<engine::Image>();
    return !image || image->enabled();
}

bool calls(const engine::Button& button, std::string_view method) {
    // A binding can lack a method, so the pointer is tested before its name is read.
    return std::any_of(button.onClick.bindings().begin(), button.onClick.bindings().end(),
                       [&](const auto& b) { return b.method && b.method->name == method; });
}

bool below(const engine::GameObject& object, const engine::GameObject* root) {
    for (const engine::GameObject* at = &object; at; at = at->parent())
        if (at == root) return true;
    return false;
}

engine::Button* buttonOn(const engine::Ref<engine::GameObject>& object) {
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    return button && pressable(*button) ? button : nullptr;
}
}  // namespace

FlowBot::FlowBot(engine::World& world, MissionReporter& reporter, std::ostream& out, int missions)
    : world_(world), reporter_(reporter), out_(out), missions_(missions) {}

int FlowBot::exitCode() const {
    // Before any mission has been played this is 0 == 0, so an endless run stopped that early
    // exits with 0.
    const bool allWon = won_ == played_;
    if (missions_ == 0) return allWon ? 0 : 1;
    return finished() && allWon ? 0 : 1;
}

void FlowBot::input() {
    const std::string& scene = world_.activeSceneName();
    // Entering a scene sets nextPress_ ahead of the clock, so the next line returns and nothing is
    // pressed in that same phase.
    if (scene != scene_) enterScene(scene);
    if (world_.time().time < nextPress_ || finished()) return;
    // The wait starts only after a press was made; a button that is not ready yet is tried again
    // in the next input phase.
    if (pressInScene(scene)) nextPress_ = world_.time().time + kPressInterval;
}

void FlowBot::enterScene(const std::string& name) {
    scene_ = name;
    resultsSeen_ = 0;
    nextPress_ = world_.time().time + kPressInterval;
    line("scene " + name);
}

bool FlowBot::pressInScene(const std::string& name) {
    if (name == "Startup") return confirmInstructions();
    if (name == "MainScene") return pressMethod("play");
    if (world_.findObjectOfType<menus::inapppurchase>()) return shop();
    if (world_.findObjectOfType<menus::LevelManager>()) return chooseMission();
    if (world_.findObjectOfType<level::vGameController>()) return leaveMission();
    return false;
}

bool FlowBot::confirmInstructions() {
    const auto* loader = world_.findObjectOfType<menus::loading_handler>();
    if (!loader || !loader->instruction || !loader->instruction->activeInHierarchy()) return false;
    return pressMethod("ok", loader->instruction.get());
}

bool FlowBot::pressMethod(std::string_view method, const engine::GameObject* under) {
    for (engine::Button* button : world_.findObjectsOfType<engine::Button>()) {
        if (!pressable(*button) || !calls(*button, method)) continue;
        if (under && !below(button->gameObject(), under)) continue;
        press(*button);
        return true;
    }
    return false;
}

// One step a press: towards the character to play, then buy it or play it.
bool FlowBot::shop() {
    auto* shop = world_.findObjectOfType<menus::inapppurchase>();
    prices_.assign(shop->Prices.begin(), shop->Prices.end());
    heroNames_.clear();
    // An empty slot still gets an entry, so an index means the same hero in items, heroNames_ and
    // prices_.
    for (const auto& item : shop->items) heroNames_.push_back(item ? item->name() : std::string());
    const int wanted = heroToPlay();
    const int shown = shop->currentItem;
    if (shown != wanted) {
        // With 0 shown and 2 wanted this presses Right_btn and returns; a later call reads
        // currentItem afresh and goes on from there.
        engine::Button* arrow = buttonOn(shown < wanted ? shop->Right_btn : shop->Left_btn);
        if (arrow) press(*arrow);
        return arrow != nullptr;
    }
    const bool owned = shop->owned(shown);
    engine::Button* button = buttonOn(owned ? shop->PlayButton : shop->BuyButton);
    if (!button) return false;
    line(owned ? "shop: playing " + heroNames_[shown]
               : "shop: bought " + heroNames_[shown] + " for " + std::to_string(prices_[shown]) + " coins");
    press(*button);
    return true;
}

// The highest hero owned, or the one after it when the coins reach its price.
int FlowBot::heroToPlay() const {
    const shared::SavedProgress progress(world_.prefs());
    // The highest index owned wins even over gaps: owning 0 and 2 gives 2, and only hero 3 is then
    // priced. Owning none also gives 0.
    int owned = 0;
    for (std::size_t k = 0; k < heroNames_.size(); ++k)
        if (progress.owns(heroNames_[k])) owned = static_cast<int>(k);
    const auto next = static_cast<std::size_t>(owned + 1);
    if (next < heroNames_.size() && next < prices_.size() && progress.score() >= prices_[next])
        return static_cast<int>(next);
    return owned;
}

bool FlowBot::wantsNewHero() const {
    const shared::SavedProgress progress(world_.prefs());
    const int hero = heroToPlay();
    // The empty check must come first: before a shop visit there are no names, and index 0 would
    // be past the end.
    return !heroNames_.empty() && !progress.owns(heroNames_[static_cast<std::size_t>(hero)]);
}

// Back to the shop when a new hero is affordable, else the newest mission.
bool FlowBot::chooseMission() {
    auto* selection = world_.findObjectOfType<menus::LevelManager>();
    if (wantsNewHero()) return pressMethod("Back");
    const int mission = selection->NextLevel;
    if (mission < 1 || mission > static_cast<int>(selection->MadIcons.size())) return false;
    // NextLevel counts from 1 and the icons from 0, so mission 3 is MadIcons[2].
    engine::Button* icon = buttonOn(selection->MadIcons[static_cast<std::size_t>(mission - 1)]);
    if (icon) press(*icon);
    return icon != nullptr;
}

// The mission is the AutoplayBot's; once it has ended, on to the next one
// (or the same again after a failure).
bool FlowBot::leaveMission() {
    if (!reporter_.finished()) return false;
    // This point is reached again while the results are up, and resultsSeen_ keeps one ended
    // mission from being counted twice.
    if (resultsSeen_ == 0) {
        resultsSeen_ = 1;
        played_ += 1;
        const bool won = reporter_.outcome() == MissionReporter::Outcome::Victory;
        if (won) won_ += 1;
        line(std::string("mission ") + (won ? "won" : "lost") + " (" + std::to_string(won_) + " of " +
             std::to_string(played_) + " won)");
    }
    if (finished()) return false;
    const bool won = reporter_.outcome() == MissionReporter::Outcome::Victory;
    return pressMethod(won ? "Next_Level" : "Restart");
}

void FlowBot::press(engine::Button& button) {
    // The click runs later from the world's queue, by when the button may be gone, so a Ref is
    // kept and tested rather than a bare pointer.
    world_.queueUiEvent([ref = engine::Ref<engine::Button>(&button)] {
        if (ref) ref->click();
    });
}

// endl flushes, so whoever reads the stream sees each line as it happens.
void FlowBot::line(const std::string& text) { out_ << text << std::endl; }

}  // namespace game
