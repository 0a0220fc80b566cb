#pragma once

// A component class's binding, written beside the class in its own source:
//
//     void Door::bind(engine::Binder<Door>& binder) {
//         binder.base<Switch>().field("speed", &Door::speed).method("open", &Door::open);
//     }
//
// and registered by name with `types.add<Door>("Door")`.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/FieldTraits.h"
#include "engine/core/Reflection.h"

namespace engine {

template <class T>
class Binder;

template <class F>
struct BinderOf;
template <class B>
struct BinderOf<void (*)(Binder<B>&)> {
    using type = B;
};

// Fills `binder` from T's own bind; a class without one is bound as the
// nearest base that has one (a test's subclass, say).
template <class T>
void bindClass(Binder<T>& binder) {
    if constexpr (requires { T::bind(binder); }) T::bind(binder);
    else if constexpr (requires { &T::bind; }) binder.template base<typename BinderOf<decltype(&T::bind)>::type>();
}

template <class T>
class Binder {
public:
    explicit Binder(TypeInfo& info) : info_(info) {}

    // Takes over the fields, methods and rule of base class B, ahead of T's.
    template <class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    Binder& base() {
        TypeInfo inherited;
        Binder<B> binder(inherited);
        bindClass<B>(binder);
        info_.fields.insert(info_.fields.begin(), inherited.fields.begin(), inherited.fields.end());
        info_.methods.insert(info_.methods.begin(), inherited.methods.begin(), inherited.methods.end());
        if (inherited.validate) addRule(std::move(inherited.validate));
        info_.base = typeid(B);
        return *this;
    }

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Binder& field(std::string name, M C::*member) {
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& v, FieldContext& ctx) {
                FieldTraits<M>::read(static_cast<T&>(c).*member, v, ctx);
            },
            [member](const Component& from, Component& to, const CloneMap& map) {
                copyValue(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            },
            [member](const Component& c, Json& out) { FieldTraits<M>::write(static_cast<const T&>(c).*member, out); },
            &FieldTraits<M>::typeName});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    Binder& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    Binder& method(std::string name, void (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.methods.push_back({std::move(name), argKindOf<Plain>(), [fn](Component& c, const MethodArg& arg) {
                                     (static_cast<T&>(c).*fn)(argAs<Plain>(arg));
                                 }});
        return *this;
    }

    // A rule on the loaded component as a whole (several fields together):
    // the text it returns, when not empty, fails the load of the file. A
    // base's rule runs first.
    Binder& validate(std::function<std::string(const T&)> rule) {
        addRule([rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); });
        return *this;
    }

private:
    void addRule(std::function<std::string(const Component&)> rule) {
        if (!info_.validate) {
            info_.validate = std::move(rule);
            return;
        }
        info_.validate = [first = std::move(info_.validate), then = std::move(rule)](const Component& c) {
            std::string problem = first(c);
            return problem.empty() ? then(c) : problem;
        };
    }

    template <class A>
    static ArgKind argKindOf() {
        if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<A, GameObject*>) return ArgKind::Object;
        else static_assert(sizeof(A) == 0, "unsupported handler argument type");
    }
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

    TypeInfo& info_;
};

template <class T>
Binder<T> TypeRegistry::add(std::string name) {
    TypeInfo& info = insert(blank<T>(std::move(name)));
    Binder<T> binder(info);
    bindClass<T>(binder);
    return binder;
}

}  // namespace engine
