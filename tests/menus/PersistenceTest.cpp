#include <gtest/gtest.h>

#include "GameTypes.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// Each persistent object carries the components the game gives it and a tag
// of its own.
const char* kHub = R"({"objects": [
    {"name": "AdsManager", "tag": "AdsManager", "components": [{"type": "DontDestroyonload"}, {"type": "DontDestroOnload"}]},
    {"name": "Music", "tag": "sound", "components": [{"type": "Dontdestroyonload_sound"}]},
    {"name": "Local"}
]})";

TEST(Persistence, ReturningToASceneKeepsExactlyTheObjectsOfTheFirstVisit) {
    TestWorld tw{engine::InlineScenes().scene("Hub", kHub).scene("Elsewhere", R"({"objects": []})")};
    game::registerGameTypes(tw->types());
    tw.load("Hub");
    engine::Ref<engine::GameObject> ads(tw->find("AdsManager"));
    engine::Ref<engine::GameObject> music(tw->find("Music"));

    tw.load("Elsewhere");
    EXPECT_TRUE(ads) << "kept across the load";
    EXPECT_TRUE(music);
    EXPECT_EQ(tw->find("Local"), nullptr);

    tw.load("Hub");
    for (const char* tag : {"AdsManager", "sound"}) {
        const auto found = tw->findAllWithTag(tag);
        ASSERT_EQ(found.size(), 1u) << tag << ": the fresh copy removed itself in its first frame";
    }
    EXPECT_EQ(tw->findWithTag("AdsManager"), ads.get());
    EXPECT_EQ(tw->findWithTag("sound"), music.get());
}

TEST(Persistence, TheGuardAloneDoesNotKeepItsObject) {
    TestWorld tw{engine::InlineScenes()
                     .scene("Hub", R"({"objects": [{"name": "Banner", "tag": "BigBannerAd", "components": [{"type": "DontDestroOnload"}]}]})")
                     .scene("Elsewhere", R"({"objects": []})")};
    game::registerGameTypes(tw->types());
    tw.load("Hub");
    tw.load("Elsewhere");
    EXPECT_EQ(tw->findWithTag("BigBannerAd"), nullptr);
}

}  // namespace
