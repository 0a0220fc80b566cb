/*
 * Turns a text of timed inputs into a list and plays that list into a running world. Loading
 * passes the file's text to the parser, which gives back either the whole script or a single
 * message, so a bad line anywhere means that nothing is played. Because the parser refuses times
 * that go back, the replay can walk the list with one index and stop at the first entry still in
 * the future. Object paths are looked up only when their click is played, so those faults go to
 * the world's log instead of stopping the load.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/Settings.h"
#include "engine/core/RegularFile.h"
#include "engine/input/InputSystem.h"
#include "engine/sdl/SdlInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"

namespace game {

namespace {

// The carriage return counts as blank, so a script saved with Windows line ends parses the same.
constexpr std::string_view kSpaces = " \t\r";

// The result is a view into the caller's text, so that text must outlive it. Text of nothing but
// blanks gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// The first word of `text`, which keeps what follows it.
std::string_view takeWord(std::string_view& text) {
    // With no blank left, find_first_of gives npos, and the minimum turns that into the end of the
    // text. An empty text therefore gives an empty word, which callers report as a missing value.
    text = trim(text);
    const auto end = std::min(text.find_first_of(kSpaces), text.size());
    const std::string_view word = text.substr(0, end);
    text = trim(text.substr(end));
    return word;
}

// The whole word must be used up, so "1.5s" fails. from_chars also reads "inf" and "nan", which is
// why the finite check comes last; without it a NaN would slip past the range comparisons in
// parseLine.
bool parseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// The fault of one line, or empty when `out` holds it.
std::string parseLine(std::string_view text, ScriptedInput& out) {
    const std::string_view time = takeWord(text);
    if (!parseNumber(time, out.time) || out.time < 0.0 || out.time > kMaxRunSeconds)
        return "expected a time in seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds)) +
               " first, not '" + std::string(time) + "'";
    const std::string_view command = takeWord(text);
    if (command == "click") {
        // What is left of the line is the path, taken whole, so object names with spaces need no
        // quotes.
        if (text.empty()) return "click needs an object path, such as Canvas/Shop/Buy";
        out.kind = ScriptedInput::Kind::Click;
        out.name = text;
    } else if (command == "key") {
        // Splits at the last blank, not the first, because key names can hold spaces: "left shift
        // down" gives the key "left shift" and the state "down". A lone "key down" has no blank to
        // split at, so the key stays empty and the line is refused.
        const auto split = text.find_last_of(kSpaces);
        const std::string_view state = split == std::string_view::npos ? text : text.substr(split + 1);
        const std::string_view key = split == std::string_view::npos ? std::string_view() : trim(text.substr(0, split));
        if (key.empty() || (state != "down" && state != "up"))
            return "key needs a key name and down or up, such as: key e down";
        if (!engine::isSdlKeyName(key))
            return "unknown key '" + std::string(key) +
                   "' (keyboard names in lower case, such as e, space, left shift)";
        out.kind = ScriptedInput::Kind::Key;
        out.name = key;
        out.down = state == "down";
    } else if (command == "stick") {
        double x = 0.0;
        double y = 0.0;
        const std::string_view first = takeWord(text);
        const std::string_view second = takeWord(text);
        // Text left after the second number is a fault too, so "stick 0 1 1" is refused instead of
        // losing its last value.
        if (!parseNumber(first, x) || !parseNumber(second, y) || !text.empty() || std::abs(x) > 1.0 ||
            std::abs(y) > 1.0)
            return "stick needs two numbers from -1 to 1, such as: stick 0.0 1.0";
        out.kind = ScriptedInput::Kind::Stick;
        out.stick = {static_cast<float>(x), static_cast<float>(y)};
    } else if (command == "quit") {
        if (!text.empty()) return "quit takes nothing after it";
        out.kind = ScriptedInput::Kind::Quit;
    } else {
        return "unknown input '" + std::string(command) + "' (expected click, key, stick or quit)";
    }
    return {};
}

}  // namespace

std::optional<InputScript> parseInputScript(std::string_view text, const std::string& label, std::string& error) {
    InputScript script{label, {}};
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline; end + 1 would then be past the text, so the step is
        // capped at its size.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before blank lines and notes are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        ScriptedInput input;
        input.line = lineNumber;
        std::string fault = parseLine(line, input);
        // Equal times are allowed and keep their order in the file, as for a key and a click at
        // the same moment.
        if (fault.empty() && !script.inputs.empty() && input.time < script.inputs.back().time) {
            // A stream writes 1.5 as "1.5", where std::to_string would give "1.500000".
            std::ostringstream before;
            before << script.inputs.back().time;
            fault = "time goes back (line " + std::to_string(script.inputs.back().line) + " is at " + before.str() +
                    " s)";
        }
        if (!fault.empty()) {
            error = label + ":" + std::to_string(lineNumber) + ": " + fault;
            return std::nullopt;
        }
        script.inputs.push_back(std::move(input));
    }
    return script;
}

std::optional<InputScript> loadInputScript(const std::filesystem::path& file, std::string& error) {
    std::string text;
    std::string whyNot;
    switch (engine::readRegularFile(file, kMaxScriptBytes, text, whyNot)) {
        case engine::FileRead::Read: return parseInputScript(text, file.string(), error);
        case engine::FileRead::Absent: error = file.string() + ": no such input script"; return std::nullopt;
        case engine::FileRead::Refused: error = file.string() + ": " + whyNot; return std::nullopt;
    }
    return std::nullopt;
}

// Takes over the script but only refers to the world, which must outlive the replay.
InputReplay::InputReplay(engine::World& world, InputScript script) : world_(world), script_(std::move(script)) {}

void InputReplay::input() {
    // The small allowance lets an entry play in this frame when summed frame times fall a hair
    // short of its time.
    const double now = world_.time().unscaledTime + engine::Time::epsilon;
    while (!finished() && script_.inputs[next_].time <= now) play(script_.inputs[next_++]);
}

void InputReplay::play(const ScriptedInput& input) {
    switch (input.kind) {
        case ScriptedInput::Kind::Click: click(input); break;
        case ScriptedInput::Kind::Key:
            engine::ensureInput(world_).setButton(engine::InputDevice::Keyboard, input.name, input.down);
            break;
        case ScriptedInput::Kind::Stick: setStick(input.stick); break;
        case ScriptedInput::Kind::Quit: world_.quit(); break;
    }
}

void InputReplay::click(const ScriptedInput& input) {
    engine::GameObject* target = world_.find(input.name);
    if (!target) {
        world_.log().error("Input: [" + where(input) + "] no active object '" + input.name + "' to click");
        return;
    }
    const auto* rect = target->getComponent<engine::RectTransform>();
    if (!rect) {
        world_.log().error("Input: [" + where(input) + "] '" + input.name + "' is not on a canvas");
        return;
    }
    auto& events = engine::ensureEventSystem(world_);
    const glm::vec2 at = rect->rect().center();
    const engine::GameObject* hit = events.raycast(at);
    // A hit on a child of the target counts as a hit on the target, such as the label drawn over a
    // button. Anything else only brings a warning, and the press is still sent.
    if (hit != target && !(hit && hit->isDescendantOf(*target))) {
        // Appended, not concatenated: g++ 12 at -O3 sees a false overlap (-Wrestrict) in "'" + path.
        std::string landing = "nothing";
        if (hit) landing = std::string("'").append(hit->path()).append("'");
        world_.log().warning("Input: [" + where(input) + "] the click on '" + input.name + "' lands on " + landing);
    }
    events.pointerDown(kScriptPointer, at);
    events.pointerUp(kScriptPointer, at);
}

void InputReplay::setStick(const glm::vec2& value) {
    auto& devices = engine::ensureInput(world_);
    devices.setAxis("left x", value.x);
    devices.setAxis("left y", value.y);
    // The on-screen stick is optional: without a tagged object or its joystick component, only the
    // gamepad axes are set.
    if (engine::GameObject* stick = world_.findWithTag(kMoveStickTag))
        if (auto* joystick = stick->getComponent<engine::VirtualJoystick>()) joystick->setValue(value);
}

std::string InputReplay::where(const ScriptedInput& input) const {
    return script_.label + ":" + std::to_string(input.line);
}

}  // namespace game
