#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// What typed look-ups learnt about one component type: for each type asked
// for, whether its components are one and, for an interface beside
// Component, where that part starts. The language's cast runs once per pair
// of types; every later look-up is a short scan of pointers, where a cast
// walks the class tree and compares type names.
class KindCache {
public:
    template <class T>
    T* as(Component& c) {
        const void* kind = &kKind<T>;
        for (const Answer& a : answers_)
            if (a.kind == kind) return a.is ? cast<T>(c, a.offset) : nullptr;
        T* t = dynamic_cast<T*>(&c);
        const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c) : 0;
        answers_.push_back({kind, offset, t != nullptr});
        return t;
    }

private:
    struct Answer {
        const void* kind;
        std::ptrdiff_t offset;
        bool is;
    };
    template <class T>
    static constexpr char kKind = 0;

    template <class T>
    static T* cast(Component& c, [[maybe_unused]] std::ptrdiff_t offset) {
        T* t;
        if constexpr (std::is_base_of_v<Component, T>) {
            t = static_cast<T*>(&c);
        } else {
            t = reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
        }
        // One component type per cache: a component of another type here
        // would be answered for wrongly.
        assert(t == dynamic_cast<T*>(&c));
        return t;
    }

    std::vector<Answer> answers_;
};

}  // namespace engine
