#include "engine/scene/ContentJson.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Event = Json::parse_event_t;

// Follows the parser's events to know the JSON path ("objects[2].name") of
// the value being read, and refuses keys written twice and deep nesting.
class PathTracker {
public:
    explicit PathTracker(std::string_view where) : where_(where) {}

    bool onEvent(int depth, Event event, Json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (depth + 1 > kMaxContentJsonDepth)
                    fail("nests deeper than " + std::to_string(kMaxContentJsonDepth) + " levels");
                open(event == Event::array_start);
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                break;
            case Event::key: {
                Frame& top = frames_.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second) fail("key \"" + printable(top.key) + "\" is written twice");
                break;
            }
            case Event::value:
                advance();
                break;
        }
        return true;
    }

    // Where the parser stands: the container and the member being read.
    std::string path() const {
        std::string text;
        for (const Frame& f : frames_) text += f.label;
        if (!frames_.empty()) text += pending(frames_.back());
        if (text.starts_with('.')) text.erase(0, 1);
        // A deep path keeps its start and end.
        return text.empty() ? "the top" : printable(text, 160);
    }

    [[noreturn]] void fail(const std::string& problem) const {
        throw ContentError(std::string(where_) + " is not valid JSON at " + path() + ": " + problem);
    }

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;  // index of the next element of an array
        std::string key;       // the member being read in an object
        std::set<std::string, std::less<>> keys;
        std::string label;     // how the parent names this container
    };

    static std::string pending(const Frame& f) {
        if (f.array) return "[" + std::to_string(f.next) + "]";
        if (f.key.empty()) return "";
        return "." + printable(f.key);
    }

    void open(bool array) {
        Frame frame;
        frame.array = array;
        if (!frames_.empty()) {
            frame.label = pending(frames_.back());
            advance();
        }
        frames_.push_back(std::move(frame));
    }

    void advance() {
        if (!frames_.empty() && frames_.back().array) frames_.back().next += 1;
    }

    std::string_view where_;
    std::vector<Frame> frames_;
};

}  // namespace

Json parseContentJson(std::string_view text, std::string_view where) {
    PathTracker tracker(where);
    try {
        return Json::parse(
            text.begin(), text.end(),
            [&tracker](int depth, Event event, Json& parsed) { return tracker.onEvent(depth, event, parsed); });
    } catch (const Json::out_of_range& e) {
        // A number too large for a double ("1e400").
        tracker.fail(e.what());
    } catch (const Json::exception& e) {
        throw ContentError(std::string(where) + " is not valid JSON: " + e.what());
    }
}

}  // namespace engine
