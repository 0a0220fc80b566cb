/*
 * Opens a cut-down main menu and calls the methods behind its buttons directly, checking panels,
 * sound, saved values and ad requests. The menu object holds paths to its panels, so the inline
 * scene has to provide each object named there. Effects reaching outside the game, such as opening
 * an address, keeping the screen on or quitting, are recorded by the test world and read back from
 * it. Some state outlasts the scene, namely the loading bar flag and the master volume, so several
 * tests leave for another scene and return.
 */
#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/SystemAddressOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "level/StorePage.h"
#include "menus/Handling.h"
#include "menus/MenusFixture.h"

using menus_test::MenuWorld;
using menus_test::withAds;
using menus_test::withEmpty;
using ::testing::ElementsAre;

namespace {

const std::string kMenu = withAds(R"(,
    {"name": "Music", "tag": "sound", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.6}]},
    {"name": "Menu", "components": [{"type": "Handling", "rate_exit_canvas": "UI/Rate", "exit_canvas": "UI/Exit",
        "VolumeOn": "UI/On", "VolumeOff": "UI/Off", "CP_Pannel": "UI/Promo", "b_g_img": "UI/BarBack",
        "loading_img": "UI/BarBack/Fill", "Slider_pannel": "UI/Settings", "Vol": "UI/Settings/Volume"}]},
    {"name": "UI", "children": [
        {"name": "Rate", "active": false}, {"name": "Exit", "active": false},
        {"name": "On"}, {"name": "Off", "active": false}, {"name": "Promo"},
        {"name": "BarBack", "children": [{"name": "Fill", "components": [{"type": "Image", "filled": true, "fillAmount": 0}]}]},
        {"name": "Settings", "children": [{"name": "Volume", "components": [{"type": "Slider", "value": 0.6}]}]}]}
)");

struct MainMenu : ::testing::Test {
    // "Elsewhere" holds nothing but the ad objects and gives the tests a place to leave the menu
    // for.
    MenuWorld w{withEmpty(engine::InlineScenes().scene("MainScene", kMenu).scene("Elsewhere", withAds("")),
                          {"Loading_Characters"})};

    // The flag is static and is cleared once the bar has filled, so without this the outcome would
    // depend on which test ran before.
    MainMenu() { menus::Handling::need_bar = true; }
    menus::Handling& menu() { return *w.tw->find("Menu")->getComponent<menus::Handling>(); }
    engine::AudioSource& music() { return *w.tw->findWithTag("sound")->getComponent<engine::AudioSource>(); }
    float master() { return engine::ensureAudio(w.tw.world()).masterVolume(); }
    void open() {
        w.tw.load("MainScene");
        ASSERT_EQ(w.scene(), "MainScene") << w.logText();
        // Lets the menu run one frame, so that per-frame work such as copying the slider value to
        // the music is done before the first check.
        w.tw.frame();
    }
};

TEST_F(MainMenu, KeepsTheScreenAwake) {
    open();
    // Casting to a reference throws if the world holds another implementation, so a wrong setup
    // fails the test instead of giving a null pointer.
    auto& sleep = dynamic_cast<engine::RecordingScreenSleep&>(w.tw->screenSleep());
    EXPECT_EQ(sleep.timeout, engine::ScreenSleep::kNeverSleep);
}

TEST_F(MainMenu, TheLoadingBarShowsOnTheFirstVisitOnlyUntilItIsFull) {
    open();
    auto* fill = w.tw->find("UI/BarBack/Fill")->getComponent<engine::Image>();
    // Just under full, to show that the bar goes at 1.0 and not when it is nearly there.
    fill->setFillAmount(0.99f);
    w.tw.frames(3);
    EXPECT_TRUE(w.shown("UI/BarBack"));
    fill->setFillAmount(1.0f);
    w.tw.frame();
    EXPECT_FALSE(w.shown("UI/BarBack"));
    EXPECT_FALSE(menus::Handling::need_bar);

    w.tw.load("Elsewhere");
    w.tw.load("MainScene");
    // Checked straight after the load, without a further frame, so that the bar does not flash up
    // on a return to the menu.
    EXPECT_FALSE(w.shown("UI/BarBack")) << "hidden from the first frame of a later visit";
}

