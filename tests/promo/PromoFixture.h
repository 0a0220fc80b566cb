#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "GameTypes.h"
#include "PromoServer.h"
#include "engine/core/AddressOpener.h"
#include "engine/core/World.h"
#include "engine/net/WebSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "promo/CallForData.h"
#include "promo/PromoService.h"
#include "promo/PromoTypes.h"
#include "support/TestWorld.h"

namespace promo_test {

inline const std::string kOwnPackage = "org.example.skylinegiants";

// A menu with the catalog loader, its compact promotion, the scroll list and
// the promotion button, and the full-screen panel on "Interstitial".
inline std::string menuScene(const std::string& package = kOwnPackage) {
    // The package is pasted into the JSON as it is, so it must not hold quotes or backslashes. The
    // surfaces and the handler start switched off, so finding them on later shows that the loader
    // did it.
    return R"({"objects": [
  {"name": "Loader", "components": [{"type": "CallForData", "CPShort": "Canvas/CPShort", "JSONHandler": "Handler",
     "CrossPromotionScroller": "Canvas/Scroller", "CurrentAppPackageName": ")" +
           package + R"("}]},
  {"name": "Handler", "components": [{"type": "JsonScrollHandler", "enabled": false,
     "ScrollViewContent": "Canvas/Scroller/View/Content", "Button_instantiate": "Canvas/Scroller/Template",
     "CP_Panel": "Canvas/Scroller"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "CPShort", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Scroller", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Template", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "View", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform"}]}]}]},
    {"name": "PromoButton", "tag": "CPButton", "components": [{"type": "RectTransform"},
       {"type": "Image", "sprite": "promo_button"}, {"type": "Button"}]}]},
  {"name": "Interstitial", "components": [{"type": "Kelbo_Ads", "MainImage": "Interstitial/Panel/Picture",
     "Name": "Interstitial/Panel/Name", "interstitialPanel": "Interstitial/Panel", "CrossButton": "Interstitial/Panel/Close"}],
   "children": [{"name": "Panel", "active": false, "children": [
     {"name": "Picture", "components": [{"type": "Image"}]},
     {"name": "Name", "components": [{"type": "Text"}]},
     {"name": "Close", "active": false, "components": [{"type": "Button"}]}]}]}
]})";
}

// The game's world with the promotion types, a web system with short limits
// for the tests, and the studio's promotion server on loopback.
class PromoWorld {
public:
    // A catalogBase wins over catalogOverTls. The caFile inside web is replaced when the server
    // starts and trustServer is set.
    struct Options {
        bool startServer = true;
        engine::WebSettings web = quickWeb();
        bool trustServer = true;                 // the server's test authority in the CA file
        std::optional<std::string> catalogBase;  // instead of the server's http address
        bool catalogOverTls = false;             // the catalog from the server's https listener
    };

    explicit PromoWorld(engine::InlineScenes scenes, bool startServer = true, engine::WebSettings web = quickWeb())
        : PromoWorld(std::move(scenes), makeOptions(startServer, std::move(web))) {}

