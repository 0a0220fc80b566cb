#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "fx/AutoScrollVertical.h"
#include "fx/FxTypes.h"
#include "support/TestWorld.h"

namespace {

// A 400 tall view on a 1000 tall list whose content has its pivot at the
// top or at the centre. Entries are given by their centres measured down from
// the list's top, the same place whichever the pivot: "Near" 300 down,
// "Deep" 700 down; "Inner" is a child of Near, not an entry of the list.
std::string list(float pivot) {
    const float shift = (1.0f - pivot) * 1000.0f;  // from the top to the pivot
    auto entry = [&](const char* name, float down, const char* children) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform",)" +
               R"( "anchorMin": [0.5, )" + std::to_string(pivot) + R"(], "anchorMax": [0.5, )" +
               std::to_string(pivot) + R"(], "anchoredPosition": [0, )" + std::to_string(shift - down) +
               R"(], "sizeDelta": [300, 100]}])" + children + "}";
    };
    const std::string inner = R"(, "children": [{"name": "Inner", "components": [{"type": "RectTransform",)"
                              R"( "anchoredPosition": [0, -400], "sizeDelta": [100, 100]}]}])";
    return std::string(R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
       {"type": "RectTransform", "sizeDelta": [400, 400]},
       {"type": "ScrollRect", "content": "Menu/List/Content"},
       {"type": "AutoScrollVertical"}],
     "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, )") +
           std::to_string(pivot) + R"(], "anchoredPosition": [0, )" + std::to_string(-shift) +
           R"(], "sizeDelta": [0, 1000]}],
       "children": [)" + entry("Near", 300, inner.c_str()) + ", " + entry("Deep", 700, "") + R"(]}]}]}
]})";
}

struct AutoScroll : ::testing::TestWithParam<float> {
    test_support::TestWorld tw{engine::InlineScenes().scene("Menu", list(GetParam()))};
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
    // The entry lies wholly inside the view.
    bool inView(const char* path) {
        const engine::Rect view = scroll->viewRect();
        const engine::Rect entry = tw->find(path)->getComponent<engine::RectTransform>()->rect();
        return entry.min.y >= view.min.y - 0.5f && entry.max.y <= view.max.y + 0.5f;
    }
};

INSTANTIATE_TEST_SUITE_P(ContentPivot, AutoScroll, ::testing::Values(1.0f, 0.5f),
                         [](const auto& info) { return info.param == 1.0f ? "Top" : "Centre"; });

TEST_P(AutoScroll, FindsItsScrollViewAndContentOnItsOwnObject) {
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->sr.get(), scroll);
    EXPECT_EQ(follower->contentRect.get(), scroll->content.get());
}

TEST_P(AutoScroll, LeavesThePositionAloneWithoutASelectedEntryOrWhenTheEntryIsInView) {
    struct Case {
        const char* what;
        const char* selected;
        float position;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, 0.5f},
        {"not a direct child of the list", "Menu/List/Content/Near/Inner", 0.5f},
        {"not in the list at all", "Menu/List", 0.5f},
        // At p = 1 the view shows 0..400 down from the top; Near spans 250..350.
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

// At p = 0.5 the view shows 300..700 down; Deep (650..750) reaches below
// it. Measured from the top pivot: low = 600 x 0.5 - 1000 = -700, Deep's
// bottom -750 is below it, t = -850 and the target is (1000 - 850) / 600 =
// 0.25 (from the centre pivot the same: low -200, bottom -250, t -350,
// (500 - 350) / 600), approached by a fifth of the way per frame (10 x the
// 0.02 s fixed step), however long the frames are, until Deep shows: from
// p = 0.417 on (-750 >= 600 p - 1000), so the second frame's 0.41 stays.
TEST_P(AutoScroll, AnEntryBelowTheViewIsApproachedByAFixedSharePerFrameUntilItShows) {
    for (double frameSeconds : {1.0 / 60.0, 0.1}) {
        SCOPED_TRACE(frameSeconds);
        scroll->setVerticalNormalizedPosition(0.5f);
        select("Menu/List/Content/Deep");
        tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.45f, 1e-4f);
        tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.41f, 1e-4f);
        for (int i = 0; i < 60; ++i) tw->frame(frameSeconds);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.41f, 1e-4f);
        EXPECT_TRUE(inView("Menu/List/Content/Deep"));
    }
}

TEST_P(AutoScroll, AnEntryAboveTheViewScrollsTheListBackUp) {
    // At p = 0 the view shows 600..1000 down; Near (250..350) lies above it.
    // From the top pivot: top = -250 is above low + 400 = -600, t = -250 -
    // 400 + 100 = -550 and the target is (1000 - 550) / 600 = 0.75.
    scroll->setVerticalNormalizedPosition(0.0f);
    select("Menu/List/Content/Near");
    tw.frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.15f, 1e-4f);
    // Near is in view from p = 0.583 on (-250 <= 600 p - 600): the approach
    // stops at the first frame past it, 0.75 x (1 - 0.8^7) = 0.593, and stays.
    tw.frames(30);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5927f, 1e-3f);
    EXPECT_TRUE(inView("Menu/List/Content/Near"));
}

}  // namespace
