#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/BannerAd.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace menus_test {

// The ad objects every screen expects, as scene-file entries.
inline const char* kAdObjects = R"(
    {"name": "AdsManager", "components": [{"type": "InterstitialAds"}, {"type": "RewardedVideo"}]},
    {"name": "BigBannerAd", "components": [{"type": "BigBannerAd"}]})";

// A scene of the ad objects and `objects` (a comma-led list of entries).
inline std::string withAds(const std::string& objects) {
    return std::string(R"({"objects": [)") + kAdObjects + objects + "]}";
}

// A world of inline scenes with every game type; scenes that are only
// targets of a load are empty.
struct MenuWorld {
    test_support::TestWorld tw;

    explicit MenuWorld(engine::InlineScenes scenes) : tw(std::move(scenes)) {
        game::registerGameTypes(tw->types());
        ads::BannerAd::showBanner = true;
    }

    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const auto& e : ads::AdRequestJournal::of(tw.world()).entries()) out.push_back(e.request);
        return out;
    }
    bool shown(std::string_view path) {
        engine::GameObject* o = tw->find(path);
        return o && o->activeInHierarchy();
    }
    const std::string& scene() { return tw->activeSceneName(); }
    // The log lines so far, for failure messages.
    std::string logText() {
        std::string out;
        for (const auto& line : tw.log().captured()) out += line.text + "\n";
        return out;
    }
};

// Target scenes that hold nothing.
inline engine::InlineScenes withEmpty(engine::InlineScenes scenes, std::initializer_list<const char*> names) {
    for (const char* n : names) scenes.scene(n, withAds(""));
    return scenes;
}

}  // namespace menus_test
