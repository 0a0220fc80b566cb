/*
 * Plays the cross-promotion features through small JSON scenes: a loader fetches the catalog and
 * its pictures from the test server into static stores, and the scroll list and the full-screen
 * panel read them from there. The tests load a scene, run frames until a flag, picture or object
 * shows that loading has got far enough, then act on the components and check object states and
 * opened store pages. Flags and stores belong to a loader class rather than to a scene, so they
 * outlive the scene's objects.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "engine/ui/Text.h"
#include "promo/CallForSliderImages.h"
#include "promo/CrossPromoDataCall.h"
#include "promo/JsonScrollHandler.h"
#include "promo/Kelbo_Ads.h"
#include "promo/cpchecking.h"

using promo::CallForData;
using promo_test::PromoWorld;
using Store = promo::CallForData::parseJSON;

namespace {

// ASSERT macros return from the function and so cannot be used in a constructor. On a timeout the
// EXPECT records the failure and the test body still runs.
struct LoadedMenu {
    PromoWorld pw{engine::InlineScenes().scene("Menu", promo_test::menuScene())};
    LoadedMenu() {
        pw.tw().load("Menu");
        EXPECT_TRUE(pw.runUntil(promo_test::catalogLoaded));
    }
    // Both lookups are dereferenced unchecked, so the scene must hold an Interstitial object with
    // this component.
    promo::Kelbo_Ads& panel() { return *pw.world().find("Interstitial")->getComponent<promo::Kelbo_Ads>(); }
    std::string shownName() { return pw.findAny("Interstitial/Panel/Name")->getComponent<engine::Text>()->text; }
};

TEST(ScrollList, OneEntryPerGameInCatalogOrderAndATapOpensItsStorePage) {
    LoadedMenu m;
    // Waits for the picture of the last entry, index 3, so that the count and the comparisons
    // below do not meet a half-filled list.
    ASSERT_TRUE(m.pw.runUntil([&] { return m.pw.picture("Canvas/Scroller/View/Content/3") != nullptr; }));
    engine::GameObject* content = m.pw.findAny("Canvas/Scroller/View/Content");
    ASSERT_EQ(content->childCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(content->child(i).name(), std::to_string(i));
        // Compares addresses: an entry has to show the very sprite the store holds, not an equal
        // copy.
        EXPECT_EQ(m.pw.picture(("Canvas/Scroller/View/Content/" + std::to_string(i)).c_str()), (*Store::BackImages)[i].get());
    }
    // The handler takes no argument and learns the tapped entry from the event system's selection.
    // click() only fires the button, so the selection has to be set by hand first.
    engine::ensureEventSystem(m.pw.world()).setSelected(&content->child(1));
    ASSERT_TRUE(m.pw.tw().click("Canvas/Scroller/View/Content/1"));
    ASSERT_EQ(m.pw.opened().size(), 1u);
    EXPECT_EQ(m.pw.opened()[0], "https://store.example.org/details?id=org.example.lanternvalley");
}

TEST(ScrollList, NamesThatAreNoIndexOpenNothing) {
    LoadedMenu m;
    ASSERT_TRUE(m.pw.runUntil([&] { return m.pw.picture("Canvas/Scroller/View/Content/0") != nullptr; }));
    auto* list = m.pw.world().find("Handler")->getComponent<promo::JsonScrollHandler>();
    engine::GameObject* entry = m.pw.findAny("Canvas/Scroller/View/Content/0");
    // With four games the valid names are "0" to "3". "4" is one past the end, "-1" and "40000"
    // are out of range on either side, and the last two are not numbers.
    for (const char* name : {"4", "-1", "40000", "x1", ""}) {
        // The entry pointer was fetched before the loop because the path ending in "0" stops
        // matching after the first rename.
        entry->setName(name);
        engine::ensureEventSystem(m.pw.world()).setSelected(entry);
        list->ClickOnScrollView();
    }
    EXPECT_TRUE(m.pw.opened().empty());
}

TEST(FullScreenPanel, ShowsTheGamesInCatalogOrderAndWrapsAround) {
    LoadedMenu m;
    std::vector<std::string> shown;
    // Five shows of four games: the last has i = 4, and 4 % 4 = 0 brings back the first picture.
    for (int i = 0; i < 5; ++i) {
        m.panel().ShowInterstitial();
        shown.push_back(m.shownName());
        EXPECT_EQ(m.pw.picture("Interstitial/Panel/Picture"), (*Store::InterStitialImage)[std::size_t(i % 4)].get());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Comet Courier", "Lantern Valley", "Tidepool Tactics",
                                               "Brickstorm Rally", "Comet Courier"}));
    // The count has run 1, 2, 3, wrapped, and stands at 1 again, already past the game on screen.
    // InstallNow() must still open the page of the game being shown, which is index 0.
    EXPECT_EQ(m.panel().count, 1);
    EXPECT_TRUE(m.pw.active("Interstitial/Panel"));
    m.panel().InstallNow();
    EXPECT_EQ(m.pw.opened(), (std::vector<std::string>{"https://store.example.org/details?id=org.example.cometcourier"}));
    EXPECT_FALSE(m.pw.active("Interstitial/Panel"));
}

TEST(FullScreenPanel, TheCloseButtonComesTwoSecondsAfterEachShow) {
    LoadedMenu m;
    m.panel().ShowInterstitial();
    m.pw.tw().advance(1.5);
    m.panel().ShowInterstitial();  // a second show restarts the reveal
    // 3.4 s after the first show but only 1.9 s after the second. Had the first reveal kept
    // running, the button would have appeared at 2.0 s.
    m.pw.tw().advance(1.9);
    EXPECT_FALSE(m.pw.active("Interstitial/Panel/Close"));
    // 1.9 + 0.15 = 2.05 s, a few 1/60 s frames past the reveal.
    m.pw.tw().advance(0.15);
    EXPECT_TRUE(m.pw.active("Interstitial/Panel/Close"));
    m.panel().Cross();
    EXPECT_FALSE(m.pw.active("Interstitial/Panel"));
    EXPECT_FALSE(m.pw.active("Interstitial/Panel/Close"));
}

TEST(FullScreenPanel, NothingShowsBeforeEveryFullScreenPictureIsIn) {
    PromoWorld pw(engine::InlineScenes().scene("Menu", promo_test::menuScene()));
    pw.server().setFault("/images/tidepool_full.jpg", promo_server::Fault::Trickle);  // holds the last ones back
    pw.tw().load("Menu");
    auto& panel = *pw.world().find("Interstitial")->getComponent<promo::Kelbo_Ads>();
    // Fetched turns true while full-screen pictures are still on their way. That gap is what this
    // test needs, so it waits for this flag and not for InterstitialAdsCP.
    ASSERT_TRUE(pw.runUntil([] { return CallForData::Fetched; }));
    panel.ShowInterstitial();
    EXPECT_FALSE(CallForData::InterstitialAdsCP);
    // A refused show must not advance the count, or the first game would be skipped once the
    // pictures arrive.
    EXPECT_EQ(panel.count, 0);
    EXPECT_FALSE(pw.active("Interstitial/Panel"));
}

TEST(FullScreenPanel, TheAdLayerReachesItByName) {
    LoadedMenu m;
    engine::GameObject* interstitial = m.pw.world().find("Interstitial");
    // The lookup goes by strings through the type registry, so renaming or unregistering the
    // method would still compile and only fail here.
    const engine::TypeInfo* type = m.pw.world().types().find("Kelbo_Ads");
    ASSERT_NE(type, nullptr);
    const engine::MethodInfo* show = type->method("ShowInterstitial");
    ASSERT_NE(show, nullptr);
    show->call(*interstitial->getComponent<promo::Kelbo_Ads>(), {});
    EXPECT_TRUE(m.pw.active("Interstitial/Panel"));
}

const char* kCheckScene = R"({"objects": [
    {"name": "Check", "components": [{"type": "cpchecking", "Cp": "Cp"}]},
    {"name": "Cp", "active": false}]})";

TEST(CpChecking, LooksOnceWhenItsSceneStarts) {
    PromoWorld pw(engine::InlineScenes().scene("Check", kCheckScene), false);
    pw.tw().load("Check");
    // Set after the component has started. The three frames that follow prove it does not poll the
    // flag; the second load starts it afresh, and the static flag is still true by then.
    CallForData::Fetched = true;  // a fetch that succeeds while the scene is open
    pw.tw().frames(3);
    EXPECT_FALSE(pw.active("Cp"));
    pw.tw().load("Check");
    EXPECT_TRUE(pw.active("Cp"));
}

// Builds one scene for either loader. The two name their fields differently, and only the step
// loader has a CPShort object, so any name other than "CallForSliderImages" gets the second set of
// fields. The handler starts disabled and the slider inactive, which lets the tests see when a
// loader turns the slider on.
std::string sliderScene(const std::string& loader) {
    return R"({"objects": [
    {"name": "Loader", "components": [{"type": ")" + loader + R"(", "CurrentAppPackageName": ")" + promo_test::kOwnPackage +
           (loader == "CallForSliderImages"
                ? R"(", "CrossPromotionSlider": "Slider", "JsonHandlerScript": "Handler"}]},)"
                : R"(", "CPShort": "Short", "CrossPromotionScroller": "Slider", "JSONHandler": "Handler"}]},)") +
           R"(
    {"name": "Handler", "components": [{"type": "JsonScrollHandler", "enabled": false, "ScrollViewContent": "Slider/Content",
       "Button_instantiate": "Slider/Template", "CP_Panel": "Slider"}]},
    {"name": "Short", "active": false},
    {"name": "Slider", "active": false, "children": [
       {"name": "Template", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Content"}]}]})";
}

TEST(SliderLoader, KeepsTheDecodedPicturesInItsOwnStoreAndItsListStaysEmptyWithoutACatalog) {
    using Slider = promo::CallForSliderImages;
    PromoWorld pw(engine::InlineScenes().scene("Slides", sliderScene("CallForSliderImages")));
    pw.tw().load("Slides");
    ASSERT_TRUE(pw.runUntil([&] { return pw.active("Slider"); }));
    EXPECT_TRUE(Slider::Fetched);
    ASSERT_EQ(Slider::parseJSON::BackImages->size(), 4u);
    for (const auto& sprite : *Slider::parseJSON::BackImages) {
        EXPECT_EQ(sprite->texture().format(), engine::TextureFormat::Rgba8);
        EXPECT_EQ(sprite->pivot(), glm::vec2(0.0f));
        EXPECT_EQ(sprite->texture().size(), glm::ivec2(512, 256));
    }
    // Gives the list time to fill by mistake; checked at once, an empty list would prove nothing.
    pw.runFor(0.5);
    EXPECT_EQ(pw.findAny("Slider/Content")->childCount(), 0u) << "the list reads the catalog loader's store";
    EXPECT_FALSE(CallForData::Fetched) << "each loader class has its own flag";
}

TEST(StepLoader, WorksStepByStepAndEmptiesItsStoreAtTheNextSceneStart) {
    using Steps = promo::CrossPromoDataCall;
    PromoWorld pw(engine::InlineScenes().scene("Steps", sliderScene("CrossPromoDataCall")));
    pw.tw().load("Steps");
    // The slider appears as soon as the wide pictures are in, so the checks up to the next wait
    // look at the state between two steps.
    ASSERT_TRUE(pw.runUntil([&] { return pw.active("Slider"); }));
    EXPECT_EQ(Steps::parseJSON::BackImages->size(), 4u);
    EXPECT_TRUE(Steps::parseJSON::IconImages->empty()) << "icons come after the wide pictures";
    EXPECT_FALSE(pw.active("Short"));
    ASSERT_TRUE(pw.runUntil([] { return Steps::InterstitialAdsCP; }));
    EXPECT_TRUE(pw.active("Short"));
    EXPECT_EQ(Steps::parseJSON::IconImages->size(), 4u);
    EXPECT_EQ(*Steps::parseJSON::GameName,
              (promo::TextList{"Comet Courier", "Lantern Valley", "Tidepool Tactics", "Brickstorm Rally"}));
    EXPECT_EQ(Steps::parseJSON::InterStitialImage->size(), 4u);
    EXPECT_FALSE(CallForData::InterstitialAdsCP) << "the full-screen panel does not read this store";

    // The slider shows within the single frame load() runs, though the store is empty again. The
    // hit count covers both loads, so 1 means that the second start sent no new catalog request.
    pw.tw().load("Steps");
    EXPECT_TRUE(pw.active("Slider"));
    EXPECT_TRUE(Steps::parseJSON::link->empty());
    EXPECT_EQ(pw.server().hits("/games/getjson"), 1);
}

}  // namespace
