/*
 * Owns the live objects, systems, prefabs and clock of a game and drives them frame by frame.
 * frame() fixes the order: clock, scene change, starts, fixed steps, input, update, routines,
 * animation, late update, rendering, then destruction. Requests such as loadScene, destroy and
 * queueStart are only noted, and the phase in charge carries them out, so hooks can make them in
 * the middle of a walk. New objects come in by createObject, by copying a tree or from a scene
 * load, and leave through tearDown, which runs their last hooks before the memory goes.
 */
#include "engine/core/World.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/MemoryPrefStore.h"

namespace engine {

namespace {
// Used when the setup gives no source. Its empty list makes loadScene refuse every name and index,
// and instantiatePrefab logs its ContentError.
class NoScenes final : public SceneSource {
public:
    std::vector<std::string> sceneList() const override { return {}; }
    std::vector<std::unique_ptr<GameObject>> buildScene(World&, std::string_view name) const override {
        throw ContentError("Scene: no scene files: cannot build '" + std::string(name) + "'");
    }
    std::unique_ptr<GameObject> buildPrefab(World&, std::string_view name) const override {
        throw ContentError("Scene: no prefab files: cannot build '" + std::string(name) + "'");
    }
    std::string prefabLabel(std::string_view name) const override { return "prefab '" + std::string(name) + "'"; }
};

// Prefab files that instance prefab files are built recursively.
constexpr std::size_t kMaxPrefabNesting = 16;
}  // namespace

World::World(WorldSetup setup)
    : random_(setup.seed),
      scheduler_(time_, log_),
      scenes_(std::move(setup.scenes)),
      opener_(std::make_unique<RecordingAddressOpener>()),
      screenSleep_(std::make_unique<RecordingScreenSleep>()) {
    prefs_ = setup.openPrefs ? setup.openPrefs(log_) : nullptr;
    if (!prefs_) prefs_ = std::make_unique<MemoryPrefStore>();
    if (!scenes_) scenes_ = std::make_unique<NoScenes>();
    sceneList_ = scenes_->sceneList();
}

World::~World() {
    // Objects first: their routines and handles must go before the scheduler.
    forEachSystem([&](WorldSystem& s) { s.sceneUnloading(); });
    while (!roots_.empty()) destroyNow(*roots_.back());
    // Prefab assets were never brought to life, so they are dropped without tearDown. Systems go
    // last, so the objects' final hooks above run while they exist.
    prefabAssets_.clear();
    systems_.clear();
}

template <class Step>
void World::forEachSystem(Step step) {
    // By index: a step may add a system (the first collider adds physics).
    for (std::size_t i = 0; i < systems_.size(); ++i) step(*systems_[i]);
}

GamePause::GamePause(World& world) : world_(&world) { ++world.pauseHolds_; }

GamePause& GamePause::operator=(GamePause&& other) noexcept {
    if (this != &other) {
        release();
        world_ = std::exchange(other.world_, nullptr);
    }
    return *this;
}

// world_ is emptied as the hold is given back, so a second release does nothing and one GamePause
// lowers the count once.
void GamePause::release() {
    if (world_) --std::exchange(world_, nullptr)->pauseHolds_;
}

void World::setTimeScale(double scale) { time_.timeScale = std::max(0.0, scale); }

void World::frame(double realDeltaSeconds) {
    advanceClock(realDeltaSeconds);
    applySceneLoad();
    runStartPhase();
    runFixedSteps();
    runInput();
    forEachStarted(&HookLists::update, [](Component& c) { c.update(); });
    scheduler_.resumeDue(gamePaused());
    forEachSystem([&](WorldSystem& s) { s.animate(time_.deltaTime); });
    forEachStarted(&HookLists::lateUpdate, [](Component& c) { c.lateUpdate(); });
    forEachSystem([&](WorldSystem& s) { s.render(); });
    runDestruction();
}

void World::advanceClock(double realDeltaSeconds) {
    const double real = std::clamp(realDeltaSeconds, 0.0, Time::maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    ++time_.frameCount;
    // A pause stops game time and feeds no fixed steps, while unscaledTime and frameCount run on
    // for WaitRealSeconds and NextFrame.
    time_.deltaTime = gamePaused() ? 0.0 : real * time_.timeScale;
    time_.time += time_.deltaTime;
    fixedAccumulator_ += time_.deltaTime;
}

void World::queueStart(Component& component) {
    if (component.queuedForStart_ || component.started_) return;
    component.queuedForStart_ = true;
    pendingStart_.push_back(&component);
}

void World::runStartPhase() {
    // Starts may switch on more objects; those start in this same phase.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            c->queuedForStart_ = false;
            // An earlier start in the batch may have switched this one off or destroyed it. Its
            // flag is already cleared, so queueStart can take it again later.
            if (c->destroyed_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::runFixedSteps() {
    // At 0.05 s two steps run and 0.01 s stays for the next frame. The slack lets a sum just under
    // 0.02 count as a full step, which can leave a remainder a hair below zero.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - Time::epsilon) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        forEachStarted(&HookLists::fixedUpdate, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([&](WorldSystem& s) { s.fixedStep(Time::fixedDeltaTime); });
    }
}

void World::runInput() {
    forEachSystem([&](WorldSystem& s) { s.input(); });
    // Taken out first, so an event queued by a handler waits for the next frame instead of growing
    // the list under the loop.
    auto events = std::move(uiEvents_);
    uiEvents_.clear();
    for (auto& e : events) e();
}

// Rebuilds the lists only when the order was marked dirty. A component with several hooks stands
// in one list for each.
const World::HookLists& World::hookLists() {
    if (!orderDirty_) return hookLists_;
    hookLists_.fixedUpdate.clear();
    hookLists_.update.clear();
    hookLists_.lateUpdate.clear();
    visitActive([&](GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            const unsigned hooks = c.type_->frameHooks;
            if (hooks & kFixedUpdateHook) hookLists_.fixedUpdate.push_back(&c);
            if (hooks & kUpdateHook) hookLists_.update.push_back(&c);
            if (hooks & kLateUpdateHook) hookLists_.lateUpdate.push_back(&c);
        }
        return false;
    });
    orderDirty_ = false;
    return hookLists_;
}

template <class Hook>
void World::forEachStarted(std::vector<Component*> HookLists::*phase, Hook hook) {
    // The lists are only rebuilt here, before a walk, and nothing is freed
    // before the frame's last phase: hooks may create, move or destroy
    // objects without invalidating the walk. What they add waits for its
    // start in the next frame anyway. A disabled component keeps its place
    // and is skipped, so one enabled by an earlier hook of the walk is
    // still called in it.
    const bool paused = gamePaused();
    // The pause state was read once, so a hook that pauses the game takes effect from the next
    // walk on, not in the middle of this one.
    for (Component* c : hookLists().*phase) {
        if (c->live_ && c->started_ && (!paused || c->gameObject().runsWhilePaused())) hook(*c);
    }
}

void World::runDestruction() {
    // Index loop: onDestroy hooks may queue more destruction.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > time_.time + Time::epsilon) continue;
        // A copy, because hooks run by destroyNow may append to destroyQueue_ and move its
        // elements.
        PendingDestroy entry = destroyQueue_[i];
        // Game time starts at 0 and does not run backwards, so -1 cannot be a real due time. If a
        // hook destroys the same target again, queueDestroy finds this entry and min keeps the -1.
        destroyQueue_[i].due = -1.0;  // handled
        if (Component* c = entry.component.get()) destroyNow(*c);
        if (GameObject* o = entry.object.get()) destroyNow(*o);
    }
    std::erase_if(destroyQueue_, [](const PendingDestroy& e) { return e.due < 0.0 || !(e.object || e.component); });
}

}  // namespace engine

