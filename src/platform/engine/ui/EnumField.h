#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/scene/TypeBuilder.h"

namespace engine {

// Reads an enum field written in content files as one of its names.
template <class E>
void readNamedEnum(E& out, const Json& v, FieldContext& ctx, std::initializer_list<std::pair<const char*, E>> names) {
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

}  // namespace engine
