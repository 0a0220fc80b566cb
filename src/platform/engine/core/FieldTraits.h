#pragma once

// How each field type is read from a content file, written back and copied
// with a template, seen from a component's own binding. The values stay
// behind references here: the readers that look inside them are defined with
// the scene loader (engine/scene/FieldTraits.cpp), so a component's source
// never compiles the JSON library.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"

namespace engine {

template <class T>
void copyValue(const T& from, T& to, const CloneMap& map) {
    if constexpr (requires { FieldTraits<T>::copy(from, to, map); }) {
        FieldTraits<T>::copy(from, to, map);
    } else {
        to = from;
    }
}

// The registered name of a component class, "Component" when it has none.
std::string componentTypeName(const TypeRegistry& types, std::type_index type);

// The JSON steps the field templates below need, defined with the readers.
// The size of array `v`; fails the load when it is no array.
std::size_t readArraySize(const Json& v, FieldContext& ctx);
const Json& arrayElement(const Json& v, std::size_t index);
// Makes `out` an empty array and appends null elements to it for writing.
void writeEmptyArray(Json& out);
Json& appendElement(Json& array);
// Reads a component reference: null, or the path of an object whose
// component `find` returns (false: the object has none). `find` runs once the
// file is built, with nullptr for null.
void readComponentPath(const Json& v, FieldContext& ctx, std::type_index type,
                       std::function<bool(GameObject*)> find);
void writeObjectPath(const GameObject* object, Json& out);

template <>
struct FieldTraits<bool> {
    static void read(bool& out, const Json& v, FieldContext& ctx);
    static void write(bool value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "bool"; }
};

// Defined for the standard integer types.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& out, const Json& v, FieldContext& ctx);
    static void write(T value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "int"; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(T& out, const Json& v, FieldContext& ctx);
    static void write(T value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "float"; }
};

template <>
struct FieldTraits<std::string> {
    static void read(std::string& out, const Json& v, FieldContext& ctx);
    static void write(const std::string& value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "string"; }
};

// Defined for 2, 3 and 4 components.
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    static void read(glm::vec<N, float, glm::defaultp>& out, const Json& v, FieldContext& ctx);
    static void write(const glm::vec<N, float, glm::defaultp>& value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "vec" + std::to_string(N); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> {
    static void read(glm::quat& out, const Json& v, FieldContext& ctx);
    static void write(const glm::quat& value, Json& out);
    static std::string typeName(const TypeRegistry&) { return "rotation"; }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static void read(Ref<GameObject>& out, const Json& v, FieldContext& ctx);
    // A scene object by its path; a prefab's template as {"prefab": path}.
    static void write(const Ref<GameObject>& value, Json& out) { writeObjectPath(value.get(), out); }
    static void copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CloneMap& map) {
        to = map.remap(from);
    }
    static std::string typeName(const TypeRegistry&) { return "object"; }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& out, const Json& v, FieldContext& ctx) {
        readComponentPath(v, ctx, typeid(C), [&out](GameObject* target) {
            C* component = target ? target->getComponent<C>() : nullptr;
            out = component ? Ref<C>(component) : Ref<C>();
            return component || !target;
        });
    }
    static void write(const Ref<C>& value, Json& out) {
        writeObjectPath(value ? &value->gameObject() : nullptr, out);
    }
    static void copy(const Ref<C>& from, Ref<C>& to, const CloneMap& map) { to = map.remap(from); }
    static std::string typeName(const TypeRegistry& types) { return "ref " + componentTypeName(types, typeid(C)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& v, FieldContext& ctx) {
        const std::size_t size = readArraySize(v, ctx);
        // Sized before reading: deferred references point into the elements.
        out.clear();
        out.resize(size);
        for (std::size_t i = 0; i < size; ++i) FieldTraits<T>::read(out[i], arrayElement(v, i), ctx);
    }
    static void write(const std::vector<T>& value, Json& out) {
        writeEmptyArray(out);
        for (const T& element : value) FieldTraits<T>::write(element, appendElement(out));
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) copyValue(from[i], to[i], map);
    }
    static std::string typeName(const TypeRegistry& types) { return "[" + FieldTraits<T>::typeName(types) + "]"; }
};

template <>
struct FieldTraits<SceneEvent> {
    static void read(SceneEvent& out, const Json& v, FieldContext& ctx);
    static void write(const SceneEvent& value, Json& out);
    static void copy(const SceneEvent& from, SceneEvent& to, const CloneMap& map);
    static std::string typeName(const TypeRegistry&) { return "event"; }
};

}  // namespace engine
