/*
 * Describes the registered types as JSON: their base, fields with default values, and methods with
 * argument kinds. typeSchema sorts the types by name and typeEntry turns each into one entry, so
 * the output doesn't depend on registry order.
 */
#include "engine/scene/TypeSchema.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/TypeBuilder.h"

namespace engine {

namespace {
const char* argName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "none";
}

Json typeEntry(const TypeInfo& type, const TypeRegistry& types) {
    // Defaults are read from a newly created component. It isn't attached to an object here, so
    // field writers must work without one. A type that can't be created gets null for its
    // defaults.
    const std::unique_ptr<Component> fresh = type.create ? type.create() : nullptr;
    Json fields = Json::array();
    for (const FieldInfo& field : type.fields) {
        Json entry = {{"name", field.name}, {"type", field.typeName ? field.typeName(types) : "unknown"}};
        Json value;
        if (fresh) field.write(*fresh, value);
        entry["default"] = std::move(value);
        fields.push_back(std::move(entry));
    }
    Json methods = Json::array();
    for (const MethodInfo& method : type.methods)
        methods.push_back({{"name", method.name}, {"arg", argName(method.arg)}});
    // A base that isn't in the registry is written as null.
    const TypeInfo* base = types.find(type.base);
    return {{"name", type.name},
            {"base", base ? Json(base->name) : Json()},
            {"fields", std::move(fields)},
            {"methods", std::move(methods)}};
}
}  // namespace

Json typeSchema(const TypeRegistry& types) {
    // Borrowed pointers: the registry keeps ownership and must not change while the list is in
    // use.
    std::vector<const TypeInfo*> sorted;
    for (const auto& type : types.all()) sorted.push_back(type.get());
    std::sort(sorted.begin(), sorted.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    Json list = Json::array();
    for (const TypeInfo* type : sorted) list.push_back(typeEntry(*type, types));
    return {{"types", std::move(list)}};
}

}  // namespace engine
