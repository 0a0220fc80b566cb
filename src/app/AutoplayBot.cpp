#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/BotGeometry.h"
#include "app/MissionReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hero/Power_Handler.h"
#include "kits/ai/AICharacter.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "kits/navigation/NavigationSystem.h"
#include "shared/SavedProgress.h"
#include "level/vGameController.h"
#include "menus/Story.h"
#include "mission/dec_health.h"
#include "mission/key_check.h"
#include "mission/map_get.h"
#include "mission/police_active.h"

namespace game {

namespace {
// Keys stand in for a missing gamepad axis beyond this stick value.
constexpr float kKeyThreshold = 0.3f;

bool alive(const kits::AICharacter& enemy) { return !enemy.isDead && enemy.currentHealth > 0.0f; }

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
AutoplayBot::AutoplayBot(engine::World& world)
    : world_(world),
      input_(engine::ensureInput(world)),
      horizontal_{"a", "d", "left", "right", "left x"},
      vertical_{"s", "w", "down", "up", "left y"},
      attack_{engine::InputDevice::Keyboard, "e"} {}

void AutoplayBot::input() {
    goal_ = Goal::None;
    target_.reset();
    if (!bindMission() || missionOver() || !bindHero()) {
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
    if (!hero || !hero->gameObject().activeInHierarchy()) hero = world_.findObjectOfType<kits::ThirdPersonController>();
    if (!hero || hero->isDead()) return false;
    if (hero_ != hero) {
        releaseAll();
        hero_ = hero;
        heroInput_ = hero->getComponent<kits::ThirdPersonInput>();
        if (!heroInput_) return false;
        horizontal_ = heroInput_->horizontalInput;
        vertical_ = heroInput_->verticalInput;
        attack_ = pressOf(heroInput_->weakAttackInput);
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
    for (const menus::Story* story : world_.findObjectsOfType<menus::Story>()) {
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
    if (engine::GameObject* key = pendingKey()) {
        walkTo(Goal::Key, *key);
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
    approach(target.transform().position(), 1.0f);
}

engine::GameObject* AutoplayBot::pendingKey() const {
    if (!level::vGameController::missionNeedsKey(mission_) || level::vGameController::key) return nullptr;
    auto* key = world_.findObjectOfType<mission::key_check>();
    return key ? &key->gameObject() : nullptr;
}

kits::AICharacter* AutoplayBot::nearestEnemy() const {
    const glm::vec3 from = hero_->transform().position();
    kits::AICharacter* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (kits::AICharacter* enemy : world_.findObjectsOfType<kits::AICharacter>()) {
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
    for (const mission::map_get* map : world_.findObjectsOfType<mission::map_get>()) {
        if (map->New_Enemies && !map->New_Enemies->activeSelf()) candidates.push_back(&map->gameObject());
    }
    for (const mission::police_active* zone : world_.findObjectsOfType<mission::police_active>()) {
        const auto* box = zone->getComponent<engine::BoxCollider>();
        const bool armed = box && box->enabled();
        if (armed && zone->Police_Man_Enemies && !zone->Police_Man_Enemies->activeSelf())
            candidates.push_back(&zone->gameObject());
    }
    const glm::vec3 from = hero_->transform().position();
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
    const glm::vec3 at = enemy.transform().position();
    if (!inReach(enemy)) {
        setAttack(false);
        approach(at, 1.0f);
        return;
    }
    setStick(stickToward(at - hero_->transform().position(), view()) * kCloseStick);
    const bool strike = facing(at);
    setAttack(strike);
    if (strike) usePower();
}

void AutoplayBot::approach(const glm::vec3& destination, float strength) {
    const glm::vec3 from = hero_->transform().position();
    const glm::vec3 waypoint = nextWaypoint(from, destination);
    setStick(stickToward(waypoint - from, view()) * strength);
}

// The camera the hero's input moves relative to; none means world forward.
const engine::Transform* AutoplayBot::view() const {
    return heroInput_->cameraObject ? &heroInput_->cameraObject->transform() : nullptr;
}

// The next corner of the navigation path, or straight at the goal without a mesh.
glm::vec3 AutoplayBot::nextWaypoint(const glm::vec3& from, const glm::vec3& to) {
    auto* navigation = world_.system<navigation::NavigationSystem>();
    const navigation::NavMesh* mesh = navigation ? navigation->navMesh() : nullptr;
    if (!mesh || !mesh->findPath(from, to, corners_)) return to;
    for (const glm::vec3& corner : corners_) {
        if (flatDistance(from, corner) > kCornerReached) return corner;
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
    auto* powers = world_.findObjectOfType<hero::Power_Handler>();
    if (!powers) return;
    for (const auto* button : {&powers->Power_btn_1, &powers->Power_btn_2, &powers->tornado_btn}) {
        if (engine::Button* b = pressable(button->get())) {
            click(*b);
            return;
        }
    }
}

void AutoplayBot::click(engine::Button& button) {
    world_.queueUiEvent([ref = engine::Ref<engine::Button>(&button)] {
        if (ref) ref->click();
    });
}

void AutoplayBot::setStick(const glm::vec2& stick) {
    setAxis(horizontal_, stick.x);
    setAxis(vertical_, stick.y);
}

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
    if (down != attackDown_ && !attack_.name.empty()) input_.setButton(attack_.device, attack_.name, down);
    attackDown_ = down;
}

void AutoplayBot::releaseAll() {
    setStick(glm::vec2(0.0f));
    setAttack(false);
}

MissionReporter& startAutoplay(engine::World& world, std::ostream& out) {
    world.addSystem<AutoplayBot>(world);
    return world.addSystem<MissionReporter>(world, out);
}

}  // namespace game
