/*
 * Tests the mission selection screen: a small built scene is loaded and the checks look at which
 * icons it opens, marks and animates for given saved flags. Tests store any preferences first,
 * call open() to load the screen, then act through clicks or direct component calls and read the
 * outcome from the scene, the preference store or the ad requests. A scene change is checked one
 * frame after the action that asks for it. The fixture's commit counter can cut saving short, to
 * see that linked values are stored together.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "menus/LevelManager.h"
#include "menus/LevelManagerFunctions.h"
#include "menus/MenusFixture.h"

using menus_test::MenuWorld;
using menus_test::withAds;
using menus_test::withEmpty;
using ::testing::ElementsAre;

namespace {

constexpr int kIcons = 5;

// Five icons 300 units apart, each with its number at child 0, the lock
// cover at child 1 and a hidden won mark, the attention animation off, and a
// button for MadClick(i).
std::string selectionScene() {
    std::string icons, refs, marks;
    for (int i = 1; i <= kIcons; ++i) {
        const std::string n = std::to_string(i);
        // A comma goes in front of each entry but the first, so the JSON list has no stray one.
        // Icon 4 lands at x = 1200, a value the shake test relies on.
        icons += std::string(i > 1 ? ", " : "") + R"({"name": "Icon)" + n + R"(", "components": [
            {"type": "RectTransform", "anchoredPosition": [)" + std::to_string(300 * i) + R"(, 0]},
            {"type": "Animation", "clip": "pulse", "enabled": false},
            {"type": "Button", "onClick": [{"target": "Screen", "component": "LevelManager", "method": "MadClick", "arg": )" +
                 n + R"(}]}],
            "children": [{"name": "Number"}, {"name": "Lock"}, {"name": "Won", "active": false}]})";
        refs += std::string(i > 1 ? ", " : "") + "\"Icons/Icon" + n + "\"";
        marks += std::string(i > 1 ? ", " : "") + "\"Icons/Icon" + n + "/Won\"";
    }
    return withAds(R"(,
        {"name": "Screen", "components": [
            {"type": "LevelManager", "SceneToNavigate": "Loading", "MadIcons": [)" + refs + R"(], "WonMarks": [)" +
                   marks + R"(], "LockedSound": "Locked"},
            {"type": "LevelManagerFunctions"}]},
        {"name": "Locked", "components": [{"type": "AudioSource", "clip": "locked"}]},
        {"name": "Icons", "children": [)" + icons + "]}");
}

struct Selection : ::testing::Test {
    // Declared before w because the world's store keeps a reference to it: it must hold -1,
    // meaning no limit, before the world is built, and must outlive it.
    int commitsLeft = -1;
    MenuWorld w{withEmpty(engine::InlineScenes().scene("LevelManager", selectionScene()),
                          {"Loading", "Loading_Characters"}),
                [this](engine::Log&) { return std::make_unique<menus_test::DyingPrefStore>(commitsLeft); }};

    Selection() {
        engine::ensureAnimation(w.tw.world()).library().addInline(
            "pulse", R"({"length": 1, "loop": true, "tracks": [{"scale": [[0, [1, 1, 1]], [1, [1.1, 1.1, 1]]]}]})");
    }

    menus::LevelManager& screen() { return *w.tw->find("Screen")->getComponent<menus::LevelManager>(); }
    // An icon counts as unlocked when no Lock is found under it, so the path must follow the
    // scene's naming exactly.
    std::vector<int> unlocked() {
        std::vector<int> out;
        for (int i = 1; i <= kIcons; ++i)
            if (!w.tw->find("Icons/Icon" + std::to_string(i) + "/Lock")) out.push_back(i);
        return out;
    }
    // Relies on find() giving null for a mark that is still hidden, which is how the scene authors
    // them.
    std::vector<int> won() {
        std::vector<int> out;
        for (int i = 1; i <= kIcons; ++i)
            if (w.tw->find("Icons/Icon" + std::to_string(i) + "/Won")) out.push_back(i);
        return out;
    }
    std::vector<int> animated() {
        std::vector<int> out;
        for (int i = 1; i <= kIcons; ++i)
            if (w.tw->find("Icons/Icon" + std::to_string(i))->getComponent<engine::Animation>()->enabled())
                out.push_back(i);
        return out;
    }
    void open() {
        w.tw.load("LevelManager");
        ASSERT_EQ(w.scene(), "LevelManager") << w.logText();
    }
};

// One set of saved flags and the screen expected from it. animated holds the icon newly opened
// after the highest completed mission and is empty when all are done; nextLevel is that mission,
// held at 5 at the end.
struct UnlockCase {
    const char* name;
    std::vector<std::pair<int, int>> flags;  // mission, value
    std::vector<int> unlocked;
    std::vector<int> animated;
    int nextLevel;
    std::vector<int> won;
};

class Unlock : public Selection, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, OpensEveryCompletedMissionAndTheOneAfterTheHighest) {
    for (auto [mission, value] : GetParam().flags) w.tw.prefs().write("Level" + std::to_string(mission), value);
    open();
    EXPECT_EQ(unlocked(), GetParam().unlocked);
    EXPECT_EQ(animated(), GetParam().animated);
    EXPECT_EQ(screen().NextLevel, GetParam().nextLevel);
    EXPECT_EQ(screen().TotalNumberOfLevels, kIcons);
    EXPECT_EQ(won(), GetParam().won) << "won missions carry their mark";
}

// In a_gap missions 1 and 3 are done: the highest is 3, so 4 opens and pulses while 2 stays
// locked. A flag counts at exactly 1, so the values 2 and 0 leave the screen as for a new player.
// Mission 9 has no icon and does not raise the highest above 1, so 2 comes next.
INSTANTIATE_TEST_SUITE_P(
    Flags, Unlock,
    ::testing::Values(UnlockCase{"none", {}, {1}, {1}, 1, {}},
                      UnlockCase{"first_two", {{1, 1}, {2, 1}}, {1, 2, 3}, {3}, 3, {1, 2}},
                      UnlockCase{"a_gap", {{1, 1}, {3, 1}}, {1, 3, 4}, {4}, 4, {1, 3}},
                      UnlockCase{"all", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {1, 2, 3, 4, 5}, {}, 5,
                                 {1, 2, 3, 4, 5}},
                      UnlockCase{"only_exactly_one_counts", {{1, 2}, {2, 0}}, {1}, {1}, 1, {}},
                      UnlockCase{"beyond_the_screen", {{1, 1}, {9, 1}}, {1, 2}, {2}, 2, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, AnUnlockedIconStartsItsMissionAndALockedOneDoesNothing) {
    // A stored 7 is neither an icon nor the default 0, so reading it back shows that the tap on
    // locked icon 2 wrote nothing.
    w.tw.prefs().write("CurrentLevel", 7);
    open();
    ASSERT_TRUE(w.tw.click("Icons/Icon2"));
    w.tw.frame();
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 7);
    EXPECT_EQ(w.scene(), "LevelManager");
    ASSERT_TRUE(w.tw.click("Icons/Icon1"));
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 1);
    w.tw.frame();
    EXPECT_EQ(w.scene(), "Loading");
}

// A tap on a locked icon answers: its sound, and a short sideways shake that
// ends where the icon stood, also when a second tap comes mid-shake.
TEST_F(Selection, ALockedIconShakesAndSoundsWhenTapped) {
    open();
    auto* icon = w.tw->find("Icons/Icon3")->getComponent<engine::RectTransform>();
    auto* sound = w.tw->find("Locked")->getComponent<engine::AudioSource>();
    const glm::vec2 home = icon->anchoredPosition;
    ASSERT_TRUE(w.tw.click("Icons/Icon3"));
    EXPECT_EQ(sound->playCount(), 1);
    float widest = 0.0f;
    // The peak is taken over twelve frames, since a single frame could catch the icon crossing its
    // home position.
    for (int frame = 0; frame < 12; ++frame) {
        w.tw.frame();
        widest = std::max(widest, std::abs(icon->anchoredPosition.x - home.x));
        EXPECT_EQ(icon->anchoredPosition.y, home.y);
    }
    EXPECT_GT(widest, 8.0f);
    EXPECT_LE(widest, menus::LevelManager::kShakeDistance);
    // Icon 3 is tapped again and icon 4 only three frames later, so each icon must find its own
    // way home. With the first tap the sound has played 1 + 2 = 3 times.
    ASSERT_TRUE(w.tw.click("Icons/Icon3"));
    w.tw.frames(3);
    ASSERT_TRUE(w.tw.click("Icons/Icon4"));
    EXPECT_EQ(sound->playCount(), 3);
    w.tw.frames(40);
    EXPECT_EQ(icon->anchoredPosition, home);
    EXPECT_EQ(w.tw->find("Icons/Icon4")->getComponent<engine::RectTransform>()->anchoredPosition.x, 1200.0f);
    EXPECT_EQ(w.scene(), "LevelManager");
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", -5), -5);
}

TEST_F(Selection, NumbersOutsideTheScreenAreIgnored) {
    open();
    for (int i : {0, -1, kIcons + 1}) screen().MadClick(i);
    w.tw.frame();
    EXPECT_EQ(w.scene(), "LevelManager");
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", -5), -5);
}

TEST_F(Selection, AVictoryInMissionKUnlocksKPlusOne) {
    w.tw.prefs().write("CurrentLevel", 2);
    w.tw.prefs().write("Level1", 1);
    menus::LevelManager::LevelCompleted(w.tw.prefs());
    open();
    EXPECT_EQ(unlocked(), (std::vector<int>{1, 2, 3}));
}

// With no CurrentLevel stored, the mission number is 0 and the flag goes to Level0. No icon stands
// for it, so the screen opens as if nothing had been won.
TEST_F(Selection, CompletionWithoutACurrentMissionIsFiledUnderLevelZero) {
    menus::LevelManager::LevelCompleted(w.tw.prefs());
    EXPECT_EQ(w.tw.prefs().read("Level0", 0), 1);
    open();
    EXPECT_EQ(unlocked(), std::vector<int>{1});
}

TEST_F(Selection, ResetClearsTheScreensFlagsOnlyAndReopens) {
    // Goes one past the last icon: Level6 is set to show that Reset() stops at Level5.
    for (int i = 1; i <= kIcons + 1; ++i) w.tw.prefs().write("Level" + std::to_string(i), 1);
    w.tw.prefs().write("CurrentLevel", 4);
    w.tw.prefs().write("Score", 300);
    open();
    screen().Reset();
    EXPECT_THAT(w.requests(), ElementsAre("ShowInterstitial"));
    // Reading with the default 9 tells a stored 0 from an erased key.
    for (int i = 1; i <= kIcons; ++i) EXPECT_EQ(w.tw.prefs().read("Level" + std::to_string(i), 9), 0);
    EXPECT_EQ(w.tw.prefs().read("Level" + std::to_string(kIcons + 1), 0), 1);
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 4);
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 300);
    w.tw.frame();
    EXPECT_EQ(unlocked(), std::vector<int>{1}) << "the reopened screen";
}

TEST_F(Selection, BackShowsAnInterstitialStopsTheTopBannerAndGoesTowardsTheShop) {
    open();
    screen().Back();
    EXPECT_THAT(w.requests(), ElementsAre("ShowInterstitial"));
    EXPECT_FALSE(ads::BannerAd::showBanner);
    w.tw.frame();
    EXPECT_EQ(w.scene(), "Loading_Characters");
}

TEST_F(Selection, WatchVideoAsksForARewardedVideoAndStays) {
    open();
    screen().WatchVideo();
    EXPECT_THAT(w.requests(), ElementsAre("ShowRewardedVideo"));
    w.tw.frame();
    EXPECT_EQ(w.scene(), "LevelManager");
}

// Level4 = 1 makes 4 the highest completed mission, so 4 and 5 open. Icon 1 is locked as well as 2
// and 3: it opens without a flag of its own only while no mission is completed.
TEST_F(Selection, NextLevelOpenMarksTheMissionAfterTheCurrentOne) {
    w.tw.prefs().write("CurrentLevel", 3);
    open();
    w.tw->find("Screen")->getComponent<menus::LevelManagerFunctions>()->NextLevelOpen();
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 4);
    EXPECT_EQ(w.tw.prefs().read("Level4", 0), 1);
    w.tw.frame();
    EXPECT_EQ(unlocked(), (std::vector<int>{4, 5})) << "mission 3 itself stays locked";
}

TEST_F(Selection, NextLevelOpenIsSavedWholeWhenTheRunEndsAfterItsFirstCommit) {
    w.tw.prefs().write("CurrentLevel", 3);
    open();
    // Set after open() so that only the commits of NextLevelOpen() count. One commit gets through,
    // so both values are found only if they go into a single writeTogether(); with two separate
    // writes the second would be dropped.
    commitsLeft = 1;
    w.tw->find("Screen")->getComponent<menus::LevelManagerFunctions>()->NextLevelOpen();
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 4);
    EXPECT_EQ(w.tw.prefs().read("Level4", 0), 1);
}

// Unlike Reset(), which stores 0 in the screen's mission flags, this removes the keys, so each
// read gives back the default -1.
TEST_F(Selection, ResetLevelErasesEverything) {
    for (const char* key : {"Level1", "Score", "show", "CurrentItemInPlay", "itemBasalt"}) w.tw.prefs().write(key, 1);
    open();
    w.tw->find("Screen")->getComponent<menus::LevelManagerFunctions>()->ResetLevel();
    for (const char* key : {"Level1", "Score", "show", "CurrentItemInPlay", "itemBasalt"})
        EXPECT_EQ(w.tw.prefs().read(key, -1), -1) << key;
    w.tw.frame();
    EXPECT_EQ(w.scene(), "LevelManager");
    EXPECT_EQ(unlocked(), std::vector<int>{1});
}

}  // namespace
