/*
 * Builds clips from JSON or from a model, and samples their keys at a given time. The JSON reader
 * checks each list as it reads it and throws at the first problem, so no half-read clip gets out.
 * While reading, it tracks the latest key or event time, which becomes the length when none is
 * written. The sampling functions share one search and differ only in how they mix two
 * neighbouring keys.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/animation/JsonRead.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentJson.h"

namespace engine {

namespace {
using namespace json_read;

// Keys are written as [time, value] pairs in time order.
template <class V, class ReadValue>
std::vector<AnimationClip::Key<V>> readKeys(const Json& v, const std::string& where, ReadValue readValue) {
    // An empty list is refused because sampling and the length check both rely on a first and a
    // last key.
    if (!v.is_array() || v.empty()) fail(where, "expected a non-empty array of [time, value] keys");
    std::vector<AnimationClip::Key<V>> keys;
    keys.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string here = at(where, i);
        if (!v[i].is_array() || v[i].size() != 2) fail(here, "expected [time, value]");
        const double time = nonNegative(v[i][0], here);
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, times just under 1
        // approach the first value at 1, and time 1 itself gives the second.
        if (!keys.empty() && time < keys.back().time) fail(here, "time goes back from the key before");
        keys.push_back({time, readValue(v[i][1], here)});
    }
    return keys;
}

template <class V, class Mix>
V sampleKeys(const std::vector<AnimationClip::Key<V>>& keys, double time, Mix mix) {
    // These two returns leave only times strictly between the first and last key, so the search
    // below finds a next key that has another before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. With values 0, 10 and 20 at times 0, 1 and 3, time
    // 2 finds the key at 3; the span is 2, the fraction 0.5 and the float result 15.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](double t, const AnimationClip::Key<V>& k) { return t < k.time; });
    const auto prev = next - 1;
    const double span = next->time - prev->time;
    if (span <= 0.0) return next->value;
    return mix(prev->value, next->value, static_cast<float>((time - prev->time) / span));
}

// Keys and events must lie within an explicit length.
template <class V>
void stretch(double& last, const std::vector<AnimationClip::Key<V>>& keys, const std::optional<double>& length,
             const std::string& where) {
    if (keys.empty()) return;
    // The small tolerance lets a last key that misses the written length by rounding still count
    // as inside it.
    if (length && keys.back().time > *length + Time::epsilon) fail(where, "has keys after the clip's length");
    last = std::max(last, keys.back().time);
}
}  // namespace

// Copies times and values as they are, without the checks made on JSON. A part the model does not
// animate stays an empty list, which must not be sampled. Loop stays false, and there are no
// property tracks or events.
AnimationClip AnimationClip::fromModel(const Model::Clip& source, std::string name) {
    AnimationClip clip;
    clip.name_ = std::move(name);
    clip.length_ = source.length;
    const auto keys = [](const auto& from, auto& to) {
        for (const auto& k : from) to.push_back({k.time, k.value});
    };
    for (const Model::Clip::Track& t : source.tracks) {
        TransformTrack track;
        track.path = t.path;
        keys(t.position, track.position);
        keys(t.rotation, track.rotation);
        keys(t.scale, track.scale);
        clip.transforms_.push_back(std::move(track));
    }
    return clip;
}

AnimationClip AnimationClip::fromJson(const Json& doc, std::string name) {
    AnimationClip clip;
    clip.name_ = std::move(name);
    requireObject(doc, "");
    allowOnly(doc, "", {"length", "loop", "tracks", "properties", "events"});
    if (doc.contains("loop")) clip.loop_ = boolean(doc["loop"], "loop");
    // Stays empty when no length is written, which is different from a written 0: a 0 would refuse
    // keys and events that come later than the tolerance.
    std::optional<double> length;
    if (doc.contains("length")) length = nonNegative(doc["length"], "length");

    const auto readVec3 = [](const Json& v, const std::string& where) { return vec3(v, where); };
    // Angles become a quaternion for each key, so the number of turns is lost. Two keys three
    // quarters of a turn apart are joined by a quarter turn the other way; a longer turn needs
    // keys in between.
    const auto readRotation = [](const Json& v, const std::string& where) { return quatFromEuler(vec3(v, where)); };
    const auto readFloat = [](const Json& v, const std::string& where) { return floatNumber(v, where); };

    double last = 0.0;
    if (doc.contains("tracks")) {
        const Json& list = doc["tracks"];
        if (!list.is_array()) fail("tracks", "expected an array");
        std::set<std::string, std::less<>> paths;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at("tracks", i);
            const Json& t = list[i];
            requireObject(t, where);
            allowOnly(t, where, {"path", "position", "rotation", "scale"});
            TransformTrack track;
            if (t.contains("path")) track.path = text(t["path"], at(where, "path"));
            // A missing path and a written empty path both mean the animated object, so having one
            // of each counts as a duplicate.
            if (!paths.insert(track.path).second) fail(at(where, "path"), "another track has this path");
            if (t.contains("position"))
                track.position = readKeys<glm::vec3>(t["position"], at(where, "position"), readVec3);
            if (t.contains("rotation"))
                track.rotation = readKeys<glm::quat>(t["rotation"], at(where, "rotation"), readRotation);
            if (t.contains("scale")) track.scale = readKeys<glm::vec3>(t["scale"], at(where, "scale"), readVec3);
            if (track.position.empty() && track.rotation.empty() && track.scale.empty())
                fail(where, "needs \"position\", \"rotation\" or \"scale\" keys");
            stretch(last, track.position, length, at(where, "position"));
            stretch(last, track.rotation, length, at(where, "rotation"));
            stretch(last, track.scale, length, at(where, "scale"));
            clip.transforms_.push_back(std::move(track));
        }
    }

    if (doc.contains("properties")) {
        const Json& list = doc["properties"];
        if (!list.is_array()) fail("properties", "expected an array");
        std::set<std::string, std::less<>> targets;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at("properties", i);
            const Json& p = list[i];
            requireObject(p, where);
            allowOnly(p, where, {"path", "component", "field", "channel", "keys"});
            PropertyTrack track;
            if (p.contains("channel")) {
                // A channel is found by its name alone, so a target written beside it would have
                // no effect; it is refused instead of ignored.
                if (p.contains("path") || p.contains("component") || p.contains("field"))
                    fail(where, "a \"channel\" takes no \"path\", \"component\" or \"field\"");
                track.channel = text(p["channel"], at(where, "channel"));
                if (track.channel.empty()) fail(at(where, "channel"), "must not be empty");
            } else {
                if (p.contains("path")) track.path = text(p["path"], at(where, "path"));
                track.component = text(member(p, where, "component"), at(where, "component"));
                track.field = text(member(p, where, "field"), at(where, "field"));
            }
            // The line breaks keep the parts apart: path "ab" with component "c" must not give the
            // same text as path "a" with component "bc". A channel goes into the same set under
            // its bare name.
            const std::string target =
                track.channel.empty() ? track.path + "\n" + track.component + "\n" + track.field : track.channel;
            if (!targets.insert(target).second) fail(where, "another property track drives the same value");
            track.keys = readKeys<float>(member(p, where, "keys"), at(where, "keys"), readFloat);
            stretch(last, track.keys, length, at(where, "keys"));
            clip.properties_.push_back(std::move(track));
        }
    }

    if (doc.contains("events")) {
        const Json& list = doc["events"];
        if (!list.is_array()) fail("events", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at("events", i);
            const Json& e = list[i];
            requireObject(e, where);
            allowOnly(e, where, {"time", "method", "arg"});
            Event event;
            event.time = nonNegative(member(e, where, "time"), at(where, "time"));
            event.method = text(member(e, where, "method"), at(where, "method"));
            if (event.method.empty()) fail(at(where, "method"), "must not be empty");
            if (e.contains("arg")) {
                const Json& arg = e["arg"];
                // The order of these tests matters: is_number is also true for integers, so the
                // integer test comes first. A 3 is kept as an integer, while 0.5 falls through to
                // double.
                if (arg.is_boolean()) event.arg = arg.get<bool>();
                else if (long long n = 0; contentInteger(arg, n)) event.arg = n;
                else if (arg.is_number()) event.arg = arg.get<double>();
                else if (arg.is_string()) event.arg = arg.get<std::string>();
                else fail(at(where, "arg"), "expected true, false, a number or a text");
            }
            if (length && event.time > *length + Time::epsilon)
                fail(at(where, "time"), "comes after the clip's length");
            // An event can lengthen the clip too: with keys ending at 1.5 and an event at 2, a
            // clip without a written length lasts 2.
            last = std::max(last, event.time);
            clip.events_.push_back(std::move(event));
        }
        // Unlike keys, events may be written in any order. The stable sort keeps events with equal
        // times in the order of the file.
        std::stable_sort(clip.events_.begin(), clip.events_.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }

    // A written length wins even when it is longer than the last key, which leaves a hold at the
    // end. With neither length nor keys nor events, the result is 0.
    clip.length_ = length.value_or(last);
    return clip;
}

glm::vec3 AnimationClip::sample(const std::vector<Key<glm::vec3>>& keys, double time) {
    return sampleKeys(keys, time, [](const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); });
}

glm::quat AnimationClip::sample(const std::vector<Key<glm::quat>>& keys, double time) {
    // glm::slerp turns the short way round.
    return sampleKeys(keys, time, [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); });
}

float AnimationClip::sample(const std::vector<Key<float>>& keys, double time) {
    return sampleKeys(keys, time, [](float a, float b, float t) { return a + (b - a) * t; });
}

}  // namespace engine
