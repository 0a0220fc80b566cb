/*
 * Translates SDL events into named buttons and axes on the InputSystem and into pointers on the
 * EventSystem. SDL codes first pass through the naming functions, where an empty name means the
 * event is dropped. Pointer positions go through toCanvas, which needs the size of the window the
 * event came from. The last mouse position, the fingers that are down and the open controllers are
 * kept between events, because wheel, focus and unplug events do not carry all that is needed to
 * handle them.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Indexed by SDL's controller axis number, so the order must stay that of SDL_GameControllerAxis;
// releaseGamepad walks the same list.
constexpr std::string_view kAxisNames[] = {"left x", "left y", "right x", "right y", "left trigger", "right trigger"};

}  // namespace

std::string sdlKeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, so the bytes of non-ASCII key names go in as
    // unsigned char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool isSdlKeyName(std::string_view name) {
    const std::string text(name);
    // SDL's lookup ignores case, so the name is converted back and compared: "Space" finds the key
    // but comes back as "space" and is refused.
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    return key != SDLK_UNKNOWN && sdlKeyName(key) == text;
}

std::string_view sdlMouseButtonName(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return "left";
    case SDL_BUTTON_MIDDLE: return "middle";
    case SDL_BUTTON_RIGHT: return "right";
    case SDL_BUTTON_X1: return "x1";
    case SDL_BUTTON_X2: return "x2";
    default: return {};
    }
}

std::string_view sdlControllerButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "a";
    case SDL_CONTROLLER_BUTTON_B: return "b";
    case SDL_CONTROLLER_BUTTON_X: return "x";
    case SDL_CONTROLLER_BUTTON_Y: return "y";
    case SDL_CONTROLLER_BUTTON_BACK: return "back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "guide";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "left stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "right stick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "left shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "right shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad right";
    default: return {};
    }
}

std::string_view sdlControllerAxisName(Uint8 axis) {
    return axis < std::size(kAxisNames) ? kAxisNames[axis] : std::string_view{};
}

float sdlControllerAxisValue(Uint8 axis, Sint16 raw) {
    // Sint16 reaches -32768, which would come out just below -1 without the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::max(0.0f, v);
    // Sticks rest slightly off centre; the dead zone keeps a hero from creeping.
    const float magnitude = std::abs(v);
    if (magnitude < kSdlStickDeadZone) return 0.0f;
    // The range beyond the dead zone is stretched to 0..1, so the value grows from 0 at its edge
    // instead of jumping to 0.15: a raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about
    // 0.41. SDL's stick Y grows downwards, hence the sign change for the two Y axes.
    const float scaled = std::copysign((magnitude - kSdlStickDeadZone) / (1.0f - kSdlStickDeadZone), v);
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -scaled : scaled;
}

// Creates the world's input and event systems if they are missing. The reference size stands in
// for the window's until the first resize event.
SdlInput::SdlInput(World& world, CanvasMapper toCanvas)
    : world_(world),
      input_(ensureInput(world)),
      events_(ensureEventSystem(world)),
      log_(world.log()),
      mapper_(std::move(toCanvas)),
      windowSize_(Canvas::kReferenceSize) {}

SdlInput::~SdlInput() {
    // The controllers must be closed while their subsystem still runs; left to the member's own
    // destructor, they would close after the quit.
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::enableControllers() {
    if (controllersStarted_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_.warning(std::string("Input: no game controller support (") + SDL_GetError() + ")");
        return false;
    }
    // Pads already plugged in arrive as device-added events too.
    controllersStarted_ = true;
    return true;
}

glm::vec2 SdlInput::windowSize(Uint32 windowId) const {
    // Asks SDL for the size of the event's own window; for id 0, an unknown window or one without
    // area, the last size from a resize event is used. toCanvas divides by the result, so a zero
    // side from SDL is not passed on.
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
    }
    return windowSize_;
}

glm::vec2 SdlInput::toCanvas(glm::vec2 windowPx, Uint32 windowId) const {
    const glm::vec2 size = windowSize(windowId);
    if (mapper_) return mapper_(windowPx, size);
    const glm::vec2 canvas = Canvas::sizeFor(size);
    // Window Y runs down and canvas Y up: in an 800x600 window the point (200, 150) lands at a
    // quarter of the canvas width and three quarters of its height.
    return {windowPx.x / size.x * canvas.x, (1.0f - windowPx.y / size.y) * canvas.y};
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends repeated key-downs; only the first press and the release count.
        if (e.key.repeat) return;
        const std::string name = sdlKeyName(e.key.keysym.sym);
        if (!name.empty()) input_.setButton(InputDevice::Keyboard, name, e.type == SDL_KEYDOWN);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches come as finger events; SDL's mouse copies of them would double them.
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const std::string_view name = sdlMouseButtonName(e.button.button);
        if (!name.empty()) input_.setButton(InputDevice::Mouse, name, down);
        if (e.button.button != SDL_BUTTON_LEFT) return;
        // Kept as well as passed on, because the wheel case below scrolls at the last known mouse
        // position.
        mouse_ = toCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, e.button.windowID);
        if (down) {
            events_.pointerDown(EventSystem::kMousePointer, mouse_);
        } else {
            events_.pointerUp(EventSystem::kMousePointer, mouse_);
        }
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        // The event's own button mask is tested, so the check matches the moment of the motion. Y
        // is negated because SDL's grows downwards.
        if (!lookNeedsRightButton_ || (e.motion.state & SDL_BUTTON_RMASK))
            input_.addMouseDelta({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
        mouse_ = toCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, e.motion.windowID);
        events_.pointerMove(EventSystem::kMousePointer, mouse_);
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With a flipped ("natural") wheel SDL reports the opposite signs; this undoes it.
        const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events_.scroll(mouse_, glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * sign);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleTouch(e.tfinger); return;
    // Here `which` is a device index, but in the removed event it is the joystick instance id, the
    // key of controllers_.
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controllers_.erase(e.cdevice.which) > 0) log_.info("Input: game controller disconnected");
        // All pads feed the one Gamepad device, so unplugging one also lets go of what is held on
        // the others.
        releaseGamepad();
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::string_view name = sdlControllerButtonName(e.cbutton.button);
        if (!name.empty()) input_.setButton(InputDevice::Gamepad, name, e.type == SDL_CONTROLLERBUTTONDOWN);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const std::string_view name = sdlControllerAxisName(e.caxis.axis);
        if (!name.empty()) input_.setAxis(name, sdlControllerAxisValue(e.caxis.axis, e.caxis.value));
        return;
    }
    case SDL_WINDOWEVENT: handleWindow(e.window); return;
    default: return;
    }
}

void SdlInput::handleTouch(const SDL_TouchFingerEvent& e) {
    // SDL's touch copies of mouse clicks would double them.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives touches as fractions of the window, while toCanvas wants window points: (0.5,
    // 0.25) in 800x600 becomes (400, 150).
    const glm::vec2 px = glm::vec2(e.x, e.y) * windowSize(e.windowID);
    const glm::vec2 p = toCanvas(px, e.windowID);
    const auto known = std::find(fingers_.begin(), fingers_.end(), e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // The list holds each finger once, so that losing the focus can cancel every touch that is
        // still down.
        if (known == fingers_.end()) fingers_.push_back(e.fingerId);
        events_.pointerDown(e.fingerId, p);
    } else if (e.type == SDL_FINGERMOTION) {
        events_.pointerMove(e.fingerId, p);
    } else {
        if (known != fingers_.end()) fingers_.erase(known);
        events_.pointerUp(e.fingerId, p);
    }
}

void SdlInput::handleWindow(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
        if (e.data1 > 0 && e.data2 > 0) {
            windowSize_ = {static_cast<float>(e.data1), static_cast<float>(e.data2)};
            // The canvases take the new shape before anything is hit-tested on them.
            world_.setScreenSize(windowSize_);
        }
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The releases happen elsewhere; nothing may stay held meanwhile.
        input_.releaseAll(InputDevice::Keyboard);
        input_.releaseAll(InputDevice::Mouse);
        // Cancelled rather than released, so that no button is clicked. An up event that still
        // arrives later finds no capture and does nothing.
        events_.pointerCancel(EventSystem::kMousePointer);
        for (SDL_FingerID finger : fingers_) events_.pointerCancel(finger);
        fingers_.clear();
    }
}

void SdlInput::openController(int deviceIndex) {
    if (!controllersStarted_) return;
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (!opened) {
        log_.warning("Input: cannot open game controller " + std::to_string(deviceIndex) + " (" + SDL_GetError() + ")");
        return;
    }
    // Owned from here on, so each return below closes the handle unless it was moved into the map.
    std::unique_ptr<SDL_GameController, CloseController> controller(opened);
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
    // Opening a pad twice only adds a reference; the new handle closes again.
    if (controllers_.contains(id)) return;
    const char* name = SDL_GameControllerName(opened);
    log_.info(std::string("Input: game controller '") + (name ? name : "unnamed") + "' connected");
    controllers_.emplace(id, std::move(controller));
}

void SdlInput::releaseGamepad() {
    input_.releaseAll(InputDevice::Gamepad);
    // A pad pulled out with its stick pushed sends no more motion events, so its last value would
    // otherwise stay.
    for (std::string_view axis : kAxisNames) input_.setAxis(axis, 0.0f);
}

}  // namespace engine
