/*
 * Pointer drags, taps and wheel turns are sent to a ScrollRect, and its normalized position is
 * compared with where the content's rectangle really lies. Position 1 shows the top of the list
 * and 0 its bottom, and the distance between them is the height that does not fit in the view. The
 * tests also check how scrolling and clicking share a press: a short wobble still clicks the item,
 * a longer drag scrolls instead.
 */
#include <vector>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using test_support::TestWorld;

namespace {

// A 400 × 400 view with a 1000 unit tall list that starts at its top. "Far"
// lies below the view until the list is scrolled.
const char* kMenu = R"({"objects": [
  {"name": "Handler", "components": [{"type": "ClickLog"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Levels", "components": [
       {"type": "RectTransform", "sizeDelta": [400, 400]},
       {"type": "ScrollRect", "content": "Menu/Levels/Viewport/Content", "viewport": "Menu/Levels/Viewport"}],
     "children": [{"name": "Viewport", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}],
       "children": [{"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
         "children": [
          {"name": "First", "components": [
             {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -20], "sizeDelta": [300, 100]},
             {"type": "Image"},
             {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "first"}]}]},
          {"name": "Far", "components": [
             {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -460], "sizeDelta": [300, 100]},
             {"type": "Image"},
             {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "far"}]}]}
         ]}]}]}]}
]})";

// The view's rectangle and the hidden height are measured once after loading, which holds as long
// as a test only scrolls. In the scene's units the hidden height is 1000 - 400 = 600. The
// content's rectangle moves, so tests read it afresh.
struct ScrollView : ::testing::Test {
    TestWorld tw{engine::InlineScenes().scene("Menu", kMenu)};
    engine::EventSystem& events = engine::ensureEventSystem(tw.world());
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Rect view;
    float hidden = 0.0f;

    ScrollView() {
        ui_test::registerUiFixtures(tw->types());
        tw.load("Menu");
        scroll = tw->find("Menu/Levels")->getComponent<engine::ScrollRect>();
        content = tw->find("Menu/Levels/Viewport/Content")->getComponent<engine::RectTransform>();
        view = scroll->viewRect();
        hidden = content->rect().size().y - view.size().y;
    }
    glm::vec2 centreOf(const char* path) {
        return tw->find(path)->getComponent<engine::RectTransform>()->rect().center();
    }
    // The wobble is sent as a move between press and release, so it has to stay short enough not
    // to become a drag.
    void tap(glm::vec2 at, glm::vec2 wobble = {0, 0}) {
        events.pointerDown(1, at);
        events.pointerMove(1, at + wobble);
        events.pointerUp(1, at + wobble);
        tw.frame();
    }
    // Ten equal moves imitate a real drag. The last one already reaches the end point, so the
    // release adds no movement.
    void drag(glm::vec2 from, glm::vec2 by) {
        events.pointerDown(1, from);
        for (int step = 1; step <= 10; ++step) events.pointerMove(1, from + by * (static_cast<float>(step) / 10.0f));
        events.pointerUp(1, from + by);
        tw.frame();
    }
    std::vector<std::string>& clicks() { return tw->find("Handler")->getComponent<ui_test::ClickLog>()->clicks; }
};

// The content's bottom edge lies below the view's by the position times the hidden height. With
// 600 hidden, 0.25 puts it 150 below, and 0 lines the two edges up. Values outside 0 to 1 end at
// the nearer limit.
TEST_F(ScrollView, TheNormalizedPositionMovesTheContentAndIsClamped) {
    ASSERT_GT(hidden, 0.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "the list starts at its top";
    EXPECT_FLOAT_EQ(content->rect().max.y, view.max.y);
    const struct {
        float set;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        scroll->setVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.expected, 1e-5f);
        EXPECT_NEAR(content->rect().min.y, view.min.y - c.expected * hidden, 1e-3f);
    }
    const float x = content->rect().min.x;
    scroll->setHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content->rect().min.x, x) << "content as wide as the view cannot move sideways";
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

