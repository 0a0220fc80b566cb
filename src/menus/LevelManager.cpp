/*
 * Builds the mission selection from the saved completion flags and starts the mission whose icon
 * is tapped. The lock covers are the only record of what is open: LevelChecker switches them off
 * at start, and MadClick later asks locked, which reads the cover and not the saved flags. A
 * refused tap plays a sound and runs one shake at a time, with shaken_ and shakenFrom_ remembering
 * which icon to put back and where.
 */
#include "menus/LevelManager.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "ads/AdRequestPoints.h"
#include "ads/BannerAd.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "shared/SavedProgress.h"
#include "shared/SceneSwitches.h"
#include "menus/SceneNames.h"

namespace menus {

namespace {
// Needs more than kLockChild children: an icon with one child has no cover and gives null, as does
// a null icon.
engine::GameObject* lockCover(engine::GameObject* icon) {
    return icon && icon->childCount() > LevelManager::kLockChild ? &icon->child(LevelManager::kLockChild) : nullptr;
}
}  // namespace

void LevelManager::start() {
    TotalNumberOfLevels = static_cast<std::int32_t>(MadIcons.size());
    LevelChecker();
}

engine::GameObject* LevelManager::icon(int mission) const {
    if (mission < 1 || mission > static_cast<int>(MadIcons.size())) return nullptr;
    return MadIcons[static_cast<std::size_t>(mission - 1)].get();
}

void LevelManager::unlock(int mission) {
    if (engine::GameObject* cover = lockCover(icon(mission))) cover->setActive(false);
}

// A missing icon or cover counts as locked, so a mission number out of range is refused rather
// than started.
bool LevelManager::locked(int mission) const {
    const engine::GameObject* cover = lockCover(icon(mission));
    return !cover || cover->activeSelf();
}

// NextLevel ends the loop as the highest completed mission, gaps included. With 1, 2 and 5 of 20
// completed it is 5, so 6 opens too while 3 and 4 stay locked; with none completed and NextLevel
// at 0, mission 1 opens.
void LevelManager::LevelChecker() {
    const shared::SavedProgress progress(world().prefs());
    for (int i = 1; i <= TotalNumberOfLevels; ++i) {
        if (!progress.levelCompleted(i)) continue;
        unlock(i);
        if (static_cast<std::size_t>(i) <= WonMarks.size())
            shared::setActive(WonMarks[static_cast<std::size_t>(i - 1)], true);
        NextLevel = i;
    }
    // With the last mission completed there is no newer one to open or animate.
    if (NextLevel >= TotalNumberOfLevels) return;
    if (engine::GameObject* newest = icon(NextLevel + 1)) {
        if (auto* attention = newest->getComponent<engine::Animation>()) attention->setEnabled(true);
    }
    NextLevel += 1;
    unlock(NextLevel);
}

void LevelManager::MadClick(int i) {
    if (locked(i)) {
        refuse(i);
        return;
    }
    shared::SavedProgress(world().prefs()).setCurrentLevel(i);
    world().loadScene(SceneToNavigate);
}

void LevelManager::refuse(int mission) {
    if (engine::AudioSource* sound = LockedSound.get()) sound->play();
    engine::GameObject* tile = icon(mission);
    auto* rect = tile ? tile->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // Must come before the position is read: a second tap during a shake would otherwise store the
    // displaced position as the icon's resting place.
    settleShake();
    shaken_ = rect;
    shakenFrom_ = rect->anchoredPosition;
    shaking_ = startRoutine(shake(rect));
}

// Stops a shake under way and puts its icon back where it stood.
void LevelManager::settleShake() {
    if (shaking_.running()) stopRoutine(shaking_);
    // A stopped routine does not reach its own standStill, so it is called here. After a finished
    // shake shaken_ is already empty and nothing moves.
    standStill();
}

void LevelManager::standStill() {
    if (engine::RectTransform* rect = shaken_.get()) rect->anchoredPosition = shakenFrom_;
    shaken_ = {};
}

engine::Routine LevelManager::shake(engine::RectTransform* icon) {
    const engine::Ref<engine::RectTransform> held(icon);
    const double from = world().time().time;
    for (double t = 0.0; t < kShakeSeconds; t = world().time().time - from) {
        const float share = static_cast<float>(t / kShakeSeconds);
        // Three full sine turns under a linear fade: at share 1/12 the sine is 1 and the fade
        // 11/12, which puts the icon 16.5 units to the right.
        const float swing = std::sin(glm::two_pi<float>() * kShakeTurns * share) * (1.0f - share);
        if (engine::RectTransform* rect = held.get()) rect->anchoredPosition.x = shakenFrom_.x + kShakeDistance * swing;
        co_await engine::NextFrame{};
    }
    // The last frame rarely lands exactly on the end, so the exact position is restored.
    standStill();
}

void LevelManager::Reset() {
    ads::ShowInterstitial(world());
    shared::SavedProgress progress(world().prefs());
    // Clears the flags only; the reload then brings the covers back, since unlock can only remove
    // them.
    for (int i = 1; i <= TotalNumberOfLevels; ++i) progress.setLevelFlag(i, 0);
    world().loadScene(SceneNames::LevelManager);
}

void LevelManager::Back() {
    ads::ShowInterstitial(world());
    ads::BannerAd::showBanner = false;
    world().loadScene(SceneNames::LoadingCharacters);
}

void LevelManager::WatchVideo() { ads::ShowRewardedVideo(world()); }

void LevelManager::LevelCompleted(engine::PrefStore& store) {
    shared::SavedProgress(store).recordCurrentLevelCompleted();
}

void LevelManager::bind(engine::Binder<LevelManager>& binder) {
    binder.field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
        .field("SceneToNavigate", &LevelManager::SceneToNavigate)
        .field("MadIcons", &LevelManager::MadIcons)
        .field("NextLevel", &LevelManager::NextLevel)
        .field("WonMarks", &LevelManager::WonMarks)
        .field("LockedSound", &LevelManager::LockedSound)
        .method("MadClick", &LevelManager::MadClick)
        .method("Reset", &LevelManager::Reset)
        .method("Back", &LevelManager::Back)
        .method("WatchVideo", &LevelManager::WatchVideo);
}

}  // namespace menus
