#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

// The one way content files (scenes, prefabs, animations, materials, the
// scene list) are parsed, and checked conversions of their numbers.
namespace engine {

using Json = nlohmann::json;

// Deeper documents are refused before anything recursive walks them.
inline constexpr int kMaxContentJsonDepth = 256;

// Parses `text`. Throws ContentError "<where> <problem>" for text that is not
// JSON, a number beyond a double, a key written twice in one object, or
// nesting past kMaxContentJsonDepth; the problem names the JSON path.
Json parseContentJson(std::string_view text, std::string_view where);

// `v` as an integer of type T, or false when it is not an integer or does
// not fit (unsigned values above 2^63 included).
template <class T>
bool contentInteger(const Json& v, T& out) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const std::int64_t s = v.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
        if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) return false;
    } else {
        if (s < 0 || static_cast<std::uint64_t>(s) > std::numeric_limits<T>::max()) return false;
    }
    out = static_cast<T>(s);
    return true;
}

// `v` as a finite T, or false when it is not a number or beyond T's range
// (1e39 would become an infinite float).
template <class T>
bool contentFloat(const Json& v, T& out) {
    static_assert(std::is_floating_point_v<T>);
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

}  // namespace engine
