#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/AddressOpener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneSource.h"
#include "engine/core/ScreenSleep.h"
#include "engine/core/Time.h"

namespace engine {

// A subsystem stepped by the world in its phase of the frame (physics,
// animation, input, rendering).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void fixedStep(double /*dt*/) {}
    virtual void input() {}
    virtual void animate(double /*dt*/) {}
    virtual void render() {}
    // Called before the objects of a scene are destroyed by a load.
    virtual void sceneUnloading() {}
};

class World;

// A hold on the game's pause (World::pauseGame): the game stands still while
// any hold is alive. Moving it moves the hold; destroying it lets go.
class GamePause {
public:
    GamePause() = default;
    explicit GamePause(World& world);
    GamePause(GamePause&& other) noexcept : world_(std::exchange(other.world_, nullptr)) {}
    GamePause& operator=(GamePause&& other) noexcept;
    GamePause(const GamePause&) = delete;
    GamePause& operator=(const GamePause&) = delete;
    ~GamePause() { release(); }

    void release();
    bool held() const { return world_ != nullptr; }

private:
    World* world_ = nullptr;
};

// What the composition root hands the world. Component types are registered
// there too (registerUiTypes, registerGameTypes, ...), not by the world.
struct WorldSetup {
    // Without it the world has no scenes.
    std::unique_ptr<SceneSource> scenes;
    // Opens the saved preferences, given the world's log for its messages.
    // Without it the world keeps them in memory.
    std::function<std::unique_ptr<PrefStore>(Log&)> openPrefs;
    std::uint64_t seed = 1;
};