    PromoWorld(engine::InlineScenes scenes, Options o)
        : tw_(std::make_unique<test_support::TestWorld>(std::move(scenes))) {
        const bool startServer = o.startServer;
        engine::WebSettings web = std::move(o.web);
        // Clears what an earlier test left in the static store before a scene can load and read
        // it.
        promo::resetPromoRun();
        // Has to come before a scene is loaded, since the scene text names its components by type.
        game::registerGameTypes(tw_->world().types());
        auto opener = std::make_unique<engine::RecordingAddressOpener>();
        // The world takes ownership of the opener; this plain pointer stays for reading the record
        // and is valid as long as the world lives.
        opened_ = opener.get();
        tw_->world().setAddressOpener(std::move(opener));
        promo_server::ServerOptions options;
        options.content = PROMO_CONTENT_DIR;
        options.stallSeconds = 30.0;
        // Created even when it is not started, because its base addresses are asked for below and
        // tests call server() regardless.
        server_ = std::make_unique<promo_server::PromoServer>(options);
        if (startServer) {
            const std::string error = server_->start();
            EXPECT_EQ(error, "");
            // The process id keeps test programs that run in parallel apart, and the serial number
            // keeps worlds within one process apart.
            caFile_ = std::filesystem::temp_directory_path() /
                      ("promo-test-ca-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()) + ".pem");
            std::ofstream(caFile_) << server_->caPem();
            // Without this line the authority file exists but the web system is not told of it, so
            // the server's certificate fails the check.
            if (o.trustServer) web.caFile = caFile_;
        }
        // The settings are handed over here, so caFile has to be filled in before.
        tw_->world().addSystem<engine::WebSystem>(tw_->world(), web);
        // The first address serves the catalog, plain http unless the options say otherwise; the
        // second is always the https listener.
        tw_->world().addSystem<promo::PromoService>(
            o.catalogBase.value_or(o.catalogOverTls ? server_->httpsBase() : server_->httpBase()), server_->httpsBase());
    }
    ~PromoWorld() {
        tw_.reset();  // the web system first: its connections close, so the server stops at once
        server_->stop();
        if (!caFile_.empty()) std::filesystem::remove(caFile_);
        // The static lists share ownership of sprites and would otherwise keep them beyond this
        // world.
        promo::resetPromoRun();
    }

    static Options makeOptions(bool startServer, engine::WebSettings web) {
        Options o;
        o.startServer = startServer;
        o.web = std::move(web);
        return o;
    }
    // The total limit of 2.5 s lies well below the 10 s that runUntil waits by default, so a
    // request that times out still ends within the wait.
    static engine::WebSettings quickWeb() {
        engine::WebSettings web;
        web.connectTimeout = std::chrono::milliseconds(2000);
        web.totalTimeout = std::chrono::milliseconds(2500);
        web.serviceHosts = {"127.0.0.1"};
        return web;
    }

    test_support::TestWorld& tw() { return *tw_; }
    engine::World& world() { return tw_->world(); }
    promo_server::PromoServer& server() { return *server_; }
    const std::vector<std::string>& opened() const { return opened_->opened; }

    // Frames until `done` holds or `realSeconds` of wall time pass; web replies
    // arrive from the worker meanwhile. Records the longest frame.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            step();
            if (done()) return true;
        }
        return false;
    }
    // Frames for this much unscaled time (a game paused under the
    // promotion's panel does not hold it), paced so that the worker can deliver.
    void runFor(double seconds) {
        const double until = world().time().unscaledTime + seconds;
        while (world().time().unscaledTime < until - 1e-9) step();
    }
    double longestFrame() const { return longestFrame_; }

    // A path that finds nothing also gives false, as does an object that is on below a parent that
    // is off.
    bool active(const char* path) {
        engine::GameObject* o = findAny(path);
        return o && o->activeInHierarchy();
    }
    // Also finds inactive objects below a root.
    engine::GameObject* findAny(std::string_view path) {
        // "Canvas/CPShort" is split into the root "Canvas" and the rest "CPShort" for findChild.
        // Without a slash the whole path is the root's name. If roots share a name, the last one
        // is taken.
        const auto slash = path.find('/');
        engine::GameObject* root = nullptr;
        for (std::size_t i = 0; i < world().rootCount(); ++i)
            if (world().root(i).name() == path.substr(0, slash)) root = &world().root(i);
        if (!root || slash == std::string_view::npos) return root;
        return root->findChild(path.substr(slash + 1));
    }
    // Reports only a sprite set while running. Null can mean no object, no Image or an Image that
    // still shows the sprite from its scene file.
    const engine::Sprite* picture(const char* path) {
        engine::GameObject* o = findAny(path);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        return image ? image->runtimeSprite.get() : nullptr;
    }
    // Counts over the whole captured log, so a test compares totals and not what is new since the
    // last call.
    int errorLines(std::string_view prefix = "ERROR: ") const {
        int n = 0;
        for (const auto& line : tw_->log().captured())
            if (line.text.starts_with(prefix)) ++n;
        return n;
    }

private:
    static int& serial() {
        static int n = 0;
        return n;
    }
    void step() {
        // The clock covers the frame alone; the 1 ms sleep, which gives the web worker time to
        // deliver, stays out of the measurement.
        const auto start = std::chrono::steady_clock::now();
        tw_->frame();
        longestFrame_ = std::max(longestFrame_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<test_support::TestWorld> tw_;
    engine::RecordingAddressOpener* opened_ = nullptr;
    std::unique_ptr<promo_server::PromoServer> server_;
    std::filesystem::path caFile_;
    double longestFrame_ = 0.0;
};

inline bool catalogLoaded() {
    // IconImages is tested for null before the sizes are compared, since there is no list before
    // the parse. The full-screen pictures are not counted here; InterstitialAdsCP stands for them.
    // With an empty catalog the sizes compare as 0 and 0, which counts as loaded.
    return promo::CallForData::InterstitialAdsCP && promo::CallForData::parseJSON::IconImages &&
           promo::CallForData::parseJSON::IconImages->size() == promo::CallForData::parseJSON::icon->size() &&
           promo::CallForData::parseJSON::BackImages->size() == promo::CallForData::parseJSON::BackImageLink->size();
}

}  // namespace promo_test
