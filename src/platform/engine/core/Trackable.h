#pragma once

#include <memory>

namespace engine {

class Trackable;

// Shared between a target and every handle to it. The target clears it
// when it dies, so a handle can never dangle.
struct Anchor {
    Trackable* target = nullptr;
};

// Base of everything a handle can point at (objects and components).
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    ~Trackable();

    const std::shared_ptr<Anchor>& anchor() const;

private:
    mutable std::shared_ptr<Anchor> anchor_;
};

// A non-owning handle that reads as missing once its target is destroyed,
// and when it was never set.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? static_cast<const Trackable*>(target)->anchor() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool missing() const { return get() == nullptr; }
    void reset() { anchor_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace engine
