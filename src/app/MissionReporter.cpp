/*
 * Follows a mission by polling the world's state once a frame and printing a line for each change
 * it notices. The first frame that has a controller announces the mission; later frames compare
 * enemies, key, story and ending with what was already reported. The outcome moves from running to
 * victory or failure and stays there until a scene unload clears everything for the next mission.
 */
#include "app/MissionReporter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shared/SavedProgress.h"
#include "level/level_setting.h"
#include "level/vGameController.h"
#include "menus/Story.h"
#include "mission/EnemyCharacter.h"

namespace game {

namespace {
using level::vGameController;

// The clock can run below zero before the ending is noticed, so -0.02 is printed as 0.0.
std::string timeLeft() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::max(0.0f, level::level_setting::missiontime));
    return std::string(", time left ") + text + " s";
}
}  // namespace

MissionReporter::MissionReporter(engine::World& world, std::ostream& out) : world_(world), out_(out) {}

void MissionReporter::render() {
    if (outcome_ == Outcome::Failure) return;
    if (!controller_) {
        controller_ = world_.findObjectOfType<vGameController>();
        if (!controller_) return;
        announceMission();
    }
    // This check and the one for failure above keep an ended mission from printing anything more.
    if (outcome_ == Outcome::Victory) return;
    watchEnemies();
    watchKey();
    watchStory();
    // Runs last so that a final defeat in this frame is printed, and its coins added, before the
    // victory line gives the total.
    watchEnding();
}

void MissionReporter::sceneUnloading() {
    outcome_ = Outcome::Running;
    // Dropping the controller makes render() search again and announce the next mission.
    controller_.reset();
    living_.clear();
    watched_.clear();
    enemiesSearched_ = false;
    defeats_ = 0;
    coins_ = 0;
    keyReported_ = false;
    storyReported_ = false;
}

bool MissionReporter::finished() const {
    if (outcome_ == Outcome::Failure) return true;
    if (outcome_ != Outcome::Victory) return false;
    const auto* controller = controller_.get();
    // Without a controller or a canvas there is no screen to wait for, so the victory counts as
    // finished at once.
    return !controller || !controller->canvas_MC || controller->canvas_MC->activeInHierarchy();
}

void MissionReporter::reportStopped(double seconds) {
    // A mission that has ended already has its last line.
    if (outcome_ != Outcome::Running) return;
    char cap[32];
    std::snprintf(cap, sizeof cap, "%g", seconds);
    line(std::string("stopped by --seconds ") + cap + " before the mission ended" + timeLeft());
}

void MissionReporter::announceMission() {
    const int mission = shared::SavedProgress(world_.prefs()).currentLevel(shared::CurrentLevelReader::Mission);
    std::string text = "mission " + std::to_string(mission) + ": defeat " +
                       std::to_string(level::level_setting::enemies_count) + " enemies";
    if (vGameController::missionNeedsKey(mission)) text += " and pick up the key";
    line(text + timeLeft());
}

// Enemies appear as their groups switch on; each defeat is told once.
void MissionReporter::watchEnemies() {
    if (!enemiesSearched_ || enemiesSearchedAt_ != world_.hierarchyVersion()) {
        enemiesSearched_ = true;
        enemiesSearchedAt_ = world_.hierarchyVersion();
        for (mission::EnemyCharacter* enemy : world_.findObjectsOfType<mission::EnemyCharacter>()) {
            // Enemies already dead when first found are never counted. The failed insert skips
            // those found by an earlier search.
            if (enemy->isDead || !watched_.insert(enemy).second) continue;
            living_.push_back({engine::Ref<mission::EnemyCharacter>(enemy), enemy});
        }
    }
    for (auto it = living_.begin(); it != living_.end();) {
        mission::EnemyCharacter* enemy = it->enemy.get();
        if (enemy && !enemy->isDead) {
            ++it;
            continue;
        }
        // Uses the stored address because the reference may already be empty. Leaving the address
        // in the set would hide a later enemy created at the same place.
        watched_.erase(it->at);
        // An enemy that vanished without being seen dead is dropped without a defeat or coins.
        if (enemy) {
            defeats_ += 1;
            coins_ += enemy->score;
            line("enemy defeated (kill " + std::to_string(defeats_) + " of " +
                 std::to_string(level::level_setting::enemies_count) + ", +" + std::to_string(enemy->score) +
                 " coins)" + timeLeft());
        }
        it = living_.erase(it);
    }
}

void MissionReporter::watchKey() {
    if (keyReported_ || !vGameController::key) return;
    keyReported_ = true;
    line("key picked up" + timeLeft());
}

void MissionReporter::watchStory() {
    if (storyReported_) return;
    const auto* story = world_.findObjectOfType<menus::Story>();
    if (!story || !story->check) return;
    storyReported_ = true;
    line("story: the countdown stops until the player continues" + timeLeft());
}

void MissionReporter::watchEnding() {
    // Victory is tested first, so it wins if both flags are set in one frame.
    if (vGameController::Mission) {
        outcome_ = Outcome::Victory;
        line("victory, " + std::to_string(coins_) + " coins earned" + timeLeft());
    } else if (controller_->failed) {
        outcome_ = Outcome::Failure;
        line("failure" + timeLeft());
    }
}

// std::endl flushes, so each line reaches a pipe or log as it happens.
void MissionReporter::line(const std::string& text) { out_ << text << std::endl; }

}  // namespace game
