#pragma once

// The scene loader, dumps and the field formats of value types: reading and
// writing whole field values with the JSON library, which component sources
// never include (their bindings use engine/core/Binder.h).

#include <nlohmann/json.hpp>

#include "engine/core/Binder.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/ContentJson.h"

namespace engine {

template <class T>
void readValue(T& out, const Json& value, FieldContext& ctx) {
    FieldTraits<T>::read(out, value, ctx);
}
template <class T>
Json writeValue(const T& value) {
    Json out;
    FieldTraits<T>::write(value, out);
    return out;
}
// A float as its shortest decimal text reads, so 0.1f is written 0.1.
Json writeFloat(float value);

}  // namespace engine
