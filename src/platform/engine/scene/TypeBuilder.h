/*
 * Defines, per field type, how a value is read from JSON, written back and copied, and the builder
 * that registers a component type's fields and methods. A registered field becomes three functions
 * that remember the member pointer and go through readValue, copyValue and writeValue, which pick
 * the matching FieldTraits. Containers call the same three for their elements, so a list of
 * references works like a single one. References are not filled in while reading but by callbacks
 * queued in the context, so a field must not move before those have run.
 */
#pragma once

// Registration code and the scene loader only: how fields are read from
// content files, written back and copied with templates. It brings in the JSON library,
// which component headers and game code never need.

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/scene/ContentJson.h"

namespace engine {

template <class T>
void readValue(T& out, const Json& value, FieldContext& ctx) {
    FieldTraits<T>::read(out, value, ctx);
}
template <class T>
Json writeValue(const T& value) {
    return FieldTraits<T>::write(value);
}
// A float as its shortest decimal text reads, so 0.1f is written 0.1.
Json writeFloat(float value);
// Uses the traits' own copy where there is one and plain assignment otherwise. A new field type
// that holds references needs a copy of its own, or the clone's references would go on pointing at
// the objects they had in the source.
template <class T>
void copyValue(const T& from, T& to, const CloneMap& map) {
    if constexpr (requires { FieldTraits<T>::copy(from, to, map); }) {
        FieldTraits<T>::copy(from, to, map);
    } else {
        to = from;
    }
}

template <>
struct FieldTraits<bool> {
    // No conversion takes place: the numbers 0 and 1 and the text "true" are refused.
    static void read(bool& out, const Json& v, FieldContext& ctx) {
        if (!v.is_boolean()) ctx.fail("expected true or false");
        out = v.get<bool>();
    }
    static Json write(bool value) { return value; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Two checks for two messages: 1.5 is not an integer, and neither is 1.0, which the library
    // parses as a floating-point number; an integer that does not fit T is out of range.
    static void read(T& out, const Json& v, FieldContext& ctx) {
        if (!v.is_number_integer()) ctx.fail("expected an integer");
        if (!contentInteger(v, out)) ctx.fail("integer out of range");
    }
    static Json write(T value) { return value; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    // Whole numbers are accepted as well, so 3 needs no decimal point in a file.
    static void read(T& out, const Json& v, FieldContext& ctx) {
        if (!v.is_number()) ctx.fail("expected a number");
        if (!contentFloat(v, out)) ctx.fail("number out of range");
    }
    static Json write(T value) {
        // Only float takes the detour through its short text; a double is already the type JSON
        // numbers are held in.
        if constexpr (std::is_same_v<T, float>) return writeFloat(value);
        else return value;
    }
};

template <>
struct FieldTraits<std::string> {
    static void read(std::string& out, const Json& v, FieldContext& ctx) {
        if (!v.is_string()) ctx.fail("expected a text");
        out = v.get<std::string>();
    }
    static Json write(const std::string& value) { return value; }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    // The length must match exactly; a missing number is not filled with zero. The vector is
    // written one element at a time, so after a failure it may be partly changed, which does no
    // harm as the failure ends the load.
    static void read(glm::vec<N, float, glm::defaultp>& out, const Json& v, FieldContext& ctx) {
        if (!v.is_array() || v.size() != N) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!v[i].is_number()) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
            if (!contentFloat(v[i], out[i])) ctx.fail("number out of range at index " + std::to_string(i));
        }
    }
    static Json write(const glm::vec<N, float, glm::defaultp>& value) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(writeFloat(value[i]));
        return out;
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> {
    static void read(glm::quat& out, const Json& v, FieldContext& ctx);
    static Json write(const glm::quat& value);
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static void read(Ref<GameObject>& out, const Json& v, FieldContext& ctx);
    // A scene object by its path; a prefab's template as {"prefab": path}.
    static Json write(const Ref<GameObject>& value);
    static void copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CloneMap& map) {
        to = map.remap(from);
    }
};

// A reference to a component is stored as the path of the object that holds it. The file does not
// name the component's type: C, the type of the member, decides which component is looked for
// there.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& out, const Json& v, FieldContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) ctx.fail("expected an object path or null");
        const std::string path = v.get<std::string>();
        // Null when C itself is not registered. The name is used only in the error message, so the
        // read goes on with a general word.
        const TypeInfo* type = ctx.typeOf(typeid(C));
        const std::string typeName = type ? type->name : "component";
        // The path and type name are captured by value because they are locals that are gone when
        // the callback runs. The field and the context are captured by reference and must still
        // exist then.
        ctx.resolveObject(path, [&out, &ctx, path, typeName](GameObject& target) {
            C* component = target.getComponent<C>();
            if (!component) ctx.fail("object '" + path + "' has no " + typeName);
            out = Ref<C>(component);
        });
    }
    static Json write(const Ref<C>& value) {
        return value ? writeValue(Ref<GameObject>(value->gameObject())) : Json();
    }
    static void copy(const Ref<C>& from, Ref<C>& to, const CloneMap& map) { to = map.remap(from); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& v, FieldContext& ctx) {
        if (!v.is_array()) ctx.fail("expected an array");
        // Sized before reading: deferred references point into the elements.
        out.clear();
        out.resize(v.size());
        // Nothing may resize the list after this loop until the queued references are filled in,
        // as that could move the elements they write to.
        for (std::size_t i = 0; i < v.size(); ++i) readValue(out[i], v[i], ctx);
    }
    static Json write(const std::vector<T>& value) {
        Json out = Json::array();
        for (const T& element : value) out.push_back(writeValue(element));
        return out;
    }
    // Elements are copied one by one so that references inside them go through the clone map. The
    // target is cleared first, so from and to must not be the same list.
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) copyValue(from[i], to[i], map);
    }
};