// Halfway down, the content has moved up 300, so Far, 460 to 560 below the list's top, shows 160
// to 260 below the view's top. Dragging up by 150 leaves its centre 60 below that edge, still in
// view, and takes the position from 0.5 to 0.5 - 150 / 600 = 0.25.
TEST_F(ScrollView, DraggingScrollsTheContentStopsAtItsEndsAndDoesNotClick) {
    scroll->setVerticalNormalizedPosition(0.5f);
    const glm::vec2 far = centreOf("Menu/Levels/Viewport/Content/Far");
    const glm::vec2 by{40, 150};
    events.pointerDown(1, far);
    auto* item = tw->find("Menu/Levels/Viewport/Content/Far")->getComponent<engine::Button>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->held());
    events.pointerMove(1, far + by);
    EXPECT_FALSE(item->held()) << "once the press scrolls, the item it started on no longer shows pressed";
    // Cancelling ends the press, and resetting the position puts Far back under the stored point.
    // Without that, the drag below would start somewhere else on the list.
    events.pointerCancel(1);
    scroll->setVerticalNormalizedPosition(0.5f);
    drag(far, by);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f - 150.0f / hidden, 1e-5f);
    EXPECT_FLOAT_EQ(content->rect().min.x, view.min.x) << "horizontal scrolling is off";
    // The item moved along with the pointer, so the release happens over the very button that was
    // pressed. The empty log is therefore due to the drag and not to a missed target.
    ASSERT_EQ(events.raycast(far + by), tw->find("Menu/Levels/Viewport/Content/Far")) << "lifted over the item";
    EXPECT_TRUE(clicks().empty()) << "a drag that starts on an item is no click";

    // Both drags are longer than the hidden height, one up and one down, so each has to stop at an
    // end of the list.
    drag(view.center(), {0, 2000});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    EXPECT_NEAR(content->rect().min.y, view.min.y, 1e-3f);
    drag(view.center(), {0, -5000});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_NEAR(content->rect().max.y, view.max.y, 1e-3f);
}

// Far exists and is active from the start, yet its centre is below the view, so neither the
// raycast nor the tap may reach it. After scrolling, its centre has to be looked up again because
// the item has moved.
TEST_F(ScrollView, ATapOnAVisibleItemClicksItAndItemsOutsideTheViewCannotBePressed) {
    tap(centreOf("Menu/Levels/Viewport/Content/First"), {3, -4});
    EXPECT_EQ(clicks(), std::vector<std::string>{"first"}) << "a small wobble is still a tap";

    const glm::vec2 far = centreOf("Menu/Levels/Viewport/Content/Far");
    ASSERT_LT(far.y, view.min.y);
    EXPECT_EQ(events.raycast(far), nullptr);
    tap(far);
    EXPECT_EQ(clicks().size(), 1u);

    scroll->setVerticalNormalizedPosition(0.5f);
    tap(centreOf("Menu/Levels/Viewport/Content/Far"));
    EXPECT_EQ(clicks(), (std::vector<std::string>{"first", "far"}));
}

// Two steps of the wheel move the content by twice scrollSensitivity, which is divided by the
// hidden height to give the change in position.
TEST_F(ScrollView, TheMouseWheelScrollsTheViewUnderThePointer) {
    events.scroll(view.center(), {0, -2});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 2.0f * scroll->scrollSensitivity / hidden, 1e-5f)
        << "turning the wheel towards the user moves down the list";
    const float before = scroll->verticalNormalizedPosition();
    events.scroll(view.max + glm::vec2(100, 100), {0, -2});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), before) << "not over the view";
    // Only two steps were scrolled down, so a hundred back up overshoot the top whatever the
    // sensitivity, and the position has to stop at 1.
    events.scroll(view.center(), {0, 100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

}  // namespace
