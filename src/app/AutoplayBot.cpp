#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/BotGeometry.h"
#include "app/MissionReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hero/FlyingController.h"
#include "hero/FlyingInput.h"
#include "hero/Power_Handler.h"
#include "hero/transform_control.h"
#include "kits/ai/AICharacter.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "kits/navigation/NavigationSystem.h"
#include "kits/vehicle/VehicleController.h"
#include "shared/SavedProgress.h"
#include "level/vGameController.h"
#include "menus/Story.h"
#include "mission/DroneFlight.h"
#include "mission/Increase_Health.h"
#include "mission/ParentSearch.h"
#include "mission/dec_health.h"
#include "mission/key_check.h"
#include "mission/map_get.h"
#include "mission/police_active.h"

namespace game {

namespace {
// Keys stand in for a missing gamepad axis beyond this stick value.
constexpr float kKeyThreshold = 0.3f;

bool alive(const kits::AICharacter& enemy) { return !enemy.isDead && enemy.currentHealth > 0.0f; }

// Police cars: they chase the hero's car as well as the hero.
bool chasesCars(const kits::AICharacter& enemy) { return !enemy.alternateTargetTag.empty(); }

// What a player could press: shown, enabled, interactable and, with an
// Image, drawn (a hidden image cannot be hit).
engine::Button* pressable(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return nullptr;
    auto* button = object->getComponent<engine::Button>();
    if (!button || !button->interactable || !button->isActiveAndEnabled()) return nullptr;
    const auto* image = object->getComponent<engine::Image>();
    return image && !image->enabled() ? nullptr : button;
}

// The keyboard key of an action, else its pad button, else its screen button.
AutoplayBot::Press pressOf(const engine::InputBinding& binding) {
    if (!binding.key.empty()) return {engine::InputDevice::Keyboard, binding.key};
    if (!binding.joystickButton.empty()) return {engine::InputDevice::Gamepad, binding.joystickButton};
    return {engine::InputDevice::Screen, binding.screenButton};
}

bool calls(const engine::Button& button, std::string_view method) {
    return std::any_of(button.onClick.bindings().begin(), button.onClick.bindings().end(),
                       [&](const auto& b) { return b.method && b.method->name == method; });
}
}  // namespace

// The kit's default bindings until a hero tells its own.
AutoplayBot::AutoplayBot(engine::World& world, Pace pace, std::uint64_t seed)
    : world_(world),
      input_(engine::ensureInput(world)),
      pace_(world, pace, seed,
            [this](const glm::vec2& stick) {
                setAxis(horizontal_, stick.x);
                setAxis(vertical_, stick.y);
            }),
      horizontal_{"a", "d", "left", "right", "left x"},
      vertical_{"s", "w", "down", "up", "left y"},
      attack_{engine::InputDevice::Keyboard, "e"},
      jump_{engine::InputDevice::Keyboard, "space"},
      fly_{engine::InputDevice::Keyboard, "x"},
      flyUp_{engine::InputDevice::Keyboard, "space"},
      flyDown_{engine::InputDevice::Keyboard, "left shift"} {}

void AutoplayBot::input() {
    decide();
    pace_.apply();
}

void AutoplayBot::decide() {
    goal_ = Goal::None;
    target_.reset();
    if (!bindMission() || missionOver()) {
        releaseAll();
        return;
    }
    using Form = hero::transform_control::Form;
    if (hero::transform_control* change = carChange(); change && change->form() != Form::OnFoot) {
        releaseAll();
        engine::GameObject* car = drivenCar();
        if (!car || pressContinue() || readStory()) {
            goal_ = car ? Goal::Briefing : Goal::Drive;
            setPedals(0.0f, 0.0f, 0.0f);
            return;
        }
        drive(*change, *car);
        return;
    }
    if (pedalsSet_) setPedals(0.0f, 0.0f, 0.0f);
    pedalsSet_ = false;
    if (!bindHero()) {
        releaseAll();
        return;
    }
    if (pressContinue() || readStory()) {
        goal_ = Goal::Briefing;
        releaseAll();
        return;
    }
    chooseGoal();
}

void AutoplayBot::sceneUnloading() {
    releaseAll();
    if (pedalsSet_) setPedals(0.0f, 0.0f, 0.0f);
    pedalsSet_ = false;
    pace_.letGo();
    storyShownAt_ = -1.0;
    controller_.reset();
    hero_.reset();
    heroInput_.reset();
}

bool AutoplayBot::bindMission() {
    if (controller_) return true;
    controller_ = world_.findObjectOfType<level::vGameController>();
    // Read once: the store may be a file.
    if (controller_) mission_ = shared::SavedProgress(world_.prefs()).currentLevel(shared::CurrentLevelReader::Mission);
    return static_cast<bool>(controller_);
}

bool AutoplayBot::missionOver() const { return level::vGameController::Mission || controller_->failed; }

bool AutoplayBot::bindHero() {
    kits::ThirdPersonController* hero = controller_->currentController.get();
    if (!hero || !hero->gameObject().activeInHierarchy()) hero = heroes_.first(world_);
    if (!hero || hero->isDead()) return false;
    if (hero_ != hero) {
        releaseAll();
        hero_ = hero;
        heroInput_ = hero->getComponent<kits::ThirdPersonInput>();
        if (!heroInput_) return false;
        horizontal_ = heroInput_->horizontalInput;
        vertical_ = heroInput_->verticalInput;
        attack_ = pressOf(heroInput_->weakAttackInput);
        jump_ = pressOf(heroInput_->jumpButton);
        if (const auto* wings = hero->getComponent<hero::FlyingInput>()) {
            fly_ = pressOf(wings->flyInput);
            flyUp_ = pressOf(wings->flyUpInput);
            flyDown_ = pressOf(wings->flyDownInput);
        }
        progressAt_ = hero->transform().position();
        progressSince_ = world_.time().time;
    }
    return static_cast<bool>(heroInput_);
}

// The briefing waits for its Continue button; true while it is up.
bool AutoplayBot::pressContinue() {
    const auto& panel = controller_->Instruction_Pannel;
    if (!panel || !panel->activeInHierarchy()) return false;
    engine::Button* chosen = nullptr;
    for (engine::Button* button : panel->getComponentsInChildren<engine::Button>()) {
        if (!pressable(&button->gameObject())) continue;
        if (calls(*button, "Continue")) {
            chosen = button;
            break;
        }
        if (!chosen) chosen = button;
    }
    if (chosen) click(*chosen);
    return true;
}

// A story panel is read for a while, then continued; true while it is up.
bool AutoplayBot::readStory() {
    for (const menus::Story* story : stories_.all(world_)) {
        const auto& panel = story->story_canvas;
        if (!panel || !panel->activeInHierarchy()) continue;
        if (storyShownAt_ < 0.0) storyShownAt_ = world_.time().time;
        if (world_.time().time - storyShownAt_ < kStoryReadSeconds) return true;
        for (engine::Button* button : panel->getComponentsInChildren<engine::Button>()) {
            if (pressable(&button->gameObject()) && calls(*button, "story_continue")) click(*button);
        }
        return true;
    }
    storyShownAt_ = -1.0;
    return false;
}

void AutoplayBot::chooseGoal() {
    kits::AICharacter* enemy = nearestEnemy();
    // An enemy already in reach is fought first: walking away costs health.
    if (enemy && inReach(*enemy)) {
        fight(*enemy);
        return;
    }
    if (lowOnHealth()) {
        if (engine::GameObject* health = nearestHealth()) {
            walkTo(Goal::Health, *health);
            return;
        }
    }
    if (engine::GameObject* key = pendingKey()) {
        fetchKey(*key);
        return;
    }
    if (enemy) {
        fight(*enemy);
        return;
    }
    // Every enemy in sight is down: more wait behind a pickup or a zone.
    if (engine::GameObject* release = nearestRelease()) {
        walkTo(Goal::Release, *release);
        return;
    }
    releaseAll();
}

void AutoplayBot::walkTo(Goal goal, engine::GameObject& target) {
    goal_ = goal;
    target_ = &target;
    setAttack(false);
    if (boardFor(target.transform().position(), nullptr)) return;
    approach(target.transform().position(), 1.0f);
}

engine::GameObject* AutoplayBot::pendingKey() const {
    if (!level::vGameController::missionNeedsKey(mission_) || level::vGameController::key) return nullptr;
    auto* key = keys_.first(world_);
    return key ? &key->gameObject() : nullptr;
}

kits::AICharacter* AutoplayBot::nearestEnemy() const {
    const glm::vec3 from = here();
    kits::AICharacter* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (kits::AICharacter* enemy : enemies_.all(world_)) {
        if (!alive(*enemy)) continue;
        const float d = flatDistance(from, enemy->transform().position());
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    return nearest;
}

// The map pickups and police zones that still hold enemies back.
engine::GameObject* AutoplayBot::nearestRelease() const {
    std::vector<engine::GameObject*> candidates;
    for (const mission::map_get* map : maps_.all(world_)) {
        if (map->New_Enemies && !map->New_Enemies->activeSelf()) candidates.push_back(&map->gameObject());
    }
    for (const mission::police_active* zone : policeZones_.all(world_)) {
        const auto* box = zone->getComponent<engine::BoxCollider>();
        const bool armed = box && box->enabled();
        if (armed && zone->Police_Man_Enemies && !zone->Police_Man_Enemies->activeSelf())
            candidates.push_back(&zone->gameObject());
    }
    const glm::vec3 from = here();
    const auto nearer = [&](const engine::GameObject* a, const engine::GameObject* b) {
        return flatDistance(from, a->transform().position()) < flatDistance(from, b->transform().position());
    };
    const auto best = std::min_element(candidates.begin(), candidates.end(), nearer);
    return best == candidates.end() ? nullptr : *best;
}

bool AutoplayBot::inReach(const kits::AICharacter& enemy) const {
    return flatDistance(hero_->transform().position(), enemy.transform().position()) <= reachTo(enemy);
}

void AutoplayBot::fight(kits::AICharacter& enemy) {
    goal_ = Goal::Enemy;
    target_ = &enemy.gameObject();
    if (const auto* drone = enemy.getComponent<mission::DroneFlight>(); drone && drone->body) {
        fightDrone(*drone->body);
        return;
    }
    const glm::vec3 at = enemy.transform().position();
    if (!inReach(enemy)) {
        setAttack(false);
        if (boardFor(at, &enemy)) return;
        approach(at, 1.0f);
        return;
    }
    land();
    progressSince_ = world_.time().time;
    setStick(stickToward(at - hero_->transform().position(), view()) * kCloseStick);
    const bool strike = facing(at);
    setAttack(strike);
    if (strike) usePower();
}

void AutoplayBot::approach(const glm::vec3& destination, float strength) {
    const glm::vec3 from = hero_->transform().position();
    const glm::vec3 waypoint = nextWaypoint(from, destination);
    const double now = world_.time().time;
    if (flatDistance(from, progressAt_) > kStuckProgress) {
        progressAt_ = from;
        progressSince_ = now;
    } else if (now - progressSince_ > kStuckSeconds) {
        hopUntil_ = now + kHopSeconds;
        progressSince_ = now;
    }
    if (now < hopUntil_) {
        flyTo(waypoint, std::max(from.y, kHopAltitude), strength);
        return;
    }
    // Flying high (from a roof, after a drone): glide down toward the goal.
    if (const auto* wings = flyer(); wings && wings->isFlying && from.y - destination.y > kHighUp) {
        flyTo(destination, destination.y, strength);
        return;
    }
    land();
    setStick(stickToward(waypoint - from, view()) * strength);
}

hero::FlyingController* AutoplayBot::flyer() const { return dynamic_cast<hero::FlyingController*>(hero_.get()); }

// Up from the ground with a jump and the fly button, then level at
// `altitude` (the hero's feet), the stick toward `point`.
void AutoplayBot::flyTo(const glm::vec3& point, float altitude, float strength) {
    hero::FlyingController* wings = flyer();
    const glm::vec3 at = hero_->transform().position();
    const glm::vec2 stick = stickToward(flat(point - at), view()) * strength;
    if (!wings) {
        setStick(stick);
        return;
    }
    altitude = std::min(altitude, kCeiling);
    if (!wings->isFlying) {
        hold(flyUp_, climbHeld_, false);
        hold(flyDown_, diveHeld_, false);
        tap(jump_, jumpHeld_, hero_->isGrounded);
        tap(fly_, flyHeld_, !hero_->isGrounded);
        setStick(stick * 0.3f);
        return;
    }
    tap(fly_, flyHeld_, false);
    tap(jump_, jumpHeld_, false);
    hold(flyUp_, climbHeld_, at.y < altitude - kAltitudeSlack);
    hold(flyDown_, diveHeld_, at.y > altitude + kAltitudeSlack);
    // Climb before crossing what stands in the way.
    setStick(at.y < altitude - 4.0f * kAltitudeSlack ? stick * 0.25f : stick);
}

// Back to the ground: the fly button again ends the flight.
void AutoplayBot::land() {
    tap(jump_, jumpHeld_, false);
    hold(flyUp_, climbHeld_, false);
    hold(flyDown_, diveHeld_, false);
    const hero::FlyingController* wings = flyer();
    tap(fly_, flyHeld_, wings && wings->isFlying && world_.time().time >= hopUntil_);
}

// A drone hovers out of reach: fly up to it. In the air it meets the hero
// face to face, a little above its feet; the hero keeps it in front, at the
// height its fists reach, and strikes.
void AutoplayBot::fightDrone(const engine::GameObject& body) {
    const glm::vec3 at = hero_->transform().position();
    const glm::vec3 drone = body.transform().position();
    const float apart = flatDistance(at, drone);
    // The hitboxes as the flying pose holds them, and the drone's hit zone.
    const float strike = heroReach() + kDroneZone;
    // Close by, a gentle push keeps the hero turned to it.
    flyTo(drone, std::max(drone.y - kDroneAbove, 6.0f), apart < strike ? kCloseStick : 1.0f);
    const hero::FlyingController* wings = flyer();
    const bool level = std::abs(at.y + kDroneAbove - drone.y) < 3.0f * kAltitudeSlack;
    setAttack(wings && wings->isFlying && level && apart < strike && facing(drone));
    progressSince_ = world_.time().time;
}

// A key on the ground is walked to; one on a roof is flown to, high over
// the roofs between, then dropped onto.
void AutoplayBot::fetchKey(engine::GameObject& key) {
    goal_ = Goal::Key;
    target_ = &key;
    setAttack(false);
    const glm::vec3 at = key.transform().position();
    if (at.y < 3.0f) {
        if (!boardFor(at, nullptr)) approach(at, 1.0f);
        return;
    }
    const glm::vec3 from = hero_->transform().position();
    const float apart = flatDistance(from, at);
    const float cruise = std::min(kCeiling, at.y + 8.0f);
    flyTo(at, apart > 12.0f ? cruise : at.y + 3.0f, apart > 12.0f ? 1.0f : 0.4f);
}

hero::transform_control* AutoplayBot::carChange() const { return carChanges_.first(world_); }

engine::GameObject* AutoplayBot::drivenCar() const {
    const hero::transform_control* change = carChange();
    if (!change || change->form() != hero::transform_control::Form::Driving) return nullptr;
    return change->car && change->car->activeInHierarchy() ? change->car.get() : nullptr;
}

glm::vec3 AutoplayBot::here() const {
    if (const engine::GameObject* car = drivenCar()) return car->transform().position();
    return hero_->transform().position();
}

// On foot, for a police car or a long way over the ground: the car button,
// where a player could press it. True once pressed.
bool AutoplayBot::boardFor(const glm::vec3& goal, const kits::AICharacter* enemy) {
    const hero::transform_control* change = carChange();
    engine::Button* button = change ? pressable(change->car_button.get()) : nullptr;
    const double t = world_.time().time;
    if (!button || !hero_->isGrounded || t < hopUntil_ || t < noCarUntil_) return false;
    if (const hero::FlyingController* wings = flyer(); wings && wings->isFlying) return false;
    const glm::vec3 from = hero_->transform().position();
    if (std::abs(goal.y - from.y) > kHighUp) return false;
    if (hero_->currentHealth < hero_->maxHealth * kBoardHealth) return false;
    const kits::AICharacter* nearest = nearestEnemy();
    if (nearest && flatDistance(from, nearest->transform().position()) < kBoardClearance) return false;
    const bool police = enemy && chasesCars(*enemy);
    const float apart = flatDistance(from, goal);
    if (apart < (police ? kWalkDistance : kDriveDistance) || !openRoad(hero_->gameObject(), goal)) return false;
    releaseAll();
    click(*button);
    goal_ = Goal::Drive;
    carSlowSince_ = backOffUntil_ = -1.0;
    return true;
}

// In the car: rams police cars, drives to what lies far off and turns back
// into the hero near anything else, or for what only the hero can do (a
// drone in the air, a key on a roof).
void AutoplayBot::drive(hero::transform_control& change, engine::GameObject& car) {
    goal_ = Goal::Drive;
    const glm::vec3 from = car.transform().position();
    engine::GameObject* goal = nullptr;
    bool ram = false;
    kits::AICharacter* enemy = nearestEnemy();
    if (lowOnHealth()) goal = nearestHealth();
    if (!goal) goal = pendingKey();
    if (!goal && enemy) {
        goal = &enemy->gameObject();
        ram = chasesCars(*enemy);
        if (enemy->getComponent<mission::DroneFlight>()) goal = nullptr;
    }
    if (!goal && !enemy) goal = nearestRelease();
    const bool onFoot = !goal || (!ram && flatDistance(from, goal->transform().position()) < kWalkDistance) ||
                        std::abs(goal->transform().position().y - from.y) > kHighUp || !carGainsOn(*goal, from);
    if (onFoot) {
        carGoal_.reset();
        setPedals(0.0f, 1.0f, 0.0f);
        if (engine::Button* button = pressable(change.hero_button.get())) click(*button);
        return;
    }
    target_ = goal;
    steerCar(car, goal->transform().position());
}

bool AutoplayBot::openRoad(const engine::GameObject& self, const glm::vec3& to) const {
    const glm::vec3 from = self.transform().position();
    auto* physics = world_.system<engine::PhysicsWorld>();
    const glm::vec3 way = flat(to - from);
    const float apart = glm::length(way);
    if (!physics || apart < 1e-3f) return true;
    const glm::vec3 origin = from + glm::vec3(0.0f, kCarBodyHeight, 0.0f);
    const auto hit = physics->sphereCast(origin, kCarHalfWidth, way / apart, apart, engine::PhysicsWorld::kAllLayers,
                                         &self);
    // Enemies on the way are rammed.
    return !hit || mission::findInParents<kits::AICharacter>(hit->collider->gameObject());
}

bool AutoplayBot::carGainsOn(engine::GameObject& goal, const glm::vec3& from) {
    const double t = world_.time().time;
    const float apart = flatDistance(from, goal.transform().position());
    if (carGoal_.get() != &goal || apart < carBest_ - kCarProgress) {
        carGoal_ = &goal;
        carBest_ = apart;
        carBestAt_ = t;
        return true;
    }
    if (t - carBestAt_ < kCarGiveUpSeconds) return true;
    noCarUntil_ = t + kCarRestSeconds;
    return false;
}

// Full throttle along the path; a car held up (by a wall, or by the enemy
// just rammed) backs off, swinging its nose toward the goal, and goes again.
void AutoplayBot::steerCar(engine::GameObject& car, const glm::vec3& goal) {
    const glm::vec3 from = car.transform().position();
    // The walkers' path hugs every corner; the car takes the beeline where it is open.
    const glm::vec3 waypoint = openRoad(car, goal) ? goal : nextWaypoint(from, goal, kCarCornerReached);
    const float steer = steerToward(car.transform().forward(), waypoint - from, kFullLockDegrees);
    const double t = world_.time().time;
    // A goal behind is turned to backing up, on the other lock.
    const float off = 180.0f * steerToward(car.transform().forward(), waypoint - from, 180.0f);
    if (t < backOffUntil_ || std::abs(off) > kTurnBackDegrees) {
        setPedals(0.0f, 1.0f, -steer);
        return;
    }
    const auto* vehicle = car.getComponent<kits::VehicleController>();
    // Pushed back counts as held up too.
    if (vehicle && vehicle->speed() < kCarStuckSpeed) {
        if (carSlowSince_ < 0.0) carSlowSince_ = t;
        if (t - carSlowSince_ > kCarStuckSeconds) {
            backOffUntil_ = t + kBackOffSeconds;
            carSlowSince_ = -1.0;
        }
    } else {
        carSlowSince_ = -1.0;
    }
    setPedals(1.0f, 0.0f, steer);
}

// The pad's triggers and stick, as a player drives with a gamepad.
void AutoplayBot::setPedals(float throttle, float brake, float steer) {
    pace_.axis("right trigger", throttle);
    pace_.axis("left trigger", brake);
    pace_.axis("left x", steer);
    pedalsSet_ = true;
}

void AutoplayBot::tap(const Press& press, bool& down, bool want) {
    const bool next = want && !down;
    if (next != down) pace_.button(press.device, press.name, next, BotPace::Use::Tap);
    down = next;
}

void AutoplayBot::hold(const Press& press, bool& down, bool want) {
    if (want != down) pace_.button(press.device, press.name, want, BotPace::Use::Hold);
    down = want;
}

bool AutoplayBot::lowOnHealth() const { return hero_ && hero_->currentHealth < hero_->maxHealth * kLowHealth; }

engine::GameObject* AutoplayBot::nearestHealth() const {
    const glm::vec3 from = here();
    engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (mission::Increase_Health* pickup : healthPickups_.all(world_)) {
        const float d = flatDistance(from, pickup->transform().position());
        if (d < best) {
            best = d;
            nearest = &pickup->gameObject();
        }
    }
    return nearest;
}

// The camera the hero's input moves relative to; none means world forward.
const engine::Transform* AutoplayBot::view() const {
    return heroInput_->cameraObject ? &heroInput_->cameraObject->transform() : nullptr;
}

// The next corner of the navigation path, or straight at the goal without a mesh.
glm::vec3 AutoplayBot::nextWaypoint(const glm::vec3& from, const glm::vec3& to, float cornerReached) {
    // Up on a roof or a wall the mesh ends at its edge: walk off it.
    if (std::abs(from.y - to.y) > kHighUp) return to;
    auto* navigation = world_.system<navigation::NavigationSystem>();
    const navigation::NavMesh* mesh = navigation ? navigation->navMesh() : nullptr;
    if (!mesh || !mesh->findPath(from, to, corners_)) return to;
    for (const glm::vec3& corner : corners_) {
        if (flatDistance(from, corner) > cornerReached) return corner;
    }
    return to;
}

// The hero's fists and feet: the kit's hitboxes, on or off.
float AutoplayBot::heroReach() const {
    const glm::vec3 at = hero_->transform().position();
    float reach = 0.0f;
    for (const engine::Collider* c : hero_->gameObject().getComponentsInChildren<engine::Collider>(true)) {
        if (c->gameObject().compareTag(kits::ThirdPersonController::kHitboxTag))
            reach = std::max(reach, flatReach(*c, at));
    }
    return reach;
}

// Hero reach plus the enemy's damage zones.
float AutoplayBot::reachTo(const kits::AICharacter& enemy) const {
    const glm::vec3 at = enemy.transform().position();
    float zone = 0.0f;
    for (const mission::dec_health* damage : enemy.gameObject().getComponentsInChildren<mission::dec_health>()) {
        for (const engine::Collider* c : damage->gameObject().getComponents<engine::Collider>()) {
            if (c->isTrigger && c->enabled()) zone = std::max(zone, flatReach(*c, at));
        }
    }
    return (heroReach() + zone) * kReachShare;
}

bool AutoplayBot::facing(const glm::vec3& point) const {
    const glm::vec3 forward = flat(hero_->transform().forward());
    const glm::vec3 toward = flat(point - hero_->transform().position());
    if (glm::length(toward) < 1e-3f || glm::length(forward) < 1e-3f) return true;
    return glm::dot(glm::normalize(forward), glm::normalize(toward)) >= std::cos(glm::radians(kStrikeAngle));
}

void AutoplayBot::usePower() {
    auto* powers = powers_.first(world_);
    if (!powers) return;
    for (const auto* button : {&powers->Power_btn_1, &powers->Power_btn_2, &powers->tornado_btn}) {
        if (engine::Button* b = pressable(button->get())) {
            click(*b);
            return;
        }
    }
}

void AutoplayBot::click(engine::Button& button) {
    pace_.click(button, [](engine::Button& b) { return pressable(&b.gameObject()) != nullptr; });
}

void AutoplayBot::setStick(const glm::vec2& stick) { pace_.stick(stick); }

void AutoplayBot::setAxis(const kits::AxisBinding& axis, float value) {
    if (!axis.gamepadAxis.empty()) {
        input_.setAxis(axis.gamepadAxis, value);
        return;
    }
    if (!axis.positiveKey.empty())
        input_.setButton(engine::InputDevice::Keyboard, axis.positiveKey, value > kKeyThreshold);
    if (!axis.negativeKey.empty())
        input_.setButton(engine::InputDevice::Keyboard, axis.negativeKey, value < -kKeyThreshold);
}

// A press needs a release in between: striking toggles the key every frame.
void AutoplayBot::setAttack(bool striking) {
    const bool down = striking && !attackDown_;
    if (down != attackDown_) pace_.button(attack_.device, attack_.name, down, BotPace::Use::Mash);
    attackDown_ = down;
}

void AutoplayBot::releaseAll() {
    setStick(glm::vec2(0.0f));
    setAttack(false);
    hold(jump_, jumpHeld_, false);
    hold(fly_, flyHeld_, false);
    hold(flyUp_, climbHeld_, false);
    hold(flyDown_, diveHeld_, false);
}

MissionReporter& startAutoplay(engine::World& world, std::ostream& out, Pace pace, std::uint64_t seed) {
    world.addSystem<AutoplayBot>(world, pace, seed);
    return world.addSystem<MissionReporter>(world, out);
}

}  // namespace game
