#include "engine/scene/ContentJson.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Follows the parser's events to know the JSON path ("objects[2].name") of
// the value being read, and refuses keys written twice and deep nesting.
class PathTracker {
public:
    explicit PathTracker(std::string_view where) : where_(where) {}

    void open(bool array) {
        if (frames_.size() + 1 > static_cast<std::size_t>(kMaxContentJsonDepth))
            fail("nests deeper than " + std::to_string(kMaxContentJsonDepth) + " levels");
        Frame frame;
        frame.array = array;
        if (!frames_.empty()) {
            frame.label = pending(frames_.back());
            advance();
        }
        frames_.push_back(std::move(frame));
    }
    void close() { frames_.pop_back(); }
    void key(const std::string& key) {
        Frame& top = frames_.back();
        top.key = key;
        if (!top.keys.insert(top.key).second) fail("key \"" + printable(top.key) + "\" is written twice");
    }
    void value() { advance(); }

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

    void advance() {
        if (!frames_.empty() && frames_.back().array) frames_.back().next += 1;
    }

    std::string_view where_;
    std::vector<Frame> frames_;
};

// nlohmann's DOM parser fed through the tracker. Its callback parser would
// serve too, but walks a parent's members at the end of every child object:
// quadratic in the objects of a scene.
class TrackedDom {
public:
    TrackedDom(Json& result, PathTracker& tracker) : dom_(result, true), tracker_(tracker) {}

    bool null() { return value(dom_.null()); }
    bool boolean(bool b) { return value(dom_.boolean(b)); }
    bool number_integer(Json::number_integer_t n) { return value(dom_.number_integer(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return value(dom_.number_unsigned(n)); }
    bool number_float(Json::number_float_t f, const Json::string_t& text) { return value(dom_.number_float(f, text)); }
    bool string(Json::string_t& text) { return value(dom_.string(text)); }
    bool binary(Json::binary_t& bytes) { return value(dom_.binary(bytes)); }
    bool start_object(std::size_t size) {
        tracker_.open(false);
        return dom_.start_object(size);
    }
    bool key(Json::string_t& key) {
        tracker_.key(key);
        return dom_.key(key);
    }
    bool end_object() {
        tracker_.close();
        return dom_.end_object();
    }
    bool start_array(std::size_t size) {
        tracker_.open(true);
        return dom_.start_array(size);
    }
    bool end_array() {
        tracker_.close();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);
    }

private:
    bool value(bool ok) {
        tracker_.value();
        return ok;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    PathTracker& tracker_;
};

}  // namespace

Json parseContentJson(std::string_view text, std::string_view where) {
    PathTracker tracker(where);
    try {
        Json result;
        TrackedDom handler(result, tracker);
        Json::sax_parse(text.begin(), text.end(), &handler);
        return result;
    } catch (const Json::out_of_range& e) {
        // A number too large for a double ("1e400").
        tracker.fail(e.what());
    } catch (const Json::exception& e) {
        throw ContentError(std::string(where) + " is not valid JSON: " + e.what());
    }
}

}  // namespace engine
