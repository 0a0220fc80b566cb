#pragma once

#include <cstdint>
#include <ostream>
#include <unordered_set>
#include <vector>

#include "engine/core/Trackable.h"
#include "engine/core/World.h"

namespace level {
class vGameController;
}
namespace mission {
class EnemyCharacter;
}

namespace game {

// Prints the events of the mission being played as they happen (defeats
// with their coins, the key, a story, victory, failure), each with the
// mission time left, and tells when and how the mission ended. Each mission
// scene opened is a new mission.
class MissionReporter final : public engine::WorldSystem {
public:
    enum class Outcome { Running, Victory, Failure };

    MissionReporter(engine::World& world, std::ostream& out);

    // After late update, so a frame's defeats, pickups and endings are all in.
    void render() override;
    void sceneUnloading() override;

    Outcome outcome() const { return outcome_; }
    // Failure at once; victory once its screen shows (the completion record
    // is written before it).
    bool finished() const;
    // Ends a run that the runner's --seconds cap stops while the mission is
    // still going: one line saying so (not the mission's own time-out).
    void reportStopped(double seconds);
    // 0 on victory, 1 otherwise.
    int exitCode() const { return outcome_ == Outcome::Victory ? 0 : 1; }

private:
    void announceMission();
    void watchEnemies();
    void watchKey();
    void watchStory();
    void watchEnding();
    void line(const std::string& text);

    engine::World& world_;
    std::ostream& out_;
    engine::Ref<level::vGameController> controller_;
    struct Living {
        engine::Ref<mission::EnemyCharacter> enemy;
        const mission::EnemyCharacter* at = nullptr;  // its address, while it is in living_
    };
    // In the order they appeared; the set holds the same enemies' addresses.
    std::vector<Living> living_;
    std::unordered_set<const mission::EnemyCharacter*> watched_;
    // Enemies are looked for again only when the hierarchy has changed.
    std::uint64_t enemiesSearchedAt_ = 0;
    bool enemiesSearched_ = false;
    Outcome outcome_ = Outcome::Running;
    int defeats_ = 0;
    int coins_ = 0;
    bool keyReported_ = false;
    bool storyReported_ = false;
};

}  // namespace game
