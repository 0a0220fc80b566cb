#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace game {

// One line of an input script: "TIME click PATH", "TIME key NAME down|up",
// "TIME stick X Y" or "TIME quit". TIME is seconds of run time (the clock
// --seconds counts, which a pause does not stop).
struct ScriptedInput {
    enum class Kind { Click, Key, Stick, Quit };
    double time = 0.0;
    int line = 0;
    Kind kind = Kind::Quit;
    std::string name;  // the object path of a click, the key of a key
    bool down = false;
    glm::vec2 stick{0.0f};
};

struct InputScript {
    std::string label;  // the file, for messages
    std::vector<ScriptedInput> inputs;
};

// Blank lines and lines starting with '#' are skipped; times may not go
// back. On a bad line `error` names the label, the line and the fault.
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& label, std::string& error);
// Only a regular file of at most kMaxScriptBytes: never a pipe or a device.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
std::optional<InputScript> loadInputScript(const std::filesystem::path& file, std::string& error);

// Plays a script into the world's input at its times, in the input phase of
// the first frame at or past each time. Added before the input and event
// systems, what it plays is seen in that same frame. A click presses and
// lifts a pointer at the centre of the object's rectangle through the event
// system, so whatever lies on top there takes it, as with a player's tap. A
// stick sets the on-screen move stick (tagged "joy1") and the gamepad's left
// stick.
class InputReplay final : public engine::WorldSystem {
public:
    static constexpr engine::PointerId kScriptPointer = 9000;
    static constexpr const char* kMoveStickTag = "joy1";

    InputReplay(engine::World& world, InputScript script);

    void input() override;
    // Every line has been played.
    bool finished() const { return next_ >= script_.inputs.size(); }

private:
    void play(const ScriptedInput& input);
    void click(const ScriptedInput& input);
    void setStick(const glm::vec2& value);
    std::string where(const ScriptedInput& input) const;

    engine::World& world_;
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace game
