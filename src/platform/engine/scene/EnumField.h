#pragma once

#include <span>
#include <string>
#include <utility>

#include "engine/scene/TypeBuilder.h"

namespace engine {

template <class E>
using EnumName = std::pair<const char*, E>;

// Reads an enum field written in content files as one of its names.
template <class E>
void readNamedEnum(E& out, const Json& v, FieldContext& ctx, std::span<const EnumName<E>> names) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        for (const auto& entry : names) {
            if (text == entry.first) {
                out = entry.second;
                return;
            }
        }
    }
    std::string expected;
    for (const auto& entry : names) expected += (expected.empty() ? "\"" : ", \"") + std::string(entry.first) + "\"";
    ctx.fail("expected one of " + expected);
}

// The name the reader takes for a value; its number when it has none.
template <class E>
Json writeNamedEnum(E value, std::span<const EnumName<E>> names) {
    for (const auto& entry : names)
        if (entry.second == value) return entry.first;
    return static_cast<int>(value);
}

// The names for the type list: "enum first|second|third".
template <class E>
std::string enumTypeName(std::span<const EnumName<E>> names) {
    std::string text = "enum ";
    for (const auto& entry : names) text += (text.size() > 5 ? "|" : "") + std::string(entry.first);
    return text;
}

}  // namespace engine