namespace engine {

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), nextInstanceId());
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    bringToLife(ref);
    return ref;
}

void World::bringToLife(GameObject& object) {
    markOrderDirty();
    object.birth();
}

// Builds the copy's structure alone; component fields wait for copyTree, which needs the finished
// map and pairs. Destroyed components and children with a pending destruction are left out, as are
// components whose type has no create.
std::unique_ptr<GameObject> World::cloneTree(const GameObject& original, CloneMap& map,
                                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(*this, original.name_, nextInstanceId());
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.setLocalPosition(original.transform_.localPosition());
    copy->transform_.setLocalRotation(original.transform_.localRotation());
    copy->transform_.setLocalScale(original.transform_.localScale());
    map.add(original, *copy);
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        if (!c->type_->create) {
            log_.error("Scene: [" + original.path() + "] component " + c->typeName() +
                       " cannot be copied: it has no default constructor");
            continue;
        }
        Component& made = copy->attach(c->type_->create(), *c->type_);
        made.enabled_ = c->enabled_;
        map.add(*c, made);
        pairs.emplace_back(c.get(), &made);
    }
    for (const auto& child : original.children_) {
        if (child->pendingDestroy_) continue;
        auto childCopy = cloneTree(*child, map, pairs);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

std::unique_ptr<GameObject> World::copyTree(const GameObject& original) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = cloneTree(original, map, pairs);
    // Fields after the whole tree exists, so that inner references remap.
    for (auto [from, to] : pairs)
        for (const FieldInfo& f : from->type_->fields) f.copy(*from, *to, map);
    return copy;
}