TEST_F(MainMenu, TheSliderDrivesTheMusicAndMuteSilencesEverything) {
    open();
    EXPECT_FLOAT_EQ(music().volume, 0.6f) << "the music follows the slider from the first frame";
    // The value is set without a change event, so the menu has to read the slider anew in the next
    // frame.
    w.tw->find("UI/Settings/Volume")->getComponent<engine::Slider>()->value = 0.25f;
    w.tw.frame();
    EXPECT_FLOAT_EQ(music().volume, 0.25f);

    // Mute works on the master volume, apart from the volume of the music source that the slider
    // sets.
    menu().VolumeHandler();
    EXPECT_FLOAT_EQ(master(), 0.0f);
    EXPECT_TRUE(w.shown("UI/Off"));
    EXPECT_FALSE(w.shown("UI/On"));
    menu().VolumeHandler();
    EXPECT_FLOAT_EQ(master(), 1.0f);
    EXPECT_TRUE(w.shown("UI/On"));
}

TEST_F(MainMenu, MuteOutlastsTheMenuButTheToggleStartsAfreshOnEachVisit) {
    open();
    menu().VolumeHandler();
    w.tw.load("Elsewhere");
    EXPECT_FLOAT_EQ(master(), 0.0f);
    w.tw.load("MainScene");
    // The toggle belongs to the menu object and starts as true with each new one, while the master
    // volume stays with the world. After a return in silence the first press therefore sets 0
    // again, and the second brings back 1.
    EXPECT_TRUE(menu().vloume);
    menu().VolumeHandler();
    EXPECT_FLOAT_EQ(master(), 0.0f) << "first press mutes again";
    menu().VolumeHandler();
    EXPECT_FLOAT_EQ(master(), 1.0f);
}

TEST_F(MainMenu, DecliningBothDialogsLeavesTheMenuAsItWas) {
    open();
    menu().rate_exit();
    EXPECT_TRUE(w.shown("UI/Rate"));
    menu().rate_no_exit();
    EXPECT_FALSE(w.shown("UI/Rate"));
    EXPECT_TRUE(w.shown("UI/Exit"));
    menu().exit_no();
    EXPECT_FALSE(w.shown("UI/Exit"));
    // One request and one hide cover the whole round, although two dialogs were shown.
    EXPECT_THAT(w.requests(), ElementsAre("RequestBigBannerAd", "HideBigBanner"));
    EXPECT_FALSE(w.tw->quitRequested());
}

TEST_F(MainMenu, RatingOpensTheStorePageAndKeepsTheGameRunning) {
    open();
    menu().rate_exit();
    menu().rate_yes();
    EXPECT_EQ(w.tw.prefs().read("rated", 0), 1);
    auto& opener = dynamic_cast<engine::RecordingAddressOpener&>(w.tw->addressOpener());
    EXPECT_THAT(opener.opened, ElementsAre(level::storePageAddress()));
    EXPECT_FALSE(w.shown("UI/Rate"));
    EXPECT_FALSE(w.tw->quitRequested());
    // The stored "rated" value does not stop the dialog from coming back, and opening it again
    // asks for the banner a second time.
    menu().rate_exit();
    EXPECT_TRUE(w.shown("UI/Rate")) << "offered again";
    EXPECT_THAT(w.requests(), ElementsAre("RequestBigBannerAd", "HideBigBanner", "RequestBigBannerAd"));
}

TEST_F(MainMenu, ConfirmingTheExitQuits) {
    open();
    menu().rate_exit();
    menu().rate_no_exit();
    menu().exit_yes();
    // Quitting is only noted as a request in the world, so the test can go on and look at the ad
    // requests.
    EXPECT_TRUE(w.tw->quitRequested());
    EXPECT_THAT(w.requests(), ElementsAre("RequestBigBannerAd", "HideBigBanner"));
}

TEST_F(MainMenu, OtherButtons) {
    open();
    menu().moreapps();
    auto& opener = dynamic_cast<engine::RecordingAddressOpener&>(w.tw->addressOpener());
    EXPECT_THAT(opener.opened, ElementsAre(level::developerPageAddress()));
    // Compared with the engine's own rule for addresses, since the recording opener alone would
    // not show that the real one accepts it.
    EXPECT_TRUE(engine::isOpenableAddress(level::developerPageAddress()));
    menu().hide_CP_Pannel();
    EXPECT_FALSE(w.shown("UI/Promo"));
    EXPECT_THAT(w.requests(), ElementsAre("ShowInterstitial"));
    menu().slider_off();
    EXPECT_FALSE(w.shown("UI/Settings"));
    menu().slider_on();
    EXPECT_TRUE(w.shown("UI/Settings"));
    menu().play();
    // The change asked for by play() takes effect in the next frame.
    w.tw.frame();
    EXPECT_EQ(w.scene(), "Loading_Characters");
}

}  // namespace