// Everything of a running game: objects, the clock, routines, scenes, the
// saved preferences. One frame is one call of frame(); docs/engine.md lists
// its phases.
class World {
public:
    explicit World(WorldSetup setup);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TypeRegistry& types() { return types_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    PrefStore& prefs() { return *prefs_; }
    Scheduler& scheduler() { return scheduler_; }
    const Time& time() const { return time_; }
    double timeScale() const { return time_.timeScale; }
    void setTimeScale(double scale);

    // While a pause is held (a full-screen ad covers the game) game time
    // stands still: no fixed steps, and only objects that run while paused
    // (GameObject::setRunsWhilePaused) get their updates and routines. The
    // time scale is left as it is, so the game goes on exactly as it stood.
    [[nodiscard]] GamePause pauseGame() { return GamePause(*this); }
    bool gamePaused() const { return pauseHolds_ > 0; }

    void frame(double realDeltaSeconds);

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` and its children: the copy's fields keep the
    // original's values; references into the copied tree point into the copy.
    GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // nullptr (and an error in the log) when the prefab cannot be loaded.
    GameObject* instantiatePrefab(std::string_view name, const glm::vec3& position, const glm::quat& rotation);
    // The loaded, never active template of a prefab file. Throws ContentError.
    GameObject& prefabAsset(std::string_view name);

    // Destroyed at the end of this frame, or of the first frame whose game
    // time has passed `delaySeconds` from now. The earliest request wins.
    void destroy(GameObject& object, double delaySeconds = 0.0);
    void destroy(Component& component, double delaySeconds = 0.0);
    // A root object (with its children) that scene loads leave alone.
    void keepAcrossLoads(GameObject& object);

    // Among active objects, in hierarchy order. "A/B/C" is a path from a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    // Changes whenever the hierarchy does (objects, components, parents,
    // activity, names, tags), so that code which keeps what it found can
    // tell when to look again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Changes whenever any transform does, so that code which keeps what it
    // worked out from positions can tell when to work it out again.
    std::uint64_t moveVersion() const { return moveVersion_; }

    // Takes effect at the start of the next frame. An unknown scene is an
    // error in the log, and the current scene stays.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const;
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    SceneSource& sceneSource() { return *scenes_; }

    // Runs in the input phase of the next frame (a button click, say).
    void queueUiEvent(std::function<void()> event) { uiEvents_.push_back(std::move(event)); }

    template <class T, class... Args>
    T& addSystem(Args&&... args);
    // The first system that is a T (in the order they were added), or null.
    template <class T>
    T* system() const;

    // Opens a web or store page outside the game.
    void openAddress(std::string_view address) { opener_->open(address); }
    AddressOpener& addressOpener() { return *opener_; }
    // Until this is called, addresses are recorded, not opened.
    void setAddressOpener(std::unique_ptr<AddressOpener> opener) { opener_ = std::move(opener); }

    // The screen's sleep timeout; until set, a recording stand-in.
    ScreenSleep& screenSleep() { return *screenSleep_; }
    void setScreenSleep(std::unique_ptr<ScreenSleep> control) { screenSleep_ = std::move(control); }

    // The size in pixels of the screen the canvases lay out for (set by the
    // window and the renderer); zero until known.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneBuilder;
    friend class GamePause;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    int nextInstanceId() { return nextInstanceId_++; }
    // An unborn copy (no hooks run yet) of a tree, for the scene loader.
    std::unique_ptr<GameObject> copyTree(const GameObject& original);
    // Structure changed (objects, components, parents, activity): the update
    // order is rebuilt before it is next walked.
    void markOrderDirty() {
        orderDirty_ = true;
        ++hierarchyVersion_;
    }
    void markRenamed() { ++hierarchyVersion_; }
    void markMoved() { ++moveVersion_; }
    void queueStart(Component& component);
    template <class T>
    void queueDestroy(T& target, Ref<T> PendingDestroy::*slot, double delaySeconds);

    void advanceClock(double realDeltaSeconds);
    void applySceneLoad();
    void runStartPhase();
    void runFixedSteps();
    void runInput();
    // In hierarchy order, the components of active objects whose class
    // overrides the phase's hook.
    struct HookLists {
        std::vector<Component*> fixedUpdate;
        std::vector<Component*> update;
        std::vector<Component*> lateUpdate;
    };
    template <class Hook>
    void forEachStarted(std::vector<Component*> HookLists::*phase, Hook hook);
    template <class Step>
    void forEachSystem(Step step);
    void runDestruction();
    const HookLists& hookLists();

    void destroyNow(GameObject& object);
    // `leaving` in the order of roots_: torn down in that order, then freed
    // together in one pass over the roots.
    void destroyRootsNow(const std::vector<GameObject*>& leaving);
    void destroyNow(Component& component);
    void tearDown(GameObject& object);
    void tearDown(Component& component);
    std::unique_ptr<GameObject> detach(GameObject& object);
    std::unique_ptr<GameObject> cloneTree(const GameObject& original, CloneMap& map,
                                          std::vector<std::pair<const Component*, Component*>>& pairs);
    void bringToLife(GameObject& object);

    template <class Visit>
    bool visitActive(Visit visit) const;

    Log log_;
    TypeRegistry types_;
    Random random_;
    Time time_;
    Scheduler scheduler_;
    std::unique_ptr<SceneSource> scenes_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<AddressOpener> opener_;
    std::unique_ptr<ScreenSleep> screenSleep_;
    std::vector<std::string> sceneList_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prefabAssets_;
    std::vector<std::string> prefabsBuilding_;
    HookLists hookLists_;
    bool orderDirty_ = true;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t moveVersion_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::function<void()>> uiEvents_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // What system<T>() found, by T: systems stay until the world goes, so a
    // found one is the answer for good (misses are not kept: T may come later).
    mutable std::vector<std::pair<const void*, void*>> systemsFound_;  // the T* as found
    double fixedAccumulator_ = 0.0;
    int nextInstanceId_ = 1;
    int pauseHolds_ = 0;
    bool quitRequested_ = false;
    glm::vec2 screenSize_{0.0f};
};

template <class Visit>
bool World::visitActive(Visit visit) const {
    // Depth first over active objects; visit returns true to stop.
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        if (visit(const_cast<GameObject&>(*o))) return true;
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->child(i));
    }
    return false;
}

template <class T>
T* World::findObjectOfType() const {
    T* found = nullptr;
    visitActive([&](GameObject& o) { return (found = o.getComponent<T>()) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> found;
    visitActive([&](GameObject& o) {
        o.appendComponents(found);
        return false;
    });
    return found;
}

template <class T, class... Args>
T& World::addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
}

namespace detail {
// One address per type: the key of system<T>()'s look-ups.
template <class T>
inline constexpr char systemKey = 0;
}  // namespace detail

template <class T>
T* World::system() const {
    const void* key = &detail::systemKey<T>;
    for (const auto& [k, found] : systemsFound_)
        if (k == key) return static_cast<T*>(found);
    for (const auto& s : systems_) {
        if (auto* t = dynamic_cast<T*>(s.get())) {
            systemsFound_.emplace_back(key, t);
            return t;
        }
    }
    return nullptr;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    const TypeInfo& type = world_.types().ensure<T>();
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(attach(std::move(component), type));
}

}  // namespace engine
