/*
 * Leaves a scene and comes back to it, to pin which objects outlive a load and what becomes of the
 * second copy the scene text creates on return. The tests register the component types before the
 * first load and then compare tags, object identity and a static counter. One component keeps an
 * object alive and another removes duplicates, so the cases cover both together and the second
 * alone.
 */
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
    // These references are held across both loads, so they can tell a surviving object from a new
    // one with the same name.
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
    // A count of one would also hold if the fresh copy had replaced the old one; comparing
    // pointers rules that out.
    EXPECT_EQ(tw->findWithTag("AdsManager"), ads.get());
    EXPECT_EQ(tw->findWithTag("sound"), music.get());
}

// Counts the times a copy came to life after its guard.
struct Enables : engine::Component {
    // Static, because the copy that removes itself cannot be asked afterwards; the test zeroes it
    // before loading.
    static inline int count = 0;
    void onEnable() override { ++count; }
};

TEST(Persistence, AFreshCopysOtherComponentsNeverStart) {
    const char* hub = R"({"objects": [
        {"name": "Music", "tag": "sound", "components": [{"type": "Dontdestroyonload_sound"}, {"type": "Enables"}]}]})";
    TestWorld tw{engine::InlineScenes().scene("Hub", hub).scene("Elsewhere", R"({"objects": []})")};
    game::registerGameTypes(tw->types());
    tw->types().add<Enables>("Enables");
    Enables::count = 0;
    tw.load("Hub");
    tw.load("Elsewhere");
    tw.load("Hub");
    // One more frame, so that a late enable would still be counted.
    tw.frame();
    EXPECT_EQ(Enables::count, 1) << "the music of the first visit only";
    EXPECT_EQ(tw->findAllWithTag("sound").size(), 1u);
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
