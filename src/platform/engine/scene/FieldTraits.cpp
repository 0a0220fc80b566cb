/*
 * Converts field values between JSON and C++: numbers, texts, vectors, rotations, object
 * references and event bindings. A read checks the JSON's shape first and reports a mismatch
 * through ctx.fail, after which the code counts on not being resumed. References to scene objects
 * are handed to ctx.resolveObject with a callback that fills in the field, so the field and the
 * context must stay in place until that callback has run. Event bindings combine all of this, with
 * one callback for the target and another for an object argument.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Numbers.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// JSON has no literal for NaN or infinity, so these become texts.
Json writeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Widening 0.1f directly would give the double 0.10000000149011612. Parsing the short text
    // "0.1" gives the double nearest to 0.1, which prints briefly.
    return std::strtod(shortestText(value).c_str(), nullptr);
}

std::string componentTypeName(const TypeRegistry& types, std::type_index type) {
    const TypeInfo* info = types.find(type);
    return info ? info->name : "Component";
}

std::size_t readArraySize(const Json& v, FieldContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array");
    return v.size();
}

// The const operator[] of the JSON library does no bounds check, so index must be below the size
// from readArraySize.
const Json& arrayElement(const Json& v, std::size_t index) { return v[index]; }

void writeEmptyArray(Json& out) { out = Json::array(); }

// Adds a null placeholder for the caller to fill. The reference lasts only until the next append,
// which may move the array's storage.
Json& appendElement(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

// Null calls find(nullptr) at once and ignores its result. A path calls find with the resolved
// object, and there a false result means the object lacks the component.
void readComponentPath(const Json& v, FieldContext& ctx, std::type_index type,
                       std::function<bool(GameObject*)> find) {
    if (v.is_null()) {
        find(nullptr);
        return;
    }
    if (!v.is_string()) ctx.fail("expected an object path or null");
    const std::string path = v.get<std::string>();
    const TypeInfo* info = ctx.typeOf(type);
    const std::string typeName = info ? info->name : "component";
    // The lambda owns find, path and typeName because these locals may be gone when it runs; ctx
    // is held by reference.
    ctx.resolveObject(path, [find = std::move(find), &ctx, path, typeName](GameObject& target) {
        if (!find(&target)) ctx.fail("object '" + path + "' has no " + typeName);
    });
}

void writeObjectPath(const GameObject* object, Json& out) {
    if (!object) {
        out = nullptr;
        return;
    }
    // Only the root is asked whether it is a prefab asset, so a child inside one is also written
    // in the {"prefab": ...} form instead of as a scene path.
    const GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root->isPrefabAsset()) out = Json{{"prefab", object->path()}};
    else out = object->path();
}

void FieldTraits<bool>::read(bool& out, const Json& v, FieldContext& ctx) {
    if (!v.is_boolean()) ctx.fail("expected true or false");
    out = v.get<bool>();
}

void FieldTraits<bool>::write(bool value, Json& out) { out = value; }

// The two checks give different messages. For an unsigned char, 1.5 fails as "expected an
// integer", while 300 passes that test and fails as "integer out of range".
template <class T>
void FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::read(T& out, const Json& v,
                                                                                               FieldContext& ctx) {
    if (!v.is_number_integer()) ctx.fail("expected an integer");
    if (!contentInteger(v, out)) ctx.fail("integer out of range");
}

template <class T>
void FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::write(T value, Json& out) {
    out = value;
}

// The member bodies live in this source, so the types other sources use must be instantiated here
// to link. The list names the fundamental types because long and long long are distinct even where
// their sizes match, which covers the fixed-width aliases on either kind of platform.
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;

// Integers are numbers too, so 3 is accepted and read as 3.0.
template <class T>
void FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>::read(T& out, const Json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.fail("expected a number");
    if (!contentFloat(v, out)) ctx.fail("number out of range");
}

template <class T>
void FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>::write(T value, Json& out) {
    if constexpr (std::is_same_v<T, float>) out = writeFloat(value);
    else out = value;
}

template struct FieldTraits<float>;
template struct FieldTraits<double>;

void FieldTraits<std::string>::read(std::string& out, const Json& v, FieldContext& ctx) {
    if (!v.is_string()) ctx.fail("expected a text");
    out = v.get<std::string>();
}

void FieldTraits<std::string>::write(const std::string& value, Json& out) { out = value; }

// The length must match exactly. Components are stored one by one, so [1, 2, 1e39] read into a
// vec3 sets the first two and then fails at index 2, leaving out partly changed.
template <int N>
void FieldTraits<glm::vec<N, float, glm::defaultp>>::read(glm::vec<N, float, glm::defaultp>& out, const Json& v,
                                                          FieldContext& ctx) {
    if (!v.is_array() || v.size() != N) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
        if (!contentFloat(v[i], out[i])) ctx.fail("number out of range at index " + std::to_string(i));
    }
}

template <int N>
void FieldTraits<glm::vec<N, float, glm::defaultp>>::write(const glm::vec<N, float, glm::defaultp>& value,
                                                           Json& out) {
    out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(writeFloat(value[i]));
}

template struct FieldTraits<glm::vec2>;
template struct FieldTraits<glm::vec3>;
template struct FieldTraits<glm::vec4>;

// Rotations are stored as three Euler angles, not as four quaternion components, so the vec3
// format does the work in both directions and a four-number array is refused.
void FieldTraits<glm::quat>::write(const glm::quat& value, Json& out) {
    FieldTraits<glm::vec3>::write(eulerFromQuat(value), out);
}

void FieldTraits<glm::quat>::read(glm::quat& out, const Json& v, FieldContext& ctx) {
    glm::vec3 euler{0.0f};
    FieldTraits<glm::vec3>::read(euler, v, ctx);
    out = quatFromEuler(euler);
}

// Null and the prefab form take effect immediately. A scene path leaves out at its former value
// until the callback runs.
void FieldTraits<Ref<GameObject>>::read(Ref<GameObject>& out, const Json& v, FieldContext& ctx) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    // The size test refuses extra members: {"prefab": "Crate", "tag": "x"} falls through to the
    // failure below.
    if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
        out = Ref<GameObject>(ctx.prefabAsset(v["prefab"].get<std::string>()));
        return;
    }
    if (!v.is_string()) ctx.fail("expected an object path, {\"prefab\": name} or null");
    ctx.resolveObject(v.get<std::string>(), [&out](GameObject& target) { out = Ref<GameObject>(target); });
}

namespace {
// Compares the address of the type record, so a component with another record is passed over even
// if it derives from the wanted type. With several of the same type, the first one wins.
Component* componentOfType(GameObject& object, const TypeInfo& type) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        if (&c.typeInfo() == &type) return &c;
    }
    return nullptr;
}

// Checks the "arg" member against the kind the method declares and returns its value. An object
// argument can't be looked up yet, so an empty reference is returned and deferredObject is set to
// tell the caller to resolve it.
MethodArg readArg(const MethodInfo& method, const Json& binding, FieldContext& ctx,
                  std::function<void(GameObject&)>& deferredObject) {
    const bool has = binding.contains("arg");
    if (method.arg == ArgKind::None) {
        if (has) ctx.fail("method '" + method.name + "' takes no argument");
        return {};
    }
    if (!has) ctx.fail("method '" + method.name + "' needs an \"arg\"");
    const Json& a = binding["arg"];
    switch (method.arg) {
        case ArgKind::Bool:
            if (!a.is_boolean()) ctx.fail("\"arg\" of '" + method.name + "' must be true or false");
            return a.get<bool>();
        case ArgKind::Int: {
            int n = 0;
            if (!contentInteger(a, n))
                ctx.fail("\"arg\" of '" + method.name + "' must be an integer that fits 32 bits");
            return n;
        }
        case ArgKind::Float: {
            float f = 0.0f;
            if (!contentFloat(a, f)) ctx.fail("\"arg\" of '" + method.name + "' must be a finite number");
            return f;
        }
        case ArgKind::String:
            if (!a.is_string()) ctx.fail("\"arg\" of '" + method.name + "' must be a text");
            return a.get<std::string>();
        case ArgKind::Object:
            if (!a.is_string()) ctx.fail("\"arg\" of '" + method.name + "' must be an object path");
            // This lambda is a flag only: the caller tests that it is non-empty and registers a
            // callback of its own.
            deferredObject = [](GameObject&) {};
            return Ref<GameObject>();
        case ArgKind::None: break;
    }
    return {};
}
}  // namespace

// Replaces the whole event. Type, method and argument are checked while reading; whether the
// target has the component is checked once its path resolves.
void FieldTraits<SceneEvent>::read(SceneEvent& out, const Json& v, FieldContext& ctx) {
    if (!v.is_array()) ctx.fail("expected an array of bindings {\"target\", \"component\", \"method\"}");
    out = SceneEvent();
    for (const Json& b : v) {
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
            !b["component"].is_string() || !b.contains("method") || !b["method"].is_string())
            ctx.fail("a binding needs \"target\", \"component\" and \"method\" texts");
        const std::string typeName = b["component"].get<std::string>();
        const TypeInfo* type = ctx.typeNamed(typeName);
        if (!type) ctx.fail("binding names unknown component type '" + typeName + "'");
        const MethodInfo* method = type->method(b["method"].get<std::string>());
        if (!method)
            ctx.fail("component '" + typeName + "' has no handler '" + b["method"].get<std::string>() + "'");
        std::function<void(GameObject&)> objectArg;
        MethodArg arg = readArg(*method, b, ctx, objectArg);
        // Taken before the bind, so it is the position the new binding will get: 0 for the first.
        // The callbacks keep this index and not a reference, which later binds could invalidate if
        // the list's storage grows.
        const std::size_t index = out.bindings().size();
        out.bind({{}, method, std::move(arg)});
        const std::string path = b["target"].get<std::string>();
        // Until this runs, the binding has its method and argument but an empty target.
        ctx.resolveObject(path, [&out, &ctx, type, index, path](GameObject& target) {
            Component* c = componentOfType(target, *type);
            if (!c) ctx.fail("binding target '" + path + "' has no " + type->name);
            out.binding(index).target = Ref<Component>(c);
        });
        if (objectArg) {
            ctx.resolveObject(b["arg"].get<std::string>(), [&out, index](GameObject& target) {
                out.binding(index).arg = Ref<GameObject>(target);
            });
        }
    }
}

// A binding whose target is gone is written with null for both target and component, since the
// component's name comes from the live target.
void FieldTraits<SceneEvent>::write(const SceneEvent& value, Json& out) {
    out = Json::array();
    for (const auto& b : value.bindings()) {
        const Component* target = b.target.get();
        Json binding = {{"target", target ? Json(target->gameObject().path()) : Json()},
                        {"component", target ? Json(target->typeInfo().name) : Json()},
                        {"method", b.method ? b.method->name : ""}};
        // A method without an argument gets no "arg" member at all, matching readArg, which
        // refuses one there. Floats use the short form and object references the path, prefab or
        // null form.
        std::visit(
            [&binding](const auto& arg) {
                using A = std::decay_t<decltype(arg)>;
                if constexpr (std::is_same_v<A, Ref<GameObject>>) binding["arg"] = writeValue(arg);
                else if constexpr (std::is_same_v<A, float>) binding["arg"] = writeFloat(arg);
                else if constexpr (!std::is_same_v<A, std::monostate>) binding["arg"] = arg;
            },
            b.arg);
        out.push_back(std::move(binding));
    }
}

// Copies each binding, then passes its target and any object argument through the map; other
// arguments stay as copied. Clearing to comes first, so from and to must be different events.
void FieldTraits<SceneEvent>::copy(const SceneEvent& from, SceneEvent& to, const CloneMap& map) {
    to = SceneEvent();
    for (const auto& b : from.bindings()) {
        SceneEvent::Binding copy = b;
        copy.target = map.remap(b.target);
        if (auto* obj = std::get_if<Ref<GameObject>>(&b.arg)) copy.arg = map.remap(*obj);
        to.bind(std::move(copy));
    }
}

}  // namespace engine
