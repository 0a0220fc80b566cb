/*
 * Exercises the character shop through its component: a built scene offers four characters, and
 * the tests browse, buy, play and leave, then check labels, visible objects, saved keys and ad
 * requests. Ownership is one key per character, such as itemLeaf, and the coins are kept as Score.
 * A purchase test stores a balance, opens the shop and steps to a character with NextItem() before
 * calling Buy(). Scene changes are checked a frame after the call, the tornado after a longer
 * delay.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenusFixture.h"
#include "menus/inapppurchase.h"

using menus_test::MenuWorld;
using menus_test::withAds;
using menus_test::withEmpty;
using ::testing::ElementsAre;

namespace {

// The position in this list is also the character's index in the scene's prices and bar values,
// and the name becomes part of the saved key: index 2 is Leaf, priced 250 and stored as itemLeaf.
const char* kNames[] = {"Rock", "Wind", "Leaf", "Bolt"};

// Four characters priced 0, 100, 250, 400, with character 0 on show as the
// scene is authored.
std::string shopScene() {
    std::string models;
    // Returns a pair: the scene entry of a group with four children, and the paths to those
    // children for the shop's reference list. For Cars with suffix Car the second path is
    // Cars/WindCar. The children are authored inactive, except the first when firstOn is set.
    auto list = [](const char* group, const char* suffix, bool firstOn) {
        std::string objects, refs;
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string(kNames[i]) + suffix;
            objects += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"active\": " +
                       (i == 0 && firstOn ? "true" : "false") + "}";
            refs += std::string(i ? ", " : "") + "\"" + group + "/" + name + "\"";
        }
        return std::make_pair("{\"name\": \"" + std::string(group) + "\", \"children\": [" + objects + "]}", refs);
    };
    const auto [heroes, heroRefs] = list("Heroes", "", true);
    const auto [cars, carRefs] = list("Cars", "Car", true);
    const auto [storms, stormRefs] = list("Storms", "Storm", false);
    return withAds(",\n" + heroes + ",\n" + cars + ",\n" + storms + R"(,
        {"name": "UI", "children": [
            {"name": "Price", "components": [{"type": "Text", "text": "SELECT"}]},
            {"name": "Coins", "components": [{"type": "Text"}]},
            {"name": "Buy", "active": false}, {"name": "Play"}, {"name": "Lock"}, {"name": "Left", "active": false},
            {"name": "Right"}, {"name": "NotEnough", "active": false},
            {"name": "Health", "components": [{"type": "Image", "filled": true, "fillAmount": 1}]},
            {"name": "Damage", "components": [{"type": "Image", "filled": true, "fillAmount": 0.5}]},
            {"name": "Sprint", "components": [{"type": "Image", "filled": true, "fillAmount": 0.6}]}]},
        {"name": "Shop", "components": [{"type": "inapppurchase",
            "items": [)" + heroRefs + R"(], "Car": [)" + carRefs + R"(], "tornado": [)" + stormRefs + R"(],
            "Animations": ["A", "B", "C", "D"], "Prices": [0, 100, 250, 400],
            "price": "UI/Price", "TotalCoins": "UI/Coins", "BuyButton": "UI/Buy", "PlayButton": "UI/Play",
            "PlayerPreference": "Score", "Buy_canvas": "UI/NotEnough", "SceneName": "Loading_Levels",
            "Lockk": "UI/Lock", "Left_btn": "UI/Left", "Right_btn": "UI/Right",
            "Health": "UI/Health", "Damage": "UI/Damage", "Sprint": "UI/Sprint",
            "P_Health": [1, 0.7, 0.8, 0.9], "P_Damage": [0.5, 0.4, 0.9, 0.6], "P_Sprint": [0.6, 1, 0.7, 0.8]}]}
    )");
}

struct Shop : ::testing::Test {
    int commitsLeft = -1;
    MenuWorld w{withEmpty(engine::InlineScenes().scene("Shop", shopScene()), {"Loading_Levels", "Loading_mm"}),
                [this](engine::Log&) { return std::make_unique<menus_test::DyingPrefStore>(commitsLeft); }};

    menus::inapppurchase& shop() { return *w.tw->find("Shop")->getComponent<menus::inapppurchase>(); }
    std::string price() { return w.tw->find("UI/Price")->getComponent<engine::Text>()->text; }
    float fill(const char* bar) { return w.tw->find(std::string("UI/") + bar)->getComponent<engine::Image>()->fillAmount; }
    // A balance of 0 leaves Score unwritten, as for a new player. The 30 frames give the delayed
    // first tornado time to appear before a test looks.
    void open(int coins = 0) {
        if (coins) w.tw.prefs().write("Score", coins);
        w.tw.load("Shop");
        ASSERT_EQ(w.scene(), "Shop") << w.logText();
        w.tw.frames(30);
    }
};

// The run ends after the purchase's first commit: the hero and the coins it
// cost were saved together, so a restart finds both (never a free hero).
TEST_F(Shop, APurchaseIsSavedWholeWhenTheRunEndsAfterItsFirstCommit) {
    open(300);
    shop().NextItem();
    shop().NextItem();  // 250
    // Set only now, since opening the shop saves itemRock and would use up the one commit. Buy()
    // must then store the hero and 300 - 250 = 50 coins in a single writeTogether(); a second
    // commit would be dropped.
    commitsLeft = 1;
    shop().Buy();
    EXPECT_EQ(w.tw.prefs().read("itemLeaf", 0), 1);
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 50);
}

TEST_F(Shop, FirstVisitOwnsCharacterZeroAndShowsItAsSelectable) {
    open();
    EXPECT_EQ(w.tw.prefs().read("itemRock", 0), 1);
    EXPECT_EQ(price(), "SELECT");
    EXPECT_FALSE(w.shown("UI/Lock"));
    EXPECT_FALSE(w.shown("UI/Buy"));
    EXPECT_TRUE(w.shown("UI/Play"));
    EXPECT_FALSE(w.shown("UI/Left"));
    EXPECT_TRUE(w.shown("UI/Right"));
    EXPECT_TRUE(w.shown("Storms/RockStorm")) << "0.3 s after the model starts";
    EXPECT_EQ(w.tw->find("UI/Coins")->getComponent<engine::Text>()->text, "0");
}

TEST_F(Shop, BrowsingToACharacterNotOwnedShowsItsPriceLockAndBuyButton) {
    open();
    shop().NextItem();
    EXPECT_EQ(price(), "100");
    EXPECT_TRUE(w.shown("UI/Buy"));
    EXPECT_FALSE(w.shown("UI/Play"));
    EXPECT_TRUE(w.shown("Heroes/Wind"));
    EXPECT_FALSE(w.shown("Heroes/Rock"));
    EXPECT_TRUE(w.shown("Cars/WindCar"));
    EXPECT_FALSE(w.shown("Cars/RockCar"));
    EXPECT_FLOAT_EQ(fill("Health"), 0.7f);
    EXPECT_FLOAT_EQ(fill("Damage"), 0.4f);
    EXPECT_FLOAT_EQ(fill("Sprint"), 1.0f);
    // The lock and the left arrow are checked only after a frame, unlike the price, models and
    // bars, which must be right as soon as the call returns.
    w.tw.frame();
    EXPECT_TRUE(w.shown("UI/Lock"));
    EXPECT_TRUE(w.shown("UI/Left"));
}

TEST_F(Shop, ArrowsStopAtTheEnds) {
    open();
    shop().PreviousItem();
    EXPECT_EQ(shop().currentItem, 0);
    // Three steps reach the last character, so two of the five have nowhere to go and must leave
    // the index at 3.
    for (int i = 0; i < 5; ++i) shop().NextItem();
    EXPECT_EQ(shop().currentItem, 3);
    w.tw.frame();
    EXPECT_FALSE(w.shown("UI/Right"));
    EXPECT_TRUE(w.shown("Heroes/Bolt"));
}

struct BuyCase {
    int coins;
    bool buys;
};

class Buying : public Shop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, SpendsOnlyWhenTheBalanceReachesThePrice) {
    open(GetParam().coins);
    shop().NextItem();
    shop().NextItem();  // 250
    shop().Buy();
    if (GetParam().buys) {
        EXPECT_EQ(w.tw.prefs().read("itemLeaf", 0), 1);
        EXPECT_EQ(w.tw.prefs().read("Score", 0), GetParam().coins - 250);
        EXPECT_EQ(price(), "SELECT");
        EXPECT_TRUE(w.shown("UI/Play"));
        EXPECT_FALSE(w.shown("UI/Buy"));
        EXPECT_FALSE(w.shown("UI/NotEnough"));
        EXPECT_EQ(shop().BuyItem, 2);
    } else {
        // The default -1 tells a key that was left unwritten from a stored 0.
        EXPECT_EQ(w.tw.prefs().read("itemLeaf", -1), -1) << "nothing is stored";
        EXPECT_EQ(w.tw.prefs().read("Score", 0), GetParam().coins);
        EXPECT_TRUE(w.shown("UI/NotEnough"));
        EXPECT_EQ(price(), "250");
    }
}

// 250 equals the price and must buy, leaving 0; 249 is one coin short; 1000 leaves 750. The
// generated names, such as coins250, must be unique, so no two cases can share a balance.
INSTANTIATE_TEST_SUITE_P(Balance, Buying, ::testing::Values(BuyCase{250, true}, BuyCase{249, false}, BuyCase{1000, true}),
                         [](const auto& info) { return "coins" + std::to_string(info.param.coins); });

TEST_F(Shop, PlayStoresTheCharacterOnShowOrTheOneBoughtLast) {
    open(100);
    shop().NextItem();
    shop().Buy();
    // Leaf is now on show without being owned, so Play() must fall back to the character bought
    // last, index 1, instead of storing 2.
    shop().NextItem();  // not owned
    shop().Play();
    EXPECT_EQ(w.tw.prefs().read("CurrentItemInPlay", -1), 1) << "the bought one";
    EXPECT_THAT(w.requests(), ElementsAre("ShowInterstitial"));
    w.tw.frame();
    EXPECT_EQ(w.scene(), "Loading_Levels");
}

TEST_F(Shop, AnOwnedCharacterStaysOwnedOnLaterVisits) {
    w.tw.prefs().write("itemBolt", 1);
    open();
    for (int i = 0; i < 3; ++i) shop().NextItem();
    EXPECT_EQ(price(), "SELECT");
    shop().Play();
    EXPECT_EQ(w.tw.prefs().read("CurrentItemInPlay", -1), 3);
}

TEST_F(Shop, QuickBrowsingShowsOnlyTheTornadoOfTheFinalCharacter) {
    open();
    shop().NextItem();
    EXPECT_FALSE(w.shown("Storms/RockStorm")) << "hidden at once";
    w.tw.advance(0.3);
    shop().NextItem();
    // One second is well past the tornado delay, so anything still pending for Wind would have
    // shown its tornado by now. Moving on to Leaf has to prevent that.
    w.tw.advance(1.0);
    EXPECT_FALSE(w.shown("Storms/WindStorm"));
    EXPECT_TRUE(w.shown("Storms/LeafStorm"));
    EXPECT_FALSE(w.shown("Storms/RockStorm"));
}

TEST_F(Shop, TheNotEnoughCoinsPanelClosesWithAVideoOrAnInterstitial) {
    open();
    shop().NextItem();
    shop().Buy();
    shop().WatchVideo();
    EXPECT_FALSE(w.shown("UI/NotEnough"));
    // With 0 coins against a price of 100 this purchase fails again and reopens the panel, so each
    // way of closing it is tried on an open panel.
    shop().Buy();
    shop().HideBuy();
    EXPECT_FALSE(w.shown("UI/NotEnough"));
    EXPECT_THAT(w.requests(), ElementsAre("ShowRewardedVideo", "ShowInterstitial"));
}

TEST_F(Shop, BackLeavesForTheMainMenuWithoutTheTopBanner) {
    open();
    shop().back();
    EXPECT_THAT(w.requests(), ElementsAre("ShowInterstitial"));
    EXPECT_FALSE(ads::BannerAd::showBanner);
    w.tw.frame();
    EXPECT_EQ(w.scene(), "Loading_mm");
}

}  // namespace
