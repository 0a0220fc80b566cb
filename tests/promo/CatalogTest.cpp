/*
 * Tests the promotion catalog from the reading of single values up to whole menus fed by a local
 * server. The PromoText and PromoService tests call plain functions; the Catalog tests go through
 * a loader in a scene and read the result from the static members of CallForData and its
 * parseJSON, which outlive a scene. ParseOnly serves the tests that hand a reply straight to
 * Processjson, while the last three let the loader fetch by itself and count the requests that
 * reach the server.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "engine/image/Texture2D.h"
#include "promo/JsonScrollHandler.h"
#include "promo/PromoJson.h"

using promo::CallForData;
using promo_test::PromoWorld;
using Store = promo::CallForData::parseJSON;

namespace {

TEST(PromoText, WholeNumbersTakeWhiteSpaceAndASignAndNothingElse) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating it would give a wider type. Leading zeros do not mean octal: "007" is 7.
    const std::pair<const char*, int> good[] = {
        {"1", 1}, {"+1", 1}, {" \t12 \n", 12}, {"-7", -7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"007", 7}};
    for (const auto& [text, value] : good) EXPECT_EQ(promo::toInt32(text, "test"), value) << text;
    // One past either end of the range is refused rather than wrapped, and "1.0" and "1e3" are
    // refused although their values are whole.
    for (const char* bad : {"", " ", "+", "two", "1.0", "1 2", "0x1", "2147483648", "-2147483649", "1e3", "--1"})
        EXPECT_THROW(promo::toInt32(bad, "test"), promo::PromoDataError) << bad;
}

TEST(PromoText, ValuesReadAsTheirTextForm) {
    const auto tree = promo::parseTree(R"({"s": "1", "n": 1, "neg": -3, "f": 2.5, "z": null, "a": [], "o": {}})", "doc");
    EXPECT_EQ(promo::textAt(tree, "s", "doc"), "1");
    EXPECT_EQ(promo::textAt(tree, "n", "doc"), "1");
    EXPECT_EQ(promo::textAt(tree, "neg", "doc"), "-3");
    // A fraction fails by the time it is asked for as a whole number; it is not rounded to 2 or 3.
    EXPECT_THROW(promo::toInt32(promo::textAt(tree, "f", "doc"), "f"), promo::PromoDataError);
    for (const char* key : {"z", "a", "o", "missing"}) EXPECT_THROW(promo::textAt(tree, key, "doc"), promo::PromoDataError);
    try {
        // The last argument is the caller's name for the place, and it opens the message, so a
        // fault in a long catalog can be traced to its entry.
        promo::textAt(tree, "missing", "catalog games[3]");
    } catch (const promo::PromoDataError& e) {
        EXPECT_STREQ(e.what(), "catalog games[3] has no \"missing\"");
    }
}

TEST(PromoText, OnlyTheFirstSixtyFourGamesAreRead) {
    struct Case {
        std::size_t games;
        std::size_t kept;
    };
    for (const Case c : {Case{3, 3}, Case{64, 64}, Case{65, 64}, Case{10000, 64}}) {
        std::string reply = R"({"title": "t", "games": [)";
        // The entries hold arrays and objects of their own, so a limit that counted values at any
        // depth would cut the list too early.
        for (std::size_t i = 0; i < c.games; ++i)
            reply += std::string(i ? "," : "") + R"({"icon": "i)" + std::to_string(i) + R"(", "nested": [1, {"a": 2}]})";
        reply += R"(], "after": [1, 2, 3]})";
        // Starts at a value no case expects, so the 0 for short lists shows that parseTree writes
        // the count even when nothing is left out.
        std::size_t leftOut = 99;
        const auto tree = promo::parseTree(reply, "catalog", &leftOut);
        EXPECT_EQ(tree["games"].size(), c.kept) << c.games;
        EXPECT_EQ(leftOut, c.games - c.kept);
        // With 65 games 64 are kept, so the last one is "i63" and one is reported as left out.
        EXPECT_EQ(tree["games"].back()["icon"], "i" + std::to_string(c.kept - 1)) << "the first ones, in order";
        EXPECT_EQ(tree["after"].size(), 3u) << "other arrays are whole";
        EXPECT_EQ(promo::gamesLeftOutWarning("catalog", leftOut).empty(), leftOut == 0);
    }
    // The total in the message is the 64 games read plus the 9936 left out.
    EXPECT_EQ(promo::gamesLeftOutWarning("promotion catalog", 9936),
              "Promotion: promotion catalog lists 10000 games; only the first 64 are read");
}

TEST(PromoText, EveryFaultOfTheReplyIsADataError) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In turn: two numbers too large for a double, a text cut short, bytes that are not UTF-8, and
    // deep nesting with a stray letter after it. All have to arrive as PromoDataError, so callers
    // need to catch only one type.
    for (const std::string& reply : {std::string("{\"title\": 1e400}"), std::string("[-1e999]"), std::string("{\"a\": "),
                                     std::string("\xff\xfe"), deep + "x"}) {
        try {
            promo::parseTree(reply, "list");
            ADD_FAILURE() << reply.substr(0, 40) << " was read";
        } catch (const promo::PromoDataError& e) {
            // rfind from position 0 can match only at the start, so this tests the prefix and
            // leaves the parser's own wording free.
            EXPECT_EQ(std::string(e.what()).rfind("list is not JSON: ", 0), 0u) << e.what();
        }
    }
    // 100000 nested arrays must be read and freed again without running out of stack.
    EXPECT_TRUE(promo::parseTree(deep, "list").is_array()) << "deep nesting alone is no fault";
}

TEST(PromoService, BasesAreSchemeHostAndPortOnly) {
    for (const char* good : {"http://127.0.0.1:8080", "https://lists.example.org", "http://[::1]:9"})
        EXPECT_TRUE(promo::isServiceBase(good)) << good;
    // Refuses a path, a query, a user name, a space, an empty host, a missing scheme and a scheme
    // other than http or https. The port may be left out, as the second good address shows.
    for (const char* bad : {"ftp://h", "http://", "http://h/path", "https://h:1?x", "http://u@h", "h:80", "http://a b"})
        EXPECT_FALSE(promo::isServiceBase(bad)) << bad;
    EXPECT_EQ(promo::hostOf("http://127.0.0.1:8080"), "127.0.0.1");
    EXPECT_EQ(promo::hostOf("https://lists.example.org"), "lists.example.org");
    // An IPv6 host keeps its brackets, so the colons inside them are not taken for the start of
    // the port.
    EXPECT_EQ(promo::hostOf("http://[::1]:9"), "[::1]");
}

// The loader of a scene, for parsing straight from a text.
struct ParseOnly {
    PromoWorld pw{engine::InlineScenes().scene("Menu", promo_test::menuScene()), false};
    CallForData* loader = nullptr;
    ParseOnly() {
        // Started with no catalog service: the fetch fails, which leaves the store alone.
        pw.tw().load("Menu");
        // The one error line marks the end of the loader's own fetch, so that nothing of it comes
        // in between when a test calls Processjson.
        EXPECT_TRUE(pw.runUntil([this] { return pw.errorLines() == 1; }));
        loader = pw.world().find("Loader")->getComponent<CallForData>();
    }
};

std::string game(const std::string& package, const std::string& extra = "") {
    const std::string n = package;
    return R"({"packagename": ")" + n + R"(", "icon": "http://h/)" + n + R"(_i.png", "linkofgame": "https://store/)" +
           n + R"(", "image": "http://h/)" + n + R"(_w.jpg", "fullimage": "http://h/)" + n +
           R"(_f.jpg", "GameName": "Game )" + n + "\"" + extra + "}";
}

TEST(Catalog, EveryOtherGameGoesIntoTheAlignedListsAndTheOwnEntrySetsTheSwitches) {
    ParseOnly p;
    // The own entry stands between the two others, so a gap or a shifted list would show. Its
    // switches come as text, as a number and as text with spaces, and all three must be read as
    // ints.
    p.loader->Processjson(R"({"title": "More", "games": [)" + game("a") + "," +
                          game(promo_test::kOwnPackage, R"(, "BannerAd": "2", "Interstitial": 3, "Slider": " -4 ")") +
                          "," + game("b") + "]}");
    EXPECT_EQ(Store::title, "More");
    EXPECT_EQ(*Store::icon, (promo::TextList{"http://h/a_i.png", "http://h/b_i.png"}));
    EXPECT_EQ(*Store::link, (promo::TextList{"https://store/a", "https://store/b"}));
    EXPECT_EQ(*Store::BackImageLink, (promo::TextList{"http://h/a_w.jpg", "http://h/b_w.jpg"}));
    EXPECT_EQ(*Store::InterStitialLink, (promo::TextList{"http://h/a_f.jpg", "http://h/b_f.jpg"}));
    EXPECT_EQ(*Store::GameName, (promo::TextList{"Game a", "Game b"}));
    EXPECT_EQ(CallForData::Banner, 2);
    EXPECT_EQ(CallForData::interstitial, 3);
    EXPECT_EQ(CallForData::slider, -4);
    EXPECT_TRUE(Store::IconImages->empty()) << "no download starts inside the parse";
}

TEST(Catalog, WithoutAnOwnEntryEveryGameIsListedAndTheSwitchesStayOne) {
    ParseOnly p;
    // With no own name to match, the second entry counts as an ordinary game: it is listed, and
    // its switch values of 5 are not taken.
    p.loader->CurrentAppPackageName = "";
    p.loader->Processjson(R"({"title": "t", "games": [)" + game("a") + "," +
                          game(promo_test::kOwnPackage, R"(, "BannerAd": 5, "Interstitial": 5, "Slider": 5)") + "]}");
    EXPECT_EQ(Store::link->size(), 2u);
    EXPECT_EQ(CallForData::Banner, 1);
    EXPECT_EQ(CallForData::slider, 1);
}

TEST(Catalog, AFaultyReplyStopsTheParseWhereItIsAndKeepsWhatThePassesReached) {
    struct Case {
        const char* name;
        std::string reply;
        std::size_t icons, wideImages, fullImages;
        bool iconsDone, fullDone;
    };
    const std::string own = promo_test::kOwnPackage;
    // The counts show the order of the passes: icons and links first, then wide images, then full
    // images with names. With the bad BannerAd, "a" is listed before the own entry throws and "b"
    // is never reached, giving 1, 0, 0. Without the third fullimage the first two passes finish
    // with 3 and 3, and the last stops at 2; the name "C" is not kept although it is there.
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", 0, 0, 0, false, false},
        {"no games", R"({"title": "t"})", 0, 0, 0, false, false},
        {"a number beyond a double", R"({"title": "t", "games": [{"packagename": 1e400}]})", 0, 0, 0, false, false},
        {"BannerAd not a number",
         R"({"title": "t", "games": [)" + game("a") + "," +
             game(own, R"(, "BannerAd": "two", "Interstitial": 1, "Slider": 1)") + "," + game("b") + "]}",
         1, 0, 0, false, false},
        {"an entry without fullimage",
         R"({"title": "t", "games": [)" + game("a") + "," + game("b") +
             R"(, {"packagename": "c", "icon": "i", "linkofgame": "l", "image": "w", "GameName": "C"}]})",
         3, 3, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseOnly p;
        EXPECT_THROW(p.loader->Processjson(c.reply), promo::PromoDataError);
        // The lists may not have been made yet when the reply fails early, so a null pointer
        // counts as 0 entries.
        EXPECT_EQ(Store::icon ? Store::icon->size() : 0, c.icons);
        EXPECT_EQ(Store::link ? Store::link->size() : 0, c.icons);
        EXPECT_EQ(Store::BackImageLink ? Store::BackImageLink->size() : 0, c.wideImages);
        EXPECT_EQ(Store::InterStitialLink ? Store::InterStitialLink->size() : 0, c.fullImages);
        EXPECT_EQ(Store::GameName ? Store::GameName->size() : 0, c.fullImages);
        EXPECT_EQ(p.loader->IconImagesDone, c.iconsDone);
        EXPECT_EQ(p.loader->InterstitialImagesDone, c.fullDone);
        EXPECT_FALSE(CallForData::Fetched);
    }
}

TEST(Catalog, OnlyThisGameInTheCatalogSwitchesTheSurfacesOnEmpty) {
    ParseOnly p;
    p.loader->Processjson(R"({"title": "t", "games": [)" +
                          game(promo_test::kOwnPackage, R"(, "BannerAd": 0, "Interstitial": "0", "Slider": 1)") + "]}");
    EXPECT_EQ(CallForData::Banner, 0);
    // With no other game there is no picture to wait for, so a few frames are enough for the
    // surfaces to come on, even with Banner read as 0.
    p.pw.tw().frames(3);
    EXPECT_TRUE(CallForData::InterstitialAdsCP);
    EXPECT_TRUE(Store::InterStitialImage->empty());
    EXPECT_TRUE(p.pw.active("Canvas/CPShort"));
    EXPECT_TRUE(p.pw.active("Canvas/Scroller"));
}

TEST(Catalog, AddressesThatAreNotWebAddressesAreNeitherRequestedNorOpened) {
    ParseOnly p;
    // The raw string needs the delimiter json: the link ends in a bracket followed by a quote,
    // which would close a plain raw string there.
    p.loader->Processjson(R"json({"title": "t", "games": [{"packagename": "x", "icon": "file:///etc/passwd",
        "linkofgame": "javascript:alert(1)", "image": "ftp://h/w.jpg", "fullimage": "data:image/png;base64,AA",
        "GameName": "X"}]})json");
    ASSERT_TRUE(p.pw.runUntil(promo_test::catalogLoaded, 5.0));
    // One stand-in picture each, so the lists stay aligned.
    for (const auto& list : {Store::IconImages, Store::BackImages, Store::InterStitialImage}) {
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front()->texture().size(), engine::Texture2D::missingImage().size());
    }
    // The scroller names its entries by their index, so 0 is the game with the refused addresses;
    // a click on it must open nothing.
    p.pw.runUntil([&] { return p.pw.findAny("Canvas/Scroller/View/Content/0") != nullptr; }, 2.0);
    engine::ensureEventSystem(p.pw.world()).setSelected(p.pw.findAny("Canvas/Scroller/View/Content/0"));
    p.pw.tw().click("Canvas/Scroller/View/Content/0");
    EXPECT_TRUE(p.pw.opened().empty());
}

TEST(Catalog, TheFirstLoaderFetchesParsesAndDownloadsEveryPictureFromTheServer) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()));
    pw.tw().load("Menu");
    EXPECT_FALSE(pw.active("Canvas/CPShort")) << "the surfaces keep their scene state while the catalog loads";
    ASSERT_TRUE(pw.runUntil(promo_test::catalogLoaded));
    EXPECT_TRUE(CallForData::Fetched);
    EXPECT_EQ(Store::title, "More games from Copperleaf Studio");
    EXPECT_EQ(*Store::GameName,
              (promo::TextList{"Comet Courier", "Lantern Valley", "Tidepool Tactics", "Brickstorm Rally"}));
    EXPECT_EQ(CallForData::slider, 1) << "\" +1 \" in the catalog";
    // Holds pointers to the static lists with the size expected of their pictures. The pivot must
    // be the middle, for example (256, 128) for a picture of 512 by 256.
    const std::pair<const std::shared_ptr<promo::SpriteList>*, glm::ivec2> lists[] = {
        {&Store::IconImages, {128, 128}}, {&Store::BackImages, {512, 256}}, {&Store::InterStitialImage, {360, 640}}};
    for (const auto& [list, size] : lists) {
        ASSERT_EQ((*list)->size(), 4u);
        for (const auto& sprite : **list) {
            EXPECT_EQ(sprite->texture().format(), engine::TextureFormat::Etc1Rgb);
            EXPECT_FALSE(sprite->texture().mipmaps());
            EXPECT_EQ(sprite->texture().size(), size);
            EXPECT_EQ(sprite->pivotPixels(), glm::vec2(size) * 0.5f);
        }
    }
    EXPECT_EQ(pw.server().hits("/games/getjson"), 1);
    EXPECT_TRUE(pw.active("Canvas/CPShort"));
    EXPECT_TRUE(pw.active("Canvas/Scroller"));
    EXPECT_EQ(pw.errorLines(), 0);
}

TEST(Catalog, ALaterLoaderMakesNoRequestAndSwitchesTheSurfacesOnAtOnce) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()).scene("Other", promo_test::menuScene()));
    pw.tw().load("Menu");
    // Waits for the parse only, not for the pictures, so the scene may change while downloads are
    // still under way.
    ASSERT_TRUE(pw.runUntil([] { return CallForData::Fetched; }));
    pw.tw().load("Other");
    pw.tw().frame();
    EXPECT_TRUE(pw.active("Canvas/CPShort"));
    EXPECT_TRUE(pw.active("Canvas/Scroller"));
    EXPECT_TRUE(pw.world().find("Handler")->getComponent<promo::JsonScrollHandler>()->enabled());
    // A second more gives a late request time to show itself before the hits are counted.
    pw.runFor(1.0);
    EXPECT_EQ(pw.server().hits("/games/getjson"), 1);
}

TEST(Catalog, AFailedFetchLeavesTheNextMenuToTryAgain) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()).scene("Other", promo_test::menuScene()));
    pw.server().setFault("/games/getjson", promo_server::Fault::ServerError);
    pw.tw().load("Menu");
    ASSERT_TRUE(pw.runUntil([&] { return pw.errorLines() == 1; }));
    EXPECT_FALSE(CallForData::Fetched);
    pw.server().setFault("/games/getjson", promo_server::Fault::None);
    pw.tw().load("Other");
    ASSERT_TRUE(pw.runUntil([] { return CallForData::Fetched; }));
    // The refused request counts as a hit too: one from the first menu and one from the next.
    EXPECT_EQ(pw.server().hits("/games/getjson"), 2);
}

}  // namespace
