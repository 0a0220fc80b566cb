#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

// The bots' hand on what covers the game: when a full-screen ad or the
// promotion's panel is up, it waits for the close button and presses it, as
// a player does; a rewarded video it watches to its end for the coins, a
// plain one it skips once it may. Windowed ads wait for a press, so without
// this a bot's game would stand still under the first one.
class AdCloser final : public engine::WorldSystem {
public:
    // Real seconds between a button showing and the press.
    static constexpr double kReactionSeconds = 0.3;

    explicit AdCloser(engine::World& world) : world_(world) {}

    void input() override;
    int closed() const { return closed_; }

private:
    engine::Button* adButton() const;
    engine::Button* promotionClose() const;

    engine::World& world_;
    engine::Ref<engine::Button> seen_;
    double seenAt_ = 0.0;
    int closed_ = 0;
};

}  // namespace game
