/*
 * Runs the shipped main menu scene against three states of its services: all working, only the
 * catalog unreachable, and no server at all. The tests wait on what the player would see, a
 * picture on a button or a logged error, and then check which promotion surfaces are active and
 * which pages a tap opens. Opened pages are collected in order by PromoWorld, so their sequence is
 * part of what is checked.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "engine/ui/Text.h"
#include "promo/JsonOffline.h"
#include "promo/Kelbo_Ads.h"

using promo_test::PromoWorld;
using Store = promo::CallForData::parseJSON;

namespace {

// The main menu as the game ships it, with an empty scene to leave it for.
engine::InlineScenes shippedMenu() {
    std::ifstream file(MAIN_MENU_SCENE);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened gives an empty text; checking it here names the path before the
    // load fails for a less obvious reason.
    EXPECT_FALSE(text.str().empty()) << MAIN_MENU_SCENE;
    return engine::InlineScenes().scene("MainScene", text.str());
}

// The list's entries are children of this object named by index, so Content/3 is the fourth game.
constexpr const char* kEntries = "Canvas/CP_Pannel/View/Content";

TEST(ShippedMainMenu, FillsItsPromotionFromTheServer) {
    PromoWorld pw(shippedMenu());
    pw.tw().load("MainScene");
    EXPECT_FALSE(pw.active("Canvas/CP_Pannel")) << "nothing shows before the catalog";
    // The catalog being loaded is not enough: the button and the list put up their pictures
    // themselves, so the wait also covers the button and the entry of the last of the four games.
    ASSERT_TRUE(pw.runUntil([&] {
        return promo_test::catalogLoaded() && pw.picture("Canvas/CPShort/CPButton") != nullptr &&
               pw.picture("Canvas/CP_Pannel/View/Content/3") != nullptr;
    }));
    EXPECT_TRUE(pw.active("Canvas/CPShort"));
    EXPECT_TRUE(pw.active("Canvas/CP_Pannel"));
    EXPECT_EQ(pw.findAny(kEntries)->childCount(), Store::link->size());
    EXPECT_EQ(pw.picture("Canvas/CPShort/CPButton"), (*Store::IconImages)[0].get());

    // A tap on the list's second game and on the rotating button open their pages.
    engine::GameObject* second = pw.findAny("Canvas/CP_Pannel/View/Content/1");
    engine::ensureEventSystem(pw.world()).setSelected(second);
    ASSERT_TRUE(pw.tw().click("Canvas/CP_Pannel/View/Content/1"));
    ASSERT_TRUE(pw.tw().click("Canvas/CPShort/CPButton"));
    ASSERT_EQ(pw.opened().size(), 2u);
    EXPECT_EQ(pw.opened()[0], (*Store::link)[1]);
    EXPECT_EQ(pw.opened()[1], (*Store::link)[0]);

    // The persistent full-screen panel shows the first game; its close button comes later.
    pw.world().find("Interstitial")->getComponent<promo::Kelbo_Ads>()->ShowInterstitial();
    pw.tw().frame();
    EXPECT_TRUE(pw.active("Interstitial/Panel"));
    EXPECT_FALSE(pw.active("Interstitial/Panel/Close"));
    EXPECT_EQ(pw.picture("Interstitial/Panel/Picture"), (*Store::InterStitialImage)[0].get());
    EXPECT_EQ(pw.findAny("Interstitial/Panel/Name")->getComponent<engine::Text>()->text, (*Store::GameName)[0]);
    EXPECT_TRUE(pw.world().gamePaused()) << "the game stands still under the panel";
    // The panel pauses the game, so game time must stay the same over the 2.1 seconds in which the
    // close button appears; a timer on game time would never run out.
    const double gameTime = pw.world().time().time;
    pw.runFor(2.1);
    EXPECT_TRUE(pw.active("Interstitial/Panel/Close")) << "its close button comes on real time";
    EXPECT_EQ(pw.world().time().time, gameTime);
    // Install does three things at once: it opens the game's page, closes the panel and lets the
    // game run on.
    ASSERT_TRUE(pw.tw().click("Interstitial/Panel/Install"));
    EXPECT_EQ(pw.opened().back(), (*Store::link)[0]);
    EXPECT_FALSE(pw.active("Interstitial/Panel"));
    EXPECT_FALSE(pw.world().gamePaused());
}

TEST(ShippedMainMenu, ShowsTheFallbackListsOwnButtonOverHttpsWhenTheCatalogFails) {
    PromoWorld::Options o;
    // Only the catalog's address is changed, to a port where nothing is expected to answer; the
    // test server still runs and can supply the fallback list.
    o.catalogBase = "http://127.0.0.1:1";
    PromoWorld pw(shippedMenu(), o);
    pw.tw().load("MainScene");
    ASSERT_TRUE(pw.runUntil([&] { return pw.picture("Canvas/CPOffline/CPButton") != nullptr; }, 20.0));
    EXPECT_TRUE(pw.active("Canvas/CPOffline"));
    EXPECT_FALSE(pw.active("Canvas/CPShort")) << "never both promotion buttons";
    EXPECT_EQ(pw.errorLines(), 1) << "only the catalog failed";
    // The fallback list is kept by JsonOffline's own parsejson, so the expected link is read from
    // there and not from Store.
    const auto* list = pw.findAny("OfflinePromotion")->getComponent<promo::JsonOffline>();
    ASSERT_TRUE(list->parsejson && !list->parsejson->link->empty());
    ASSERT_TRUE(pw.tw().click("Canvas/CPOffline/CPButton"));
    ASSERT_EQ(pw.opened().size(), 1u);
    EXPECT_EQ(pw.opened()[0], list->parsejson->link->front()) << "the shown game's page";
}

TEST(ShippedMainMenu, StaysCleanWhenTheServerIsDown) {
    PromoWorld::Options o;
    o.startServer = false;
    o.catalogBase = "http://127.0.0.1:1";
    PromoWorld pw(shippedMenu(), o);
    pw.tw().load("MainScene");
    // Two failures are expected, so the wait ends at the second one. The three seconds after it
    // would reveal a retry that logs again, and the count must still be exactly 2.
    ASSERT_TRUE(pw.runUntil([&] { return pw.errorLines() > 1; }));
    pw.runFor(3.0);
    EXPECT_EQ(pw.errorLines(), 2) << "the catalog and the fallback list, one line each";
    for (const char* path : {"Canvas/CPShort", "Canvas/CP_Pannel", "Canvas/CPOffline", "Interstitial/Panel"})
        EXPECT_FALSE(pw.active(path)) << path;
    // Fetched stays false, which is what lets a later menu ask for the catalog again.
    EXPECT_FALSE(promo::CallForData::Fetched);
}

}  // namespace