GameObject& World::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    auto copy = copyTree(original);
    GameObject& ref = *copy;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    // The world pose is turned into a local one through parent_, so the parent must be set first.
    // bringToLife comes after, so birth() finds the final pose.
    ref.transform_.setPosition(position);
    ref.transform_.setRotation(rotation);
    bringToLife(ref);
    return ref;
}

// Builds a prefab once and keeps it as the template that instantiate copies. prefabsBuilding_
// holds the names now under construction: if "door" builds "lock" and "lock" asks for "door", the
// name is found there and the build ends with an error instead of endless recursion.
GameObject& World::prefabAsset(std::string_view name) {
    auto it = prefabAssets_.find(name);
    if (it != prefabAssets_.end()) return *it->second;
    if (std::find(prefabsBuilding_.begin(), prefabsBuilding_.end(), name) != prefabsBuilding_.end())
        throw ContentError("Scene: [" + scenes_->prefabLabel(name) + "] holds an instance of itself");
    if (prefabsBuilding_.size() >= kMaxPrefabNesting)
        throw ContentError("Scene: [" + scenes_->prefabLabel(name) + "] prefabs nest deeper than " +
                           std::to_string(kMaxPrefabNesting) + " files");
    prefabsBuilding_.emplace_back(name);
    std::unique_ptr<GameObject> asset;
    try {
        asset = scenes_->buildPrefab(*this, name);
    } catch (...) {
        // Without this pop a failed name would stay listed, and a later try would be reported as
        // an instance of itself. Nothing is cached on failure, so each call builds anew.
        prefabsBuilding_.pop_back();
        throw;
    }
    prefabsBuilding_.pop_back();
    asset->asset_ = true;
    GameObject& ref = *asset;
    prefabAssets_.emplace(std::string(name), std::move(asset));
    return ref;
}

// A prefab that cannot be built is logged and gives null, so callers must test the result; other
// exceptions pass through.
GameObject* World::instantiatePrefab(std::string_view name, const glm::vec3& position, const glm::quat& rotation) {
    try {
        return &instantiate(prefabAsset(name), position, rotation);
    } catch (const ContentError& e) {
        log_.error(e.what());
        return nullptr;
    }
}

// Keeps one entry per target, and the earliest time wins: a 5 s delay followed at once by a 2 s
// one destroys after 2 s, and a further 10 s call changes nothing. slot selects the object or
// component field.
template <class T>
void World::queueDestroy(T& target, Ref<T> PendingDestroy::*slot, double delaySeconds) {
    const double due = time_.time + std::max(0.0, delaySeconds);
    if (delaySeconds <= 0.0) target.pendingDestroy_ = true;
    for (auto& e : destroyQueue_) {
        if ((e.*slot).get() == &target) {
            e.due = std::min(e.due, due);
            return;
        }
    }
    PendingDestroy entry{{}, {}, due};
    entry.*slot = Ref<T>(target);
    destroyQueue_.push_back(std::move(entry));
}

void World::destroy(GameObject& object, double delaySeconds) {
    queueDestroy(object, &PendingDestroy::object, delaySeconds);
}

void World::destroy(Component& component, double delaySeconds) {
    queueDestroy(component, &PendingDestroy::component, delaySeconds);
}

void World::keepAcrossLoads(GameObject& object) {
    if (object.parent()) {
        log_.warning("Scene: [" + object.path() + "] only a root object can be kept across loads");
        return;
    }
    object.keepAcrossLoads_ = true;
}

// A plain name gives the first match in visitActive order. A path splits at the first slash:
// "UI/Menu/Play" asks each active root named UI for Menu/Play, so a miss in one goes on to the
// next.
GameObject* World::find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        visitActive([&](GameObject& o) {
            if (o.name() != nameOrPath) return false;
            found = &o;
            return true;
        });
        return found;
    }
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    for (const auto& root : roots_) {
        if (root->name() != first || !root->activeInHierarchy() || root->destroyPending()) continue;
        GameObject* leaf = root->findChild(rest);
        if (leaf && leaf->activeInHierarchy()) return leaf;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.tag() != tag) return false;
        found = &o;
        return true;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    visitActive([&](GameObject& o) {
        if (o.tag() == tag) found.push_back(&o);
        return false;
    });
    return found;
}

void World::loadScene(std::string_view name) {
    if (std::find(sceneList_.begin(), sceneList_.end(), name) == sceneList_.end()) {
        log_.error("Scene: unknown scene '" + std::string(name) + "'; staying in '" + activeScene_ + "'");
        return;
    }
    // The switch waits for the next applySceneLoad, so the caller's scene lives on until then. A
    // second request before that replaces the first; a refused one leaves it standing.
    pendingScene_ = std::string(name);
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= sceneList_.size()) {
        log_.error("Scene: no scene at build index " + std::to_string(buildIndex) + "; staying in '" +
                   activeScene_ + "'");
        return;
    }
    pendingScene_ = sceneList_[static_cast<std::size_t>(buildIndex)];
}

