/*
 * Checks how raw device changes become the per-frame state that game code reads. Tests feed the
 * input system with setButton, setAxis and addMouseDelta, run a frame, and only then query
 * pressed, held and released. The same path is followed under suspension and through a binding
 * that covers keyboard, gamepad and screen buttons. The virtual joystick is tested by itself,
 * without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/InputBinding.h"
#include "engine/ui/VirtualJoystick.h"
#include "support/TestWorld.h"

using engine::InputDevice;
using test_support::TestWorld;

namespace {

TEST(Input, PressesAndReleasesAreSeenForExactlyOneFrameEvenForATapBetweenFrames) {
    TestWorld tw;
    engine::InputSystem& input = engine::ensureInput(tw.world());
    input.setButton(InputDevice::Keyboard, "space", true);
    tw.frame();
    EXPECT_TRUE(input.pressed(InputDevice::Keyboard, "space"));
    EXPECT_TRUE(input.held(InputDevice::Keyboard, "space"));
    // With no new change the press edge is gone, while held lasts until the button is let go.
    tw.frame();
    EXPECT_FALSE(input.pressed(InputDevice::Keyboard, "space"));
    EXPECT_TRUE(input.held(InputDevice::Keyboard, "space"));
    input.setButton(InputDevice::Keyboard, "space", false);
    tw.frame();
    EXPECT_TRUE(input.released(InputDevice::Keyboard, "space"));
    EXPECT_FALSE(input.held(InputDevice::Keyboard, "space"));

    input.setButton(InputDevice::Screen, "Jump", true);
    // Down and up arrive before one frame, so comparing only the final state with the previous
    // frame would show nothing; both edges have to be remembered.
    input.setButton(InputDevice::Screen, "Jump", false);
    tw.frame();
    EXPECT_TRUE(input.pressed(InputDevice::Screen, "Jump")) << "a tap between frames is not lost";
    EXPECT_TRUE(input.released(InputDevice::Screen, "Jump"));
    tw.frame();
    EXPECT_FALSE(input.pressed(InputDevice::Screen, "Jump"));
}

TEST(Input, WhileSuspendedNothingReadsAndPressesMadeMeanwhileAreDropped) {
    TestWorld tw;
    engine::InputSystem& input = engine::ensureInput(tw.world());
    input.setButton(InputDevice::Keyboard, "w", true);
    input.setAxis("left x", 0.8f);
    input.addMouseDelta({3.0f, 1.0f});
    // Suspension comes after the values are fed in but before the frame, so it must mask input
    // that is already waiting.
    input.setSuspended(true);
    tw.frame();
    EXPECT_FALSE(input.held(InputDevice::Keyboard, "w"));
    EXPECT_FALSE(input.pressed(InputDevice::Keyboard, "w"));
    EXPECT_EQ(input.axis("left x"), 0.0f);
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0.0f));
    // A whole tap inside the suspension: its edges are discarded, unlike the tap between normal
    // frames.
    input.setButton(InputDevice::Keyboard, "e", true);
    input.setButton(InputDevice::Keyboard, "e", false);
    tw.frame();
    input.setSuspended(false);
    tw.frame();
    EXPECT_FALSE(input.pressed(InputDevice::Keyboard, "e")) << "a tap made under the ad is not replayed";
    // The key was never released, so its state outlives the suspension, as does the axis value.
    EXPECT_TRUE(input.held(InputDevice::Keyboard, "w")) << "a key still down reads held again";
    EXPECT_EQ(input.axis("left x"), 0.8f);
}

TEST(Input, ABindingAnswersForAnyOfItsThreeButtons) {
    TestWorld tw;
    engine::InputSystem& input = engine::ensureInput(tw.world());
    const engine::InputBinding fly{"f", "y", "Fly"};
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Gamepad, InputDevice::Screen}) {
        // Picks the name that matches the device's own entry in the binding, so each round proves
        // one button works while the other two are up.
        const char* name = device == InputDevice::Keyboard ? "f" : device == InputDevice::Gamepad ? "y" : "Fly";
        input.setButton(device, name, true);
        tw.frame();
        EXPECT_TRUE(fly.pressed(input));
        EXPECT_TRUE(fly.held(input));
        input.setButton(device, name, false);
        tw.frame();
        EXPECT_TRUE(fly.released(input));
        EXPECT_FALSE(fly.held(input));
    }
    EXPECT_FALSE((engine::InputBinding{"", "", ""}.held(input))) << "an empty binding is never held";
}

TEST(Input, AVirtualJoystickReadsZeroInsideItsDeadZoneAndWhenSwitchedOff) {
    TestWorld tw;
    engine::GameObject& stick = tw->createObject("Stick");
    auto& joystick = stick.addComponent<engine::VirtualJoystick>();
    // The input has length 5, so clamping scales it down to length 1.
    joystick.setValue({3.0f, 4.0f});
    EXPECT_NEAR(glm::length(joystick.value()), 1.0f, 1e-5f) << "clamped to the unit circle";
    // Small enough to fall in the dead zone, where the value must be exactly zero and not merely
    // reduced.
    joystick.setValue({0.05f, 0.0f});
    EXPECT_EQ(joystick.value(), glm::vec2(0.0f));
    // Set outside the dead zone, so the zero read after the off and on switch can only come from
    // the reset.
    joystick.setValue({0.5f, 0.0f});
    stick.setActive(false);
    stick.setActive(true);
    EXPECT_EQ(joystick.value(), glm::vec2(0.0f)) << "switching the stick off lets it go";
}

}  // namespace
