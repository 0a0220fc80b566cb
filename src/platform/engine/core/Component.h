#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {

class Collider;
class GameObject;
class KindCache;
class Transform;
class World;
struct TypeInfo;

// The per-frame hooks, as bits: the world walks a component in a phase only
// when its class overrides that phase's hook.
enum FrameHook : unsigned { kFixedUpdateHook = 1u, kUpdateHook = 2u, kLateUpdateHook = 4u, kEveryFrameHook = 7u };

template <class T>
struct FrameHooksOf;

// A component class lists its scene fields, handlers and base in its own
// `static void bind(engine::Binder<Self>&)` (engine/core/Binder.h).
template <class T>
class Binder;

// Base of all behaviour. The world calls the hooks; see docs/engine.md for
// when each one runs.
class Component : public Trackable {
public:
    Component() = default;
    virtual ~Component();

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& typeInfo() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // Runs the routine's body now up to its first wait. The routine ends with
    // its last step, or when this object is deactivated or destroyed;
    // disabling only this component does not stop it.
    RoutineRef startRoutine(Routine routine);
    void stopRoutine(const RoutineRef& routine);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    // Trigger contacts reach every component of the object, enabled or not,
    // so that a disabled behaviour can switch itself on in response.
    void dispatchTriggerEnter(Collider& other) { onTriggerEnter(other); }
    void dispatchTriggerExit(Collider& other) { onTriggerExit(other); }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    friend class SceneBuilder;
    template <class T>
    friend struct FrameHooksOf;

    void adoptRoutine(std::shared_ptr<RoutineState> state);
    void refreshLive();

    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    KindCache* kinds_ = nullptr;  // the type's
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool queuedForStart_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

// Which of the per-frame hooks T overrides. As Component's friend it may name
// the base hooks; an override (protected or private in T, or public with T's
// type) is what it cannot name as Component's own.
template <class T>
struct FrameHooksOf {
    using Hook = void (Component::*)();
    static constexpr unsigned value = (requires { { &T::fixedUpdate } -> std::same_as<Hook>; } ? 0u : kFixedUpdateHook) |
                                      (requires { { &T::update } -> std::same_as<Hook>; } ? 0u : kUpdateHook) |
                                      (requires { { &T::lateUpdate } -> std::same_as<Hook>; } ? 0u : kLateUpdateHook);
};

}  // namespace engine
