#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Reflection.h"

namespace engine {

// An Animator's "controller" field: the name of a controller file in
// content/animations/, or a controller written inline in the scene file.
struct ControllerSource {
    std::string name;
    std::shared_ptr<const AnimatorController> inlineController;
};

// Inline controllers are checked when the scene loads, so their faults name
// the scene file, the object and the field.
template <>
struct FieldTraits<ControllerSource> {
    static void read(ControllerSource& out, const Json& v, FieldContext& ctx);
    static void write(const ControllerSource& value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
