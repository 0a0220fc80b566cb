/*
 * Breaks the server or the connection in many ways and checks what is left of the promotion. A
 * failed catalog request has to end in one error line, an untouched store and switched-off
 * surfaces, while a failed picture is replaced by the missing image without a log line. Faults are
 * set on the server by path before the scene loads, because the loaders start with the scene. The
 * longest frame is checked as well, since a request that blocked the game loop would show there.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "engine/image/Texture2D.h"
#include "promo/JsonOffline.h"

using promo::CallForData;
using promo_server::Fault;
using promo_test::PromoWorld;
using Store = promo::CallForData::parseJSON;

namespace {

// No frame waits on the network; a blocked one would take as long as the fault.
constexpr double kFrameBudgetSeconds = 0.5;

// The two flags stand for faults of the connection itself, which the server's Fault values do not
// cover; the fault is then None.
struct CatalogFault {
    const char* name;
    Fault fault;
    bool tlsWithoutTrust = false;
    bool refused = false;
};

TEST(CatalogFaults, EveryBrokenReplyLogsOneErrorLineAndLeavesTheMenuClean) {
    const CatalogFault cases[] = {
        {"connection refused", Fault::None, false, true},
        {"reset mid-body", Fault::ResetMidBody},
        {"30 s stall", Fault::Stall},
        {"404", Fault::NotFound},
        {"500", Fault::ServerError},
        {"100 MB body", Fault::HugeBody},
        {"slow trickle", Fault::Trickle},
        {"untrusted certificate", Fault::None, true},
    };
    // Each case gets a world of its own, which also resets the static store that the previous one
    // used.
    for (const CatalogFault& c : cases) {
        SCOPED_TRACE(c.name);
        PromoWorld::Options options;
        options.trustServer = !c.tlsWithoutTrust;  // the system's authorities do not know the test's own
        // Points the catalog at a loopback port other than the server's, where the connection is
        // expected to be refused.
        if (c.refused) options.catalogBase = "http://127.0.0.1:1";
        options.catalogOverTls = c.tlsWithoutTrust;
        PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()), options);
        pw.server().setFault("/games/getjson", c.fault);
        // The menu starts with its surfaces on; a failed fetch switches them off.
        pw.tw().load("Menu");
        // The scene file has both surfaces off, so they are switched on first; otherwise the
        // checks for "off" below would pass without the loader doing anything.
        pw.findAny("Canvas/CPShort")->setActive(true);
        pw.findAny("Canvas/Scroller")->setActive(true);
        // The server stalls for 30 s, but the web settings end a request after 2.5 s in total, so
        // 8 s is enough for the error line.
        ASSERT_TRUE(pw.runUntil([&] { return pw.errorLines() > 0; }, 8.0));
        // Leaves time for a second error line, which the count of exactly 1 would then reveal.
        pw.runFor(0.5);
        EXPECT_EQ(pw.errorLines(), 1);
        EXPECT_FALSE(CallForData::Fetched);
        EXPECT_FALSE(Store::link) << "the store stays as it was";
        EXPECT_FALSE(pw.active("Canvas/CPShort"));
        EXPECT_FALSE(pw.active("Canvas/Scroller"));
        EXPECT_LT(pw.longestFrame(), kFrameBudgetSeconds);
    }
}

// The lists must stay aligned by index, so a picture that fails still takes its place. The games
// come as comet, valley, tidepool, rally: the faults on the comet and rally icons make entries 0
// and 3 of the icon list the missing image, and the other two lists follow the same way.
TEST(ImageFaults, EveryAddressStillGivesOneSpriteAndNothingIsLogged) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()));
    pw.server().setFault("/images/comet_icon.png", Fault::Garbage);
    pw.server().setFault("/images/valley_wide.jpg", Fault::NotFound);
    pw.server().setFault("/images/tidepool_full.jpg", Fault::ResetMidBody);
    pw.server().setFault("/images/rally_icon.png", Fault::Stall);
    pw.server().setFault("/images/rally_full.jpg", Fault::HugeBody);
    pw.server().setFault("/images/tidepool_wide.jpg", Fault::Trickle);
    pw.tw().load("Menu");
    // Longer than the usual 10 s because stalled and trickling pictures may each use up their 2.5
    // s.
    ASSERT_TRUE(pw.runUntil(promo_test::catalogLoaded, 15.0));
    const glm::ivec2 missing = engine::Texture2D::missingImage().size();
    const auto sizes = [](const promo::SpriteList& list) {
        std::vector<glm::ivec2> out;
        for (const auto& s : list) out.push_back(s->texture().size());
        return out;
    };
    const glm::ivec2 icon{128, 128}, wide{512, 256}, full{360, 640};
    EXPECT_EQ(sizes(*Store::IconImages), (std::vector<glm::ivec2>{missing, icon, icon, missing}));
    EXPECT_EQ(sizes(*Store::BackImages), (std::vector<glm::ivec2>{wide, missing, missing, wide}));
    EXPECT_EQ(sizes(*Store::InterStitialImage), (std::vector<glm::ivec2>{full, full, missing, missing}));
    // The missing image is stored in the same format as a downloaded picture.
    for (const auto& list : {Store::IconImages, Store::BackImages, Store::InterStitialImage})
        for (const auto& s : *list) EXPECT_EQ(s->texture().format(), engine::TextureFormat::Etc1Rgb);
    EXPECT_EQ(pw.errorLines(), 0);
    EXPECT_EQ(pw.errorLines("Promotion"), 0);
    EXPECT_TRUE(pw.active("Canvas/CPShort"));
    EXPECT_LT(pw.longestFrame(), kFrameBudgetSeconds);
}

TEST(FallbackFaults, AnUntrustedCertificateIsAnErrorLineAndTheButtonKeepsItsPicture) {
    PromoWorld::Options options;
    options.trustServer = false;
    // Reports a network whatever the machine's state, so the component does get as far as the TLS
    // connection.
    options.web.reachabilityProbe = [] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; };
    PromoWorld pw(engine::InlineScenes().scene("Menu", R"({"objects": [
        {"name": "Promo", "components": [{"type": "JsonOffline"}]},
        {"name": "Button", "tag": "CPButton", "components": [{"type": "Image", "sprite": "promo_button"}]}]})"),
                  options);
    pw.tw().load("Menu");
    ASSERT_TRUE(pw.runUntil([&] { return pw.errorLines() > 0; }));
    // Outlasts the 3 s after which a loaded list would have changed the button.
    pw.runFor(4.0);
    EXPECT_EQ(pw.errorLines(), 1);
    EXPECT_EQ(pw.server().hits("/images/valley_icon.png"), 0);
    EXPECT_EQ(pw.picture("Button"), nullptr);
}

// The server is running, yet neither of its two addresses may be hit: the catalog request fails
// inside the web system, and JsonOffline never sees a network. The 4 s in the second scene outlast
// its two-second wait.
TEST(Offline, NoFetchOfTheListAndTheCatalogFailsWithAnErrorLine) {
    engine::WebSettings web = PromoWorld::quickWeb();
    web.offline = true;
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()).scene("List", R"({"objects": [
        {"name": "Promo", "components": [{"type": "JsonOffline"}]}]})"),
                  true, web);
    pw.tw().load("Menu");
    ASSERT_TRUE(pw.runUntil([&] { return pw.errorLines() > 0; }));
    EXPECT_FALSE(pw.active("Canvas/CPShort"));
    pw.tw().load("List");
    pw.runFor(4.0);
    EXPECT_FALSE(pw.world().find("Promo")->getComponent<promo::JsonOffline>()->DataLoaded);
    EXPECT_EQ(pw.server().hits("/games/getjson") + pw.server().hits("/things/bJK7.json"), 0);
}

}  // namespace
