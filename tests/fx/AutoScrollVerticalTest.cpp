#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "fx/AutoScrollVertical.h"
#include "fx/FxTypes.h"
#include "support/TestWorld.h"

namespace {

// A 400 tall view on a 1000 tall list. Entries sit by their centres relative
// to the list's centre: "Near" at y = 300, "Deep" at y = -700; "Inner" is a
// child of Near, not an entry of the list.
const char* kList = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
       {"type": "RectTransform", "sizeDelta": [400, 400]},
       {"type": "ScrollRect", "content": "Menu/List/Content"},
       {"type": "AutoScrollVertical"}],
     "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
       "children": [
        {"name": "Near", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 100]}],
         "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchoredPosition": [0, -700],
                                                         "sizeDelta": [100, 100]}]}]},
        {"name": "Deep", "components": [{"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [300, 100]}]}
       ]}]}]}
]})";

struct AutoScroll : ::testing::Test {
    test_support::TestWorld tw{engine::InlineScenes().scene("Menu", kList)};
    engine::ScrollRect* scroll = nullptr;
    fx::AutoScrollVertical* follower = nullptr;

    AutoScroll() {
        fx::registerFxTypes(tw->types());
        tw.load("Menu");
        scroll = tw->find("Menu/List")->getComponent<engine::ScrollRect>();
        follower = tw->find("Menu/List")->getComponent<fx::AutoScrollVertical>();
    }
    void select(const char* path) {
        engine::ensureEventSystem(tw.world()).setSelected(path ? tw->find(path) : nullptr);
    }
};

TEST_F(AutoScroll, FindsItsScrollViewAndContentOnItsOwnObject) {
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->sr.get(), scroll);
    EXPECT_EQ(follower->contentRect.get(), scroll->content.get());
}

TEST_F(AutoScroll, LeavesThePositionAloneWithoutASelectedEntryOrWhenTheEntryIsInView) {
    struct Case {
        const char* what;
        const char* selected;
        float position;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, 0.5f},
        {"not a direct child of the list", "Menu/List/Content/Near/Inner", 0.5f},
        {"not in the list at all", "Menu/List", 0.5f},
        // low = 600 - 500 = 100, top = 350 is not above 500, bottom = 250 is not below 100.
        {"entry fully in view", "Menu/List/Content/Near", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setVerticalNormalizedPosition(c.position);
        select(c.selected);
        tw.frames(3);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-5f);
    }
}

// At p = 0.5: low = -200, Deep's bottom -750 is below it, t = -850 and the
// target is (1000 - 850) / 600 = 0.25, approached by a fifth of the way per
// frame (10 x the 0.02 s fixed step), however long the frames are.
TEST_F(AutoScroll, AnEntryBelowTheViewIsApproachedByAFixedSharePerFrame) {
    for (double frameSeconds : {1.0 / 60.0, 0.1}) {
        SCOPED_TRACE(frameSeconds);
        scroll->setVerticalNormalizedPosition(0.5f);
        select("Menu/List/Content/Deep");
        tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.45f, 1e-4f);
        tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.41f, 1e-4f);
        for (int i = 0; i < 60; ++i) tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-3f);
    }
}

TEST_F(AutoScroll, AnEntryAboveTheViewScrollsTheListBackUp) {
    // At p = 0 the view shows -500..-100; Near's top 350 lies above it:
    // t = 350 - 400 + 100 = 50, target (1000 + 50) / 600, clamped to 1.
    scroll->setVerticalNormalizedPosition(0.0f);
    select("Menu/List/Content/Near");
    tw.frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.2f, 1e-4f);
    // Near is in view from p = 0.75 on (350 <= 400 + 600 p - 500): the
    // approach stops at the first frame past it, 0.79, and stays there.
    tw.frames(30);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.7903f, 1e-3f);
}

}  // namespace