template <>
struct FieldTraits<SceneEvent> {
    static void read(SceneEvent& out, const Json& v, FieldContext& ctx);
    static Json write(const SceneEvent& value);
    static void copy(const SceneEvent& from, SceneEvent& to, const CloneMap& map);
};

// Fills in the description of component type T; calls can be chained because each returns the
// builder. The stored functions take a plain Component and cast it to T without a check, so they
// must only be given a component that is a T.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is the class that declares the member, which may be a base of T: for a member declared in
    // a base, a pointer written through the derived class still has the base's type. The
    // constraint refuses members of unrelated classes at compile time.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, M C::*member) {
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& v, FieldContext& ctx) {
                readValue(static_cast<T&>(c).*member, v, ctx);
            },
            [member](const Component& from, Component& to, const CloneMap& map) {
                copyValue(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            },
            [member](const Component& c) { return writeValue(static_cast<const T&>(c).*member); }});
        return *this;
    }

    // For handlers without an argument; the stored function ignores whatever argument it is given.
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& method(std::string name, void (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        // Plain is the parameter type without const and reference, so a handler taking const
        // std::string& is registered as a text handler. The value argAs returns lives until the
        // call ends, so binding a const reference to it is sound.
        info_.methods.push_back({std::move(name), argKindOf<Plain>(), [fn](Component& c, const MethodArg& arg) {
                                     (static_cast<T&>(c).*fn)(argAs<Plain>(arg));
                                 }});
        return *this;
    }

    // A rule on the loaded component as a whole (several fields together):
    // the text it returns, when not empty, fails the load of the file.
    TypeBuilder& validate(std::function<std::string(const T&)> rule) {
        // One rule per type: a second call replaces the first. A type that sets no rule of its own
        // is passed over by the loader.
        info_.validate = [rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); };
        return *this;
    }

    // Takes over the fields and methods of an already registered base class.
    TypeBuilder& inherit(const TypeInfo& base) {
        // Inserted at the front, so the base's entries come first even when inherit is called
        // after the type's own fields were added. The base's validation rule is not taken over.
        info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
        info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
        return *this;
    }

private:
    // Maps a handler's parameter type to the kind the file reader checks against. Another
    // parameter type, double for instance, stops the build here and not at load time.
    template <class A>
    static ArgKind argKindOf() {
        if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<A, GameObject*>) return ArgKind::Object;
        else static_assert(sizeof(A) == 0, "unsupported handler argument type");
    }
    // Takes the argument out of the variant. If it holds another type, the handler gets a default
    // instead: null, false, zero or an empty text. An object reference that is not set also
    // arrives as null, so handlers taking an object must expect that.
    template <class A>
    static A argAs(const MethodArg& arg) {
        if constexpr (std::is_same_v<A, GameObject*>) {
            auto* ref = std::get_if<Ref<GameObject>>(&arg);
            return ref ? ref->get() : nullptr;
        } else {
            auto* value = std::get_if<A>(&arg);
            return value ? *value : A{};
        }
    }

    // Refers to a description owned elsewhere, so the builder must not outlive it.
    TypeInfo& info_;
};

// The description goes into the registry first and the builder then fills it in place, so the
// chained calls after add change the registered entry itself.
template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
    auto info = blank<T>(std::move(name));
    return TypeBuilder<T>(insert(std::move(info)));
}

}  // namespace engine
