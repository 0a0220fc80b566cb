#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/PrefStore.h"

namespace shared {

// The one table of preference keys. Keys built from a number or a name are
// the prefix followed by the decimal number or the name.
struct PrefKeys {
    static constexpr std::string_view Score = "Score";
    static constexpr std::string_view CurrentLevel = "CurrentLevel";
    static constexpr std::string_view CurrentItemInPlay = "CurrentItemInPlay";
    static constexpr std::string_view Show = "show";
    static constexpr std::string_view Rated = "rated";
    static std::string Level(int mission) { return "Level" + std::to_string(mission); }
    static std::string Item(std::string_view characterObjectName) { return "item" + std::string(characterObjectName); }
};

// "CurrentLevel" reads 1 where a mission is played or briefed, 0 where the
// completion record and the level selection read it.
enum class CurrentLevelReader { Mission, Selection };

// Reads and writes of the saved progress, each with its reader's default.
class SavedProgress {
public:
    explicit SavedProgress(engine::PrefStore& store) : store_(store) {}

    int score() const { return store_.read(PrefKeys::Score, 0); }
    // Read-modify-write of the coin balance, one per defeat or reward. Stops
    // at the ends of the int range instead of wrapping.
    void addScore(int coins) { store_.write(PrefKeys::Score, saturatingAdd(score(), coins)); }

    int currentLevel(CurrentLevelReader reader) const {
        return store_.read(PrefKeys::CurrentLevel, reader == CurrentLevelReader::Mission ? 1 : 0);
    }
    void setCurrentLevel(int mission) { store_.write(PrefKeys::CurrentLevel, mission); }

    int currentItemInPlay() const { return store_.read(PrefKeys::CurrentItemInPlay, 0); }
    void setCurrentItemInPlay(int character) { store_.write(PrefKeys::CurrentItemInPlay, character); }

    // Exactly 1 means completed.
    bool levelCompleted(int mission) const { return store_.read(PrefKeys::Level(mission), 0) == 1; }
    void setLevelFlag(int mission, int value) { store_.write(PrefKeys::Level(mission), value); }
    // The completion record (menus::LevelManager::LevelCompleted): "Level" +
    // "CurrentLevel", read with the selection's default, = 1. Here, below
    // the menus, so that the mission scene records it without them.
    void recordCurrentLevelCompleted() { setLevelFlag(currentLevel(CurrentLevelReader::Selection), 1); }
    // "CurrentLevel" + 1, and that mission's flag = 1, saved together.
    void openNextLevel() {
        const int next = currentLevel(CurrentLevelReader::Selection) + 1;
        const std::string flag = PrefKeys::Level(next);
        store_.writeTogether({{PrefKeys::CurrentLevel, next}, {flag, 1}});
    }

    bool owns(std::string_view characterObjectName) const {
        return store_.read(PrefKeys::Item(characterObjectName), 0) != 0;
    }
    void setOwned(std::string_view characterObjectName) { store_.write(PrefKeys::Item(characterObjectName), 1); }

    bool instructionsConfirmed() const { return store_.read(PrefKeys::Show, 0) != 0; }
    void confirmInstructions() { store_.write(PrefKeys::Show, 1); }
    void recordRated() { store_.write(PrefKeys::Rated, 1); }

    void eraseAll() { store_.eraseAll(); }

private:
    static int saturatingAdd(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        constexpr long long kLow = std::numeric_limits<int>::min();
        constexpr long long kHigh = std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp(sum, kLow, kHigh));
    }

    engine::PrefStore& store_;
};

}  // namespace shared
