#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "sdk/AdNetworks.h"
#include "sdk/AdSettings.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace sdk {

// One full-screen ad as a network hands it to the screen. The callbacks are
// the network's own: it turns them into the game's events.
struct FullScreenShow {
    std::string network;
    std::string title;
    std::string detail;
    glm::vec4 accent{0.2f, 0.5f, 0.6f, 1.0f};
    bool video = false;
    double length = 0.0;     // seconds of video
    bool skippable = false;  // a skip button after kSkipAfter
    bool learnMore = false;  // a button that leaves the game for the advertiser
    bool rewarded = false;   // tells the viewer a reward waits at the end
    bool testAd = false;
    Ending ending = Ending::Finish;  // what the headless viewer does
    std::function<void()> completed;  // a video seen to its end
    std::function<void(bool completed)> closed;
    std::function<void()> leftApplication;
};

struct BannerShow {
    std::string network;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    glm::vec4 accent{0.2f, 0.5f, 0.6f, 1.0f};
};

// What the simulated networks put on the screen: banners and one full-screen
// ad at a time, on a canvas above the game's, kept across scene loads. A
// full-screen ad pauses the game (World::pauseGame) and takes the screen and
// the input until it is closed; its own clocks run on unscaled time.
class AdDisplay {
public:
    // The canvas stands for a landscape phone 411 points tall.
    static constexpr float kCanvasUnitsPerPoint = 1080.0f / 411.0f;
    static constexpr int kSortingOrder = 30000;
    static constexpr double kCloseAfter = 3.0;
    static constexpr double kSkipAfter = 5.0;
    // An interstitial that nobody closes (headless) stays this long.
    static constexpr double kInterstitialTime = 5.0;
    // A watched video closes itself this long after its end (headless).
    static constexpr double kLingerAfterVideo = 0.5;

    AdDisplay(engine::World& world, bool autoView) : world_(world), autoView_(autoView) {}
    AdDisplay(const AdDisplay&) = delete;
    AdDisplay& operator=(const AdDisplay&) = delete;

    // False when a full-screen ad is already up: the new one is not shown.
    bool present(FullScreenShow show);
    bool fullScreenUp() const { return showing_; }
    const FullScreenShow* current() const { return showing_ ? &show_ : nullptr; }
    double shownFor() const { return elapsed_; }
    // The video on show has played to its end (its reward, if any, earned).
    bool videoEnded() const { return showing_ && reachedEnd_; }

    // The banner's id, for remove.
    int addBanner(const BannerShow& banner);
    void removeBanner(int id);
    // Banners on screen, in the order they went up.
    std::vector<BannerShow> banners() const;

    // Unscaled seconds: ads run on while the game is paused.
    void step(double dt);

    // The player's buttons (and what a test presses).
    void pressClose();
    void pressSkip();
    void pressLearnMore();

private:
    struct ShownBanner {
        int id;
        BannerShow look;
        engine::Ref<engine::GameObject> object;
    };
    struct Widgets {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Image> creative;
        engine::Ref<engine::Text> header;
        engine::Ref<engine::Text> title;
        engine::Ref<engine::Text> detail;
        engine::Ref<engine::Text> countdown;
        engine::Ref<engine::Text> status;
        engine::Ref<engine::GameObject> close;
        engine::Ref<engine::GameObject> skip;
        engine::Ref<engine::GameObject> learnMore;
        engine::Ref<engine::GameObject> progress;
        engine::Ref<engine::Image> progressFill;
    };

    engine::GameObject& layer();
    engine::GameObject& bannerRoot();
    void buildFullScreen();
    void refresh();
    void viewHeadless();
    void finish(bool completed);
    bool closeAllowed() const;
    bool skipAllowed() const;

    engine::World& world_;
    bool autoView_;
    engine::Ref<engine::GameObject> layer_;
    engine::Ref<engine::GameObject> banners_;
    Widgets w_;
    std::vector<ShownBanner> shownBanners_;
    int nextBannerId_ = 1;
    FullScreenShow show_;
    bool showing_ = false;
    bool reachedEnd_ = false;
    double elapsed_ = 0.0;
    // Held while a full-screen ad is up: the game stands still under it.
    engine::GamePause pause_;
};

}  // namespace sdk
