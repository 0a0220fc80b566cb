#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/KindCache.h"
#include "engine/core/Trackable.h"

namespace engine {

using Json = nlohmann::json;

class TypeRegistry;

// What a field reader needs from the loader: references are resolved once
// every object of the file exists.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Calls `assign` with the object at `path` once the file is built, or
    // fails the load when there is none or more than one.
    virtual void resolveObject(const std::string& path, std::function<void(GameObject&)> assign) = 0;
    // A template field may name a prefab file instead of a scene object.
    virtual GameObject& prefabAsset(const std::string& name) = 0;
    virtual const struct TypeInfo* typeNamed(std::string_view name) const = 0;
    virtual const struct TypeInfo* typeOf(std::type_index type) const = 0;
    [[noreturn]] virtual void fail(const std::string& message) const = 0;
};

// Maps objects and components of a template tree to their copies.
class CloneMap {
public:
    void add(const Trackable& from, Trackable& to) { map_[&from] = &to; }
    template <class T>
    Ref<T> remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return {};
        auto it = map_.find(static_cast<const Trackable*>(target));
        return it == map_.end() ? ref : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Trackable*, Trackable*> map_;
};

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
    // The current value as a content file would write it (for scene dumps).
    std::function<void(const Component&, Json& out)> write;
    // What a content file writes here, for the type list (`game --types`).
    std::string (*typeName)(const TypeRegistry&) = nullptr;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // The base class whose binding this one begins with; void when none.
    std::type_index base = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Checks a loaded component as a whole; a non-empty text fails the load.
    std::function<std::string(const Component&)> validate;
    // The per-frame hooks the class overrides (FrameHook bits).
    unsigned frameHooks = kEveryFrameHook;
    // Answers typed look-ups of components of this type.
    mutable KindCache kinds;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

// A button's or animation event's listeners as bound in a scene file: a
// target component and one of its registered methods, plus listeners that
// code adds at run time.
class SceneEvent {
public:
    struct Binding {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        MethodArg arg;
    };

    void bind(Binding binding) { bindings_.push_back(std::move(binding)); }
    ListenerId add(std::function<void()> listener) { return runtime_.add(std::move(listener)); }
    void remove(ListenerId id) { runtime_.remove(id); }
    Event<>& runtime() { return runtime_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    Binding& binding(std::size_t index) { return bindings_[index]; }
    // Bound targets that were destroyed are skipped.
    void invoke() const;

private:
    std::vector<Binding> bindings_;
    Event<> runtime_;
};

// How a field type is read from a content file, written back (as the
// reader takes it, where it can be) and copied with a template: specialised
// next to the type (the common ones in engine/core/FieldTraits.h), defined
// where the JSON library is compiled, never in a component's source.
template <class T, class = void>
struct FieldTraits;

// Every component class, by its name. One registration function per
// subsystem fills it.
class TypeRegistry {
public:
    // Registers T under `name` with the fields, methods and base its own
    // `static void bind(Binder<T>&)` lists. Defined in engine/core/Binder.h.
    template <class T>
    Binder<T> add(std::string name);

    // The registration of T, making an empty one if T was never registered
    // (a test's fixture component, say).
    template <class T>
    const TypeInfo& ensure() {
        if (const TypeInfo* known = find(typeid(T))) return *known;
        return insert(blank<T>(typeid(T).name()));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // Every registration, in the order made.
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
    template <class T>
    static std::unique_ptr<TypeInfo> blank(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->frameHooks = FrameHooksOf<T>::value;
        if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_unique<T>(); };
        return info;
    }
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