int World::activeSceneIndex() const {
    auto it = std::find(sceneList_.begin(), sceneList_.end(), activeScene_);
    return it == sceneList_.end() ? -1 : static_cast<int>(it - sceneList_.begin());
}

void World::applySceneLoad() {
    if (!pendingScene_) return;
    const std::string name = std::move(*pendingScene_);
    // Cleared before the build: a failed load is not retried each frame, and a load asked for by a
    // hook below stays pending for the next frame.
    pendingScene_.reset();
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        // Built while the old scene is still whole, so a ContentError leaves that scene running.
        built = scenes_->buildScene(*this, name);
    } catch (const ContentError& e) {
        log_.error(std::string(e.what()) + "; staying in '" + activeScene_ + "'");
        return;
    }
    forEachSystem([&](WorldSystem& s) { s.sceneUnloading(); });
    std::vector<GameObject*> leaving;
    for (const auto& root : roots_)
        if (!root->keepAcrossLoads_) leaving.push_back(root.get());
    destroyRootsNow(leaving);
    activeScene_ = name;
    // All objects are in place before the first awake.
    std::vector<GameObject*> arriving;
    for (auto& root : built) {
        arriving.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    // Two passes, so that the active state is settled in the whole scene before any component
    // wakes and looks up others.
    for (GameObject* o : arriving) o->settleActive();
    for (GameObject* o : arriving) o->wakeComponents();
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began);
    log_.info("Scene: [" + name + "] loaded in " + std::to_string(static_cast<long>(std::lround(took.count()))) +
              " ms");
    // The scene left behind and the files read for this one are freed by
    // now, in pages the next scene's allocations would not all reuse.
    ::malloc_trim(0);
}

// destroyed_ is set first, so a hook that leads back here does nothing. onDisable runs only for a
// live component and onDestroy only for one that was awoken; the routines stop between the two.
void World::tearDown(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    c.stopAllRoutines();
    if (c.awoken_) c.onDestroy();
    // pendingStart_ holds plain pointers, so an entry left behind would dangle once the component
    // is freed.
    if (c.queuedForStart_) std::erase(pendingStart_, &c);
}

void World::tearDown(GameObject& o) {
    o.pendingDestroy_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) tearDown(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) tearDown(*o.children_[i]);
    o.activeInHierarchy_ = false;
}

std::unique_ptr<GameObject> World::detach(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    // From the back: the world goes last object first, and so does a copy
    // made and dropped at once.
    const auto found =
        std::find_if(siblings.rbegin(), siblings.rend(), [&](const auto& p) { return p.get() == &object; });
    // base() of a reverse iterator points one past its element, so next() brings it onto the same
    // one: index 2 of 5 is rbegin + 2, and (rbegin + 3).base() is begin + 2. The object must be
    // among its siblings.
    const auto it = std::next(found).base();
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    markOrderDirty();
    return owned;
}

// Hooks run while the object still hangs in the tree; owned then frees it, children included, at
// the end of the scope.
void World::destroyNow(GameObject& object) {
    tearDown(object);
    std::unique_ptr<GameObject> owned = detach(object);
}

// leaving must list roots in the order of roots_, because a single cursor is compared with each
// root in turn. From roots A, K, B with A and B leaving, K moves to slot 0 and gone holds A, B.
// All are torn down before the first is freed.
void World::destroyRootsNow(const std::vector<GameObject*>& leaving) {
    for (GameObject* o : leaving) tearDown(*o);
    // One pass keeps the rest in order; one erase per object would move the
    // remaining roots each time, quadratic in a scene's objects.
    std::size_t next = 0;
    std::size_t kept = 0;
    std::vector<std::unique_ptr<GameObject>> gone;
    gone.reserve(leaving.size());
    for (auto& root : roots_) {
        if (next < leaving.size() && root.get() == leaving[next]) {
            ++next;
            gone.push_back(std::move(root));
        } else {
            roots_[kept++] = std::move(root);
        }
    }
    roots_.resize(kept);
    markOrderDirty();
    // Freed in the order they were torn down.
    for (auto& o : gone) o.reset();
}

// The erase frees the component, so its owner is looked up before it. The hook lists still hold
// the plain pointer, and marking the order dirty has them rebuilt before the next walk.
void World::destroyNow(Component& component) {
    tearDown(component);
    auto& list = component.object_->components_;
    std::erase_if(list, [&](const auto& p) { return p.get() == &component; });
    markOrderDirty();
}

}  // namespace engine
