#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class EventSystem;
class InputSystem;
class Log;
class World;

// Key names as InputSystem uses them: SDL_GetKeyName lower-cased ("space",
// "left shift", "x", "up", "return", "escape", "keypad 8"); empty for none.
std::string sdlKeyName(SDL_Keycode key);
// Whether `name` is a key's name exactly as sdlKeyName gives it ("e",
// "space", "left shift"), so that a script's key is one a player can press.
bool isSdlKeyName(std::string_view name);
// "left", "middle", "right", "x1", "x2"; empty for others.
std::string_view sdlMouseButtonName(Uint8 button);
// "a", "b", "x", "y", "back", "guide", "start", "left stick", "right stick",
// "left shoulder", "right shoulder", "dpad up", "dpad down", "dpad left",
// "dpad right"; empty for others.
std::string_view sdlControllerButtonName(Uint8 button);
// "left x", "left y", "right x", "right y", "left trigger", "right trigger".
std::string_view sdlControllerAxisName(Uint8 axis);
// Sticks -1..1 with +Y up (pushed away from the player), rescaled outside a
// dead zone; triggers 0..1.
inline constexpr float kSdlStickDeadZone = 0.15f;
float sdlControllerAxisValue(Uint8 axis, Sint16 raw);

// Turns the window's SDL events into the world's input: keys and mouse
// buttons as held buttons, mouse motion as the mouse delta (+Y up; by default
// only while the right button is held, so that the cursor can reach the UI
// without turning the camera), the left mouse button and touches as
// EventSystem pointers, game controllers as the Gamepad device (plugged in
// and out at any time). Losing the window's focus lets go of everything.
// Give every SDL event to handle().
class SdlInput {
public:
    // A window point as SDL reports it (origin top-left, within windowSize)
    // to canvas units: the renderer's mapping, engine::windowToCanvas. Without
    // one the window is stretched over the canvas.
    using CanvasMapper = std::function<glm::vec2(glm::vec2 windowPoint, glm::vec2 windowSize)>;

    explicit SdlInput(World& world, CanvasMapper toCanvas = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game controller support; false (and a warning) without it.
    bool enableControllers();
    // False: every mouse motion turns into the mouse delta.
    void setMouseLookNeedsRightButton(bool needs) { lookNeedsRightButton_ = needs; }
    void handle(const SDL_Event& event);
    std::size_t controllerCount() const { return controllers_.size(); }

private:
    struct CloseController {
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };

    glm::vec2 toCanvas(glm::vec2 windowPx, Uint32 windowId) const;
    glm::vec2 windowSize(Uint32 windowId) const;
    void handleWindow(const SDL_WindowEvent& event);
    void handleTouch(const SDL_TouchFingerEvent& event);
    void openController(int deviceIndex);
    void releaseGamepad();

    World& world_;
    InputSystem& input_;
    EventSystem& events_;
    Log& log_;
    CanvasMapper mapper_;
    glm::vec2 windowSize_;
    glm::vec2 mouse_{0.0f};
    std::vector<SDL_FingerID> fingers_;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, CloseController>> controllers_;
    bool controllersStarted_ = false;
    bool lookNeedsRightButton_ = true;
};

}  // namespace engine
