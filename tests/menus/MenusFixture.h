#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/BannerAd.h"
#include "engine/core/MemoryPrefStore.h"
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

// Saved progress that ends as a killed run does: once `commitsLeft` has
// counted down to 0, no further commit (a write, or writes saved together)
// reaches it, and what it reads back is what a restarted game would find.
// -1: it never ends.
class DyingPrefStore final : public engine::PrefStore {
public:
    explicit DyingPrefStore(int& commitsLeft) : commitsLeft_(commitsLeft) {}

    int read(std::string_view key, int defaultValue) const override { return saved_.read(key, defaultValue); }
    void write(std::string_view key, int value) override {
        if (commit()) saved_.write(key, value);
    }
    void writeTogether(std::initializer_list<engine::PrefWrite> writes) override {
        if (commit()) saved_.writeTogether(writes);
    }
    void eraseAll() override {
        if (commit()) saved_.eraseAll();
    }

private:
    bool commit() {
        if (commitsLeft_ == 0) return false;
        if (commitsLeft_ > 0) --commitsLeft_;
        return true;
    }

    int& commitsLeft_;
    engine::MemoryPrefStore saved_;
};

// A world of inline scenes with every game type; scenes that are only
// targets of a load are empty.
struct MenuWorld {
    test_support::TestWorld tw;

    explicit MenuWorld(engine::InlineScenes scenes, test_support::TestWorld::OpenPrefs prefs = {})
        : tw(std::move(scenes), 1, std::move(prefs)) {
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
