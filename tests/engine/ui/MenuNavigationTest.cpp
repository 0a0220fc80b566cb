/*
 * Simulated key, pad and stick input drives the menu in kMenu, and the tests check which button
 * ends up selected, where the highlight frame sits and what the click log holds. Input goes in
 * through the InputSystem, a frame lets the navigation act on it, and the result is read back from
 * the EventSystem. The selection carries over from one step to the next, so the order of the taps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MenuNavigation.h"
#include "engine/ui/RectTransform.h"

using engine::InputDevice;

namespace {

// Two rows of buttons, A B above C, and a locked-out D right of B; a frame
// that follows the selection; a dialog over the whole menu with Yes and No.
const char* kMenu = R"({"objects": [
  {"name": "Handler", "components": [{"type": "ClickLog"}]},
  {"name": "Menu", "components": [{"type": "Canvas"},
     {"type": "MenuNavigation", "firstSelected": "Menu/B", "highlight": "Menu/Frame"}], "children": [
    {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 100], "sizeDelta": [200, 100]},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "a"}]}]},
    {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 100]},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "b"}]}]},
    {"name": "C", "components": [{"type": "RectTransform", "anchoredPosition": [-250, -200], "sizeDelta": [200, 100]},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "c"}]}]},
    {"name": "D", "components": [{"type": "RectTransform", "anchoredPosition": [300, 100], "sizeDelta": [200, 100]},
       {"type": "Button", "interactable": false}]},
    {"name": "Frame", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Dialog", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}],
     "children": [
      {"name": "Yes", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [200, 100]},
         {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "yes"}]}]},
      {"name": "No", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [200, 100]},
         {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "no"}]}]}
    ]}]}
]})";

// The two references point into the world owned by tw, so tw has to stay declared first: members
// are initialised in that order.
struct Navigation : ::testing::Test {
    test_support::TestWorld tw{engine::InlineScenes().scene("Menu", kMenu)};
    engine::InputSystem& input = engine::ensureInput(tw.world());
    engine::EventSystem& events = engine::ensureEventSystem(tw.world());

    // The fixture types are registered before the load, because the scene names ClickLog as a
    // component.
    Navigation() {
        ui_test::registerUiFixtures(tw->types());
        tw.load("Menu");
    }
    // One frame sees the button down and a second sees it up, so tapping the same key again counts
    // as a new press.
    void tap(InputDevice device, const char* name) {
        input.setButton(device, name, true);
        tw.frame();
        input.setButton(device, name, false);
        tw.frame();
    }
    std::string selected() const { return events.selected() ? events.selected()->name() : "none"; }
};

// Each step starts from the selection the step before it left. From A at (-300, 100), C at (-250,
// -200) is 50 aside and 300 down; from C upwards, A is again 50 aside while B is 250 aside, so A
// wins.
TEST_F(Navigation, KeysAndThePadMoveTheSelectionToTheNearestButtonThatWay) {
    struct Step {
        InputDevice device;
        const char* key;
        const char* expected;
    };
    const Step steps[] = {
        {InputDevice::Keyboard, "down", "B"},       // the first move selects firstSelected
        {InputDevice::Keyboard, "left", "A"},
        {InputDevice::Gamepad, "dpad down", "C"},   // straight below A beats B's diagonal
        {InputDevice::Keyboard, "down", "C"},       // nothing further: it stays
        {InputDevice::Gamepad, "dpad up", "A"},
        {InputDevice::Keyboard, "right", "B"},
        {InputDevice::Keyboard, "right", "B"},      // D cannot be used
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        tap(s.device, s.key);
        EXPECT_EQ(selected(), s.expected);
    }
}

TEST_F(Navigation, ReturnOrThePadsAClicksTheSelectionAndTheFrameFollowsIt) {
    auto* frame = tw->find("Menu")->findChild("Frame");
    tap(InputDevice::Keyboard, "down");
    EXPECT_TRUE(frame->activeSelf());
    const engine::Rect b = tw->find("Menu/B")->getComponent<engine::RectTransform>()->rect();
    const engine::Rect f = frame->getComponent<engine::RectTransform>()->rect();
    EXPECT_EQ(f.center(), b.center());
    // Equal centres and a greater width mean the frame shows on both sides of the button instead
    // of merely covering it.
    EXPECT_GT(f.size().x, b.size().x);

    // Return clicks B, left moves to A and the pad's button clicks A, which gives the log its
    // order of b, then a.
    tap(InputDevice::Keyboard, "return");
    tap(InputDevice::Keyboard, "left");
    tap(InputDevice::Gamepad, "a");
    EXPECT_EQ(tw->find("Handler")->getComponent<ui_test::ClickLog>()->clicks, (std::vector<std::string>{"b", "a"}));

    // The selection is cleared directly, without input; the frame that follows lets the highlight
    // catch up before it is checked.
    events.setSelected(nullptr);
    tw.frame();
    EXPECT_FALSE(frame->activeSelf()) << "no selection, no frame";
}

// An open dialog holds the selection: it goes in as the dialog opens, the
// buttons behind cannot be reached or pressed, and it comes back as it closes.
TEST_F(Navigation, AnOpenDialogKeepsTheSelectionInsideItUntilItCloses) {
    engine::GameObject* dialog = tw->find("Menu")->findChild("Dialog");
    tap(InputDevice::Keyboard, "down");
    ASSERT_EQ(selected(), "B");
    dialog->setActive(true);
    tw.frame();
    EXPECT_EQ(selected(), "Yes");
    // The menu behind does have buttons in these directions: seen from Yes at (-150, 0), A is up
    // and to the left and C is down and to the left. The selection would leave the dialog if they
    // were candidates.
    for (const char* key : {"up", "left", "down"}) {
        tap(InputDevice::Keyboard, key);
        EXPECT_EQ(selected(), "Yes") << key << ": nothing of the dialog lies that way";
    }
    tap(InputDevice::Keyboard, "right");
    EXPECT_EQ(selected(), "No");
    // The log only records the click, so the dialog stays open and still shades the menu for the
    // next check.
    tap(InputDevice::Keyboard, "return");
    events.setSelected(tw->find("Menu/A"));  // behind the shade: Return leaves it alone
    tap(InputDevice::Keyboard, "return");
    EXPECT_EQ(tw->find("Handler")->getComponent<ui_test::ClickLog>()->clicks, (std::vector<std::string>{"no"}));
    // The selection is put back inside the dialog before it closes. B is then expected although A
    // was selected by hand in the meantime, so what returns is the selection from before the
    // opening.
    events.setSelected(tw->find("Menu/Dialog/No"));
    dialog->setActive(false);
    tw.frame();
    EXPECT_EQ(selected(), "B") << "back where it was before the dialog";
}

TEST_F(Navigation, AHeldStickRepeatsAtAFixedPace) {
    tap(InputDevice::Keyboard, "down");  // B
    input.setAxis("left x", -1.0f);
    tw.frame();
    EXPECT_EQ(selected(), "A");
    // The stick swings from left to down with no centred frame between, so it counts as still held
    // and the new direction has to wait as well.
    input.setAxis("left x", 0.0f);
    input.setAxis("left y", -1.0f);
    tw.frame();
    EXPECT_EQ(selected(), "A") << "held on, the stick waits for its repeat time";
    // At 60 frames a second this is the repeat time in frames. The cast drops any fraction, and
    // the extra frame after it makes up for that.
    tw.frames(static_cast<int>(engine::MenuNavigation::kRepeatSeconds * 60.0));
    tw.frame();
    EXPECT_EQ(selected(), "C") << "then it moves again";
    input.setAxis("left y", 0.0f);
}

}  // namespace
