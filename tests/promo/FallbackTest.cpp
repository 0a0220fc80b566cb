/*
 * Exercises the two components that put a picture on the single promotion button. JsonOffline
 * fetches a list of its own over TLS once the network is reachable, downloads the icons one after
 * another and then sets the first. JsonConvert makes no request in these tests and steps through
 * the icons already in the catalog store. Their waits run on game time, so the tests move frames
 * forward and compare times or hit counts, while replies from the loopback server arrive in real
 * time.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "promo/JsonConvert.h"
#include "promo/JsonOffline.h"

using promo::CallForData;
using promo_test::PromoWorld;
using Store = promo::CallForData::parseJSON;

namespace {

// The Image names a sprite of its own, which picture() does not report: it reads the runtime
// sprite, so null means that the scene's picture still shows.
const char* kButtonScene = R"({"objects": [
    {"name": "Promo", "components": [{"type": "JsonOffline"}]},
    {"name": "Button", "tag": "CPButton", "components": [{"type": "Image", "sprite": "promo_button"},
        {"type": "Button", "onClick": [{"target": "Promo", "component": "JsonOffline", "method": "CrossPromotionClick"}]}]}]})";

// The Play button hands its "arg" text to NAVIG as the name of the scene to load.
const char* kRotatingScene = R"({"objects": [
    {"name": "Promo", "components": [{"type": "JsonConvert"}]},
    {"name": "Button", "tag": "CPButton", "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Promo", "component": "JsonConvert", "method": "CrossPromotionClick"}]}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": [
        {"target": "Promo", "component": "JsonConvert", "method": "NAVIG", "arg": "LevelManager"}]}]}]})";

// The probe keeps a reference to the flag, so a test can change the network while the world runs.
// The flag has to outlive the PromoWorld and is therefore declared before it.
engine::WebSettings reachable(bool& online) {
    engine::WebSettings web = PromoWorld::quickWeb();
    web.reachabilityProbe = [&online] {
        return online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                      : engine::NetworkReachability::NotReachable;
    };
    return web;
}

TEST(FallbackList, DownloadsEachIconOverTlsThenPutsTheFirstOnTheButton) {
    bool online = true;
    PromoWorld pw(engine::InlineScenes().scene("Menu", kButtonScene), true, reachable(online));
    pw.tw().load("Menu");
    auto& list = *pw.world().find("Promo")->getComponent<promo::JsonOffline>();
    EXPECT_TRUE(list.DataLoaded);
    // parsejson is null until the list has arrived, so it is checked before its sprites are
    // counted.
    ASSERT_TRUE(pw.runUntil([&] { return list.parsejson && list.parsejson->sprite->size() == 3; }));
    EXPECT_EQ(pw.server().hits("/things/bJK7.json"), 1);
    EXPECT_EQ(list.parsejson->title, "Copperleaf Studio");
    EXPECT_EQ(pw.picture("Button"), nullptr) << "the scene's picture stays for 3 seconds";
    for (const auto& sprite : *list.parsejson->sprite) {
        EXPECT_EQ(sprite->texture().size(), glm::ivec2(128, 128)) << "decoded, not the missing image";
        // These sprites have their pivot in the corner, unlike the catalog's, which have it in the
        // middle.
        EXPECT_EQ(sprite->pivot(), glm::vec2(0.0f));
    }
    // countlocal is 1 once the first icon is on the button, so the front sprite and the first
    // game's link are expected below.
    ASSERT_TRUE(pw.runUntil([&] { return list.countlocal == 1; }));
    EXPECT_EQ(pw.picture("Button"), list.parsejson->sprite->front().get());
    pw.tw().click("Button");
    EXPECT_EQ(pw.opened(),
              (std::vector<std::string>{"https://store.example.org/details?id=org.example.lanternvalley"}));
    EXPECT_EQ(pw.errorLines(), 0);
}

TEST(FallbackList, IconsComeHalfASecondApartAndTheRequestASecondAfterTheStart) {
    bool online = true;
    PromoWorld pw(engine::InlineScenes().scene("Menu", kButtonScene), true, reachable(online));
    pw.tw().load("Menu");
    const double startedAt = pw.world().time().time;
    auto& list = *pw.world().find("Promo")->getComponent<promo::JsonOffline>();
    // Stops just short of the one second that has to pass before the request.
    pw.runFor(0.95);
    EXPECT_EQ(pw.server().hits("/things/bJK7.json"), 0);
    std::vector<double> arrivals;
    ASSERT_TRUE(pw.runUntil([&] {
        // Notes the game time of the frame in which the sprite count grows, with at most one entry
        // a frame.
        if (list.parsejson && list.parsejson->sprite->size() > arrivals.size())
            arrivals.push_back(pw.world().time().time);
        return arrivals.size() == 3;
    }));
    // 1.5 is the second before the request plus the half second before the first icon. The limits
    // are lower bounds because network time comes on top.
    EXPECT_GE(arrivals[0] - startedAt, 1.5);
    EXPECT_GE(arrivals[1] - arrivals[0], 0.5);
    EXPECT_GE(arrivals[2] - arrivals[1], 0.5);
}

// A network that returns after 1 s is within the two-second wait and gives one fetch. One that
// returns after 2.5 s is too late, and the five further seconds online must not start a fetch.
TEST(FallbackList, WaitsTwoSecondsForTheNetworkOnceAndNoMore) {
    struct Case {
        const char* name;
        double cameBackAfter;  // game seconds after the start
        int fetches;
    };
    for (const Case c : {Case{"back after 1 s", 1.0, 1}, Case{"still gone at 2 s", 2.5, 0}}) {
        SCOPED_TRACE(c.name);
        bool online = false;
        PromoWorld pw(engine::InlineScenes().scene("Menu", kButtonScene), true, reachable(online));
        pw.tw().load("Menu");
        auto& list = *pw.world().find("Promo")->getComponent<promo::JsonOffline>();
        EXPECT_FALSE(list.DataLoaded);
        pw.runFor(c.cameBackAfter);
        online = true;
        pw.runFor(5.0);
        EXPECT_EQ(list.DataLoaded, c.fetches == 1);
        EXPECT_EQ(pw.server().hits("/things/bJK7.json"), c.fetches);
    }
}

// Without network or server no list ever arrives, so the click has to cope with an absent one.
TEST(FallbackList, AClickBeforeAnyListOpensNothing) {
    bool online = false;
    PromoWorld pw(engine::InlineScenes().scene("Menu", kButtonScene), false, reachable(online));
    pw.tw().load("Menu");
    pw.tw().click("Button");
    EXPECT_TRUE(pw.opened().empty());
}

// Three catalog games whose icons are plain pictures made here.
void fillStore(std::size_t icons) {
    // Has to run after the PromoWorld is built, because its constructor resets the store. With
    // fewer than 3 icons the store looks as it does while downloads are still running.
    Store::icon = std::make_shared<promo::TextList>(promo::TextList{"http://h/0", "http://h/1", "http://h/2"});
    Store::link = std::make_shared<promo::TextList>(promo::TextList{"https://s/0", "https://s/1", "https://s/2"});
    Store::IconImages = std::make_shared<promo::SpriteList>();
    for (std::size_t i = 0; i < icons; ++i) {
        auto texture = std::make_shared<engine::Texture2D>(glm::ivec2(4, 4), engine::TextureFormat::Rgba8);
        Store::IconImages->push_back(engine::Sprite::create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}));
    }
}

TEST(RotatingButton, ShowsTheCatalogGamesInTurnEveryTwoSeconds) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", kRotatingScene), false);
    fillStore(3);
    pw.tw().load("Menu");
    std::vector<const engine::Sprite*> shown;
    // Four steps over three icons show the wrap: 0, 1, 2 and 0 again. The click afterwards
    // therefore opens link 0.
    for (int step = 0; step < 4; ++step) {
        pw.tw().advance(2.0);
        shown.push_back(pw.picture("Button"));
    }
    const auto& icons = *Store::IconImages;
    EXPECT_EQ(shown, (std::vector<const engine::Sprite*>{icons[0].get(), icons[1].get(), icons[2].get(), icons[0].get()}));
    pw.tw().click("Button");
    EXPECT_EQ(pw.opened(), (std::vector<std::string>{"https://s/0"}));
}

TEST(RotatingButton, WaitsForTheIconAtItsPlace) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", kRotatingScene), false);
    pw.tw().load("Menu");
    // 2.1 s passes the first change of picture; each further step of 2 s then covers one more.
    pw.tw().advance(2.1);
    EXPECT_EQ(pw.picture("Button"), nullptr) << "no catalog yet";
    pw.tw().click("Button");
    EXPECT_TRUE(pw.opened().empty());
    fillStore(0);
    pw.tw().advance(2.0);
    EXPECT_EQ(pw.picture("Button"), nullptr) << "icons still downloading";
    // The first icon is expected although two turns went by without one, so the place in the list
    // does not move on while its icon is missing.
    fillStore(1);
    pw.tw().advance(2.0);
    EXPECT_EQ(pw.picture("Button"), Store::IconImages->front().get());
}

// Navigation works without a catalog; the scene has changed one frame after the click.
TEST(RotatingButton, MenuButtonsLoadTheSceneTheyName) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", kRotatingScene).scene("LevelManager", R"({"objects": []})"), false);
    pw.tw().load("Menu");
    pw.tw().click("Play");
    pw.tw().frame();
    EXPECT_EQ(pw.world().activeSceneName(), "LevelManager");
}

}  // namespace
