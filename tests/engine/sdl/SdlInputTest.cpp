/*
 * Feeds hand-built SDL events to SdlInput::handle and checks what the engine's input system and
 * the HUD make of them, without opening a window or a device. The helpers fill in zeroed events. A
 * test passes them to handle, runs a frame so that presses, releases and clicks take effect, and
 * then queries hud.input or the HUD's handler. Positions start in canvas units, with +Y up, and
 * are converted to window pixels or to SDL's 0 to 1 finger coordinates, both with +Y down, so the
 * adapter has to undo that conversion.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/sdl/SdlInput.h"
#include "engine/ui/HudFixture.h"
#include "engine/ui/VirtualJoystick.h"

using engine::InputDevice;
using ui_test::Hud;

namespace {

// The event is zeroed first, so fields not set here have a known value. The state follows from the
// type, which keeps the two from contradicting each other.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    return e;
}

// SDL puts SDL_TOUCH_MOUSEID in `which` when it makes a mouse event out of a touch; the default 0
// stands for a real mouse. The casts drop any fraction of a pixel.
SDL_Event mouseButton(Uint32 type, Uint8 button, glm::vec2 px, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(px.x);
    e.button.y = static_cast<Sint32>(px.y);
    return e;
}

// `buttons` is a mask of the buttons held during the move, such as SDL_BUTTON_RMASK, not a button
// number. `rel` is in window pixels, so a positive y means downwards.
SDL_Event mouseMotion(glm::vec2 px, glm::ivec2 rel, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    e.motion.x = static_cast<Sint32>(px.x);
    e.motion.y = static_cast<Sint32>(px.y);
    e.motion.xrel = rel.x;
    e.motion.yrel = rel.y;
    return e;
}

// Finger positions run from 0 to 1 across the window, with y going down. A touch id of
// SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse; the default 1 passes for a real
// touch screen.
SDL_Event finger(Uint32 type, SDL_FingerID id, glm::vec2 normalized, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = normalized.x;
    e.tfinger.y = normalized.y;
    return e;
}

// `w` and `h` matter only for size events; a focus event leaves them at 0.
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

SDL_Event padButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// The canvas fitted into the window between bars, as the renderer shows it.
glm::vec2 letterbox(glm::vec2 px, glm::vec2 size) {
    const glm::vec2 canvas = engine::Canvas::kReferenceSize;
    // The smaller ratio makes the whole canvas fit. For 960 × 640 and a 1920 × 1080 canvas that is
    // min(0.5, 0.593) = 0.5, so the picture is 540 pixels high and each bar takes (640 - 540) / 2
    // = 50.
    const float scale = std::min(size.x / canvas.x, size.y / canvas.y);
    const glm::vec2 bars = (size - canvas * scale) * 0.5f;
    // Nothing is clamped, so a pixel in a bar maps outside the canvas: y = 630 gives (640 - 50 -
    // 630) / 0.5 = -80, below the bottom edge.
    return {(px.x - bars.x) / scale, (size.y - bars.y - px.y) / scale};
}
// In a 960 × 640 window the canvas shows at half size between 50 pixel bars.
glm::vec2 toWindow(glm::vec2 canvas) { return {canvas.x / 2.0f, 590.0f - canvas.y / 2.0f}; }

TEST(SdlInput, KeysAreHeldUnderSdlsLowerCaseNamesAndRepeatsAreIgnored) {
    Hud hud;
    engine::SdlInput sdl(hud.tw.world());
    const struct {
        SDL_Keycode sym;
        const char* name;
    } keys[] = {{SDLK_SPACE, "space"}, {SDLK_LSHIFT, "left shift"}, {SDLK_x, "x"},           {SDLK_w, "w"},
                {SDLK_UP, "up"},       {SDLK_RETURN, "return"},     {SDLK_ESCAPE, "escape"}, {SDLK_KP_8, "keypad 8"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(engine::sdlKeyName(k.sym), k.name);
        sdl.handle(key(SDL_KEYDOWN, k.sym));
        // Pressed and released describe a change in one frame, so a frame has to run between each
        // event and its check.
        hud.tw.frame();
        EXPECT_TRUE(hud.input.pressed(InputDevice::Keyboard, k.name));
        sdl.handle(key(SDL_KEYUP, k.sym));
        hud.tw.frame();
        EXPECT_TRUE(hud.input.released(InputDevice::Keyboard, k.name));
    }
    // The loop has already released the space key, so this repeat has no press to belong to and
    // must not start one.
    sdl.handle(key(SDL_KEYDOWN, SDLK_SPACE, true));
    hud.tw.frame();
    EXPECT_FALSE(hud.input.held(InputDevice::Keyboard, "space")) << "a repeat after the release is stale";
}

TEST(SdlInput, TheMouseGivesButtonsDeltaAndAPointerThroughTheLetterbox) {
    Hud hud;
    engine::SdlInput sdl(hud.tw.world(), letterbox);
    // The size comes first because letterbox needs the window's size to convert the pixels that
    // follow.
    sdl.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 640));
    // A letterboxing renderer keeps the canvas at its reference size.
    hud.tw.world().setScreenSize(engine::Canvas::kReferenceSize);
    const glm::vec2 play = toWindow(hud.centre("Hud/Play"));
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, play));
    // Down and up both arrive before the frame runs. The button must still click once, and the
    // left button must still count as pressed in that frame.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, play));
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {10, 10}));
    sdl.handle(mouseMotion({20, 30}, {5, 3}, SDL_BUTTON_RMASK));
    sdl.handle(mouseMotion({22, 30}, {2, 0}, SDL_BUTTON_RMASK));
    // This move carries no button mask, though the right button was never lifted by an event. It
    // must not count, so the gate follows the mask of the motion event itself: x is 5 + 2 = 7,
    // without the 18.
    sdl.handle(mouseMotion({40, 30}, {18, 0}));
    hud.tw.frame();
    EXPECT_EQ(hud.handler().clicks, std::vector<std::string>{"play"});
    EXPECT_TRUE(hud.input.pressed(InputDevice::Mouse, "left"));
    EXPECT_TRUE(hud.input.held(InputDevice::Mouse, "right"));
    EXPECT_EQ(hud.input.mouseDelta(), glm::vec2(7, -3)) << "+Y is up; only moves with the right button turn";
    sdl.setMouseLookNeedsRightButton(false);
    // Without the gate a move with no button held counts. The result is only (1, -1), so the
    // earlier delta has not carried over into this frame.
    sdl.handle(mouseMotion({41, 31}, {1, 1}));
    hud.tw.frame();
    EXPECT_EQ(hud.input.mouseDelta(), glm::vec2(1, -1));

    // The same spot of the window lower down, in the bottom bar: off the canvas.
    const glm::vec2 bar{play.x, 630.0f};
    // This y maps to -80 in canvas units, so the click count has to stay at the one from before.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, bar));
    sdl.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, bar));
    hud.tw.frame();
    EXPECT_EQ(hud.handler().clicks.size(), 1u);
}

TEST(SdlInput, FingersArePointersAndSdlsMouseCopiesOfThemAreIgnored) {
    Hud hud;
    engine::SdlInput sdl(hud.tw.world());
    // A 2:1 window: the canvas widens to keep its scale between the two ratios.
    sdl.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500));
    // The scale is sqrt(1000/1920 * 500/1080), about 0.491, which makes the canvas roughly 2036 ×
    // 1018 units. Converting with the plain reference size would put the fingers in the wrong
    // place.
    const glm::vec2 size = engine::Canvas::sizeFor({1000, 500});
    ASSERT_GT(size.x, 1920.0f);
    const auto normalized = [&](glm::vec2 canvas) { return glm::vec2(canvas.x / size.x, 1.0f - canvas.y / size.y); };
    const auto pixels = [&](glm::vec2 canvas) { return normalized(canvas) * glm::vec2(1000, 500); };
    const glm::vec2 stick = hud.centre("Hud/Stick");
    sdl.handle(finger(SDL_FINGERDOWN, 7, normalized(hud.centre("Hud/Gas"))));
    sdl.handle(finger(SDL_FINGERDOWN, 9, normalized(stick)));
    // The stick's radius is 150 units, so a drag of 150 straight up is full deflection, (0, 1).
    // Finger 7 stays on the gas meanwhile, which shows that the two are tracked apart.
    sdl.handle(finger(SDL_FINGERMOTION, 9, normalized(stick + glm::vec2(0, 150))));
    const glm::vec2 play = hud.centre("Hud/Play");
    // Both pairs below are complete taps on Play, one as a mouse event made from a touch and one
    // as a touch made from the mouse. If either were accepted, a single physical tap could act
    // twice, so no click may be recorded.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, pixels(play), SDL_TOUCH_MOUSEID));
    sdl.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, pixels(play), SDL_TOUCH_MOUSEID));
    sdl.handle(finger(SDL_FINGERDOWN, 3, normalized(play), SDL_MOUSE_TOUCHID));
    sdl.handle(finger(SDL_FINGERUP, 3, normalized(play), SDL_MOUSE_TOUCHID));
    hud.tw.frame();
    auto& joystick = hud.component<engine::VirtualJoystick>("Hud/Stick");
    EXPECT_NEAR(joystick.value().x, 0.0f, 1e-3f);
    EXPECT_NEAR(joystick.value().y, 1.0f, 1e-3f);
    EXPECT_TRUE(hud.input.held(InputDevice::Screen, "Gas"));
    EXPECT_TRUE(hud.handler().clicks.empty());
    EXPECT_FALSE(hud.input.held(InputDevice::Mouse, "left"));

    sdl.handle(finger(SDL_FINGERUP, 7, normalized(hud.centre("Hud/Gas"))));
    hud.tw.frame();
    EXPECT_TRUE(hud.input.released(InputDevice::Screen, "Gas"));
    // Finger 9 is still down here. No frame runs before the checks, so the pointers have to be
    // dropped inside handle itself.
    sdl.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(joystick.value(), glm::vec2(0.0f)) << "a lost focus lets the stick go";
    EXPECT_EQ(hud.events.pointerCount(), 0u);
}

TEST(SdlInput, GameControllerButtonsAndAxesUseTheEngineNames) {
    Hud hud;
    engine::SdlInput sdl(hud.tw.world());
    const struct {
        Uint8 button;
        const char* name;
    } buttons[] = {{SDL_CONTROLLER_BUTTON_A, "a"},          {SDL_CONTROLLER_BUTTON_B, "b"},
                   {SDL_CONTROLLER_BUTTON_X, "x"},          {SDL_CONTROLLER_BUTTON_Y, "y"},
                   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "left shoulder"},
                   {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpad up"}, {SDL_CONTROLLER_BUTTON_START, "start"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        sdl.handle(padButton(SDL_CONTROLLERBUTTONDOWN, b.button));
        hud.tw.frame();
        EXPECT_TRUE(hud.input.pressed(InputDevice::Gamepad, b.name));
        sdl.handle(padButton(SDL_CONTROLLERBUTTONUP, b.button));
        hud.tw.frame();
        EXPECT_TRUE(hud.input.released(InputDevice::Gamepad, b.name));
    }
    const struct {
        Uint8 axis;
        Sint16 raw;
        const char* name;
        float value;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "left x", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "left y", -1.0f},  // SDL's down is our -Y
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, "right y", 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, 3000, "right x", 0.0f},  // inside the dead zone
        {SDL_CONTROLLER_AXIS_RIGHTX, 16384, "right x", 0.4118f},  // half way, rescaled past the dead zone
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "right trigger", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "left trigger", 0.0f},
    };
    // Axes are read straight after handle, with no frame in between. The half-way value fits a
    // dead zone of 0.15: (0.5 - 0.15) / (1 - 0.15) = 0.4118, so the output starts from 0 at the
    // zone's edge instead of jumping. The raw 3000 is about 0.09 and falls inside it.
    for (const auto& a : axes) {
        SCOPED_TRACE(a.name);
        sdl.handle(padAxis(a.axis, a.raw));
        EXPECT_NEAR(hud.input.axis(a.name), a.value, 1e-3f);
    }

    sdl.handle(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    sdl.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    hud.tw.frame();
    SDL_Event unplugged{};
    unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
    // The pad events above leave their own `which` at 0, so this id names the same controller.
    unplugged.cdevice.which = 0;
    sdl.handle(unplugged);
    hud.tw.frame();
    EXPECT_TRUE(hud.input.released(InputDevice::Gamepad, "a")) << "an unplugged pad lets go";
    EXPECT_EQ(hud.input.axis("left x"), 0.0f);
}

TEST(SdlInput, LosingTheWindowFocusLetsGoOfKeysAndMouseButtons) {
    Hud hud;
    engine::SdlInput sdl(hud.tw.world());
    sdl.handle(key(SDL_KEYDOWN, SDLK_w));
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {5, 5}));
    hud.tw.frame();
    // No key-up or button-up event follows. The adapter has to let go by itself, and the next
    // frame must report that as a normal release, so code waiting for the release still sees it.
    sdl.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    hud.tw.frame();
    EXPECT_TRUE(hud.input.released(InputDevice::Keyboard, "w"));
    EXPECT_TRUE(hud.input.released(InputDevice::Mouse, "right"));
    EXPECT_FALSE(hud.input.held(InputDevice::Keyboard, "w"));
}

}  // namespace
