/*
 * Checks JSON values and converts them to plain types, throwing a ContentError that names the path
 * of the offending value. Callers build that path with `at` while descending and hand it to each
 * check.
 */
#include "engine/animation/JsonRead.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentJson.h"

namespace engine::json_read {

// Always throws. The checks below rely on this and use the value straight afterwards.
void fail(std::string_view where, std::string_view problem) {
    throw ContentError(std::string(where.empty() ? "top" : where) + ": " + std::string(problem));
}

// An empty `where` is the document itself: "states" stays "states", while "name" under
// "parameters[2]" becomes "parameters[2].name".
std::string at(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

std::string at(std::string_view where, std::size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

void requireObject(const Json& v, std::string_view where) {
    if (!v.is_object()) fail(where, "expected an object");
}

void allowOnly(const Json& object, std::string_view where, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) fail(at(where, key), "unknown key");
}

// The reference points into `object`, so it must not outlive the document.
const Json& member(const Json& object, std::string_view where, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) fail(at(where, key), "missing");
    return *it;
}

double number(const Json& v, std::string_view where) {
    if (!v.is_number()) fail(where, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, "expected a finite number");
    return d;
}

// The type is tested first so that a wrong type and a number that does not fit get different
// messages.
float floatNumber(const Json& v, std::string_view where) {
    float f = 0.0f;
    if (!v.is_number()) fail(where, "expected a number");
    if (!contentFloat(v, f)) fail(where, "number out of range");
    return f;
}

double nonNegative(const Json& v, std::string_view where) {
    const double d = number(v, where);
    if (d < 0.0) fail(where, "must not be negative");
    return d;
}

bool boolean(const Json& v, std::string_view where) {
    if (!v.is_boolean()) fail(where, "expected true or false");
    return v.get<bool>();
}

std::string text(const Json& v, std::string_view where) {
    if (!v.is_string()) fail(where, "expected a text");
    return v.get<std::string>();
}

// A bad component is reported under the path of the whole array, without its index.
glm::vec3 vec3(const Json& v, std::string_view where) {
    if (!v.is_array() || v.size() != 3) fail(where, "expected [x, y, z]");
    return {floatNumber(v[0], where), floatNumber(v[1], where), floatNumber(v[2], where)};
}

}  // namespace engine::json_read
