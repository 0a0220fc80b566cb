/*
 * A key, an axis and a dragged on-screen stick are all held while the game is paused, to check
 * that they read as nothing and that a press on the paused screen does not click. The pause lasts
 * until release() is called on the object pauseGame() returns.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/VirtualJoystick.h"

using ui_test::Hud;

namespace {

void tap(Hud& hud, engine::PointerId id, glm::vec2 at) {
    hud.events.pointerDown(id, at);
    hud.events.pointerUp(id, at);
    hud.tw.frame();
}

TEST(PausedGame, ItsScreensTakeNoPressAndItsInputsReadNothing) {
    Hud hud;
    hud.input.setButton(engine::InputDevice::Keyboard, "e", true);
    hud.input.setAxis("left x", 0.5f);
    auto& stick = hud.component<engine::VirtualJoystick>("Hud/Stick");
    const glm::vec2 stickCentre = hud.centre("Hud/Stick");
    // Pointer 7 stays down for the rest of the test, so the taps use other ids.
    hud.events.pointerDown(7, stickCentre);
    hud.events.pointerMove(7, stickCentre + glm::vec2(150, 0));
    hud.tw.frame();
    ASSERT_TRUE(hud.input.held(engine::InputDevice::Keyboard, "e"));
    ASSERT_FLOAT_EQ(stick.value().x, 1.0f);

    engine::GamePause pause = hud.tw->pauseGame();
    hud.tw.frame();
    EXPECT_FALSE(hud.input.held(engine::InputDevice::Keyboard, "e"));
    EXPECT_EQ(hud.input.axis("left x"), 0.0f);
    EXPECT_EQ(stick.value(), glm::vec2(0.0f)) << "the stick held when the game paused lets go";
    tap(hud, 1, hud.centre("Hud/Play"));
    EXPECT_TRUE(hud.handler().clicks.empty()) << "the paused screen's button took a press";
    EXPECT_EQ(hud.events.raycast(hud.centre("Hud/Play")), nullptr);

    // What runs while paused (an ad's own screen) takes presses as ever.
    hud.object("Hud").setRunsWhilePaused(true);
    tap(hud, 2, hud.centre("Hud/Play"));
    EXPECT_EQ(hud.handler().clicks, std::vector<std::string>{"play"});

    // The exemption is withdrawn before the pause ends, so the last tap can only work because of
    // the release. It brings the log to two clicks, as the first tap added none.
    hud.object("Hud").setRunsWhilePaused(false);
    pause.release();
    hud.tw.frame();
    EXPECT_TRUE(hud.input.held(engine::InputDevice::Keyboard, "e")) << "a key still down reads again";
    tap(hud, 3, hud.centre("Hud/Play"));
    EXPECT_EQ(hud.handler().clicks.size(), 2u);
}

}  // namespace
