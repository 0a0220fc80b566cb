#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
class PrefStore;
class RectTransform;
}

namespace menus {

// The mission selection screen: one icon per mission, unlocked from the
// completion flags each time the screen opens. Its completion record is a
// class-level operation that the mission scene uses without a screen.
class LevelManager : public engine::Component {
public:
    static void bind(engine::Binder<LevelManager>& binder);

    std::int32_t TotalNumberOfLevels = 0;
    std::string SceneToNavigate;
    // Entry k is mission k + 1; its child at index 1 is the lock cover.
    std::vector<engine::Ref<engine::GameObject>> MadIcons;
    std::int32_t NextLevel = 0;
    // Entry k is shown once mission k + 1 is won.
    std::vector<engine::Ref<engine::GameObject>> WonMarks;
    // Played when a locked icon is tapped, as the icon shakes.
    engine::Ref<engine::AudioSource> LockedSound;

    static constexpr std::size_t kLockChild = 1;
    // A locked icon's answer: a sideways shake that dies away.
    static constexpr double kShakeSeconds = 0.35;
    static constexpr float kShakeDistance = 18.0f;  // canvas units
    static constexpr float kShakeTurns = 3.0f;

    // The unlock pass: every completed mission and the one after the highest.
    void LevelChecker();
    // Icon i: starts mission i when it is unlocked.
    void MadClick(int i);
    void Reset();
    void Back();
    void WatchVideo();

    bool locked(int mission) const;

    // Marks the current mission completed: "Level" + "CurrentLevel" (read
    // with 0 as its default) = 1. Nothing else changes.
    static void LevelCompleted(engine::PrefStore& store);

protected:
    void start() override;

private:
    engine::GameObject* icon(int mission) const;
    void unlock(int mission);
    void refuse(int mission);
    engine::Routine shake(engine::RectTransform* icon);
    void settleShake();
    void standStill();

    engine::RoutineRef shaking_;
    engine::Ref<engine::RectTransform> shaken_;
    glm::vec2 shakenFrom_{0.0f};
};

}  // namespace menus
