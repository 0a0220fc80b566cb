#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class MissionReporter;

// Plays the game's whole flow from launch through the buttons a player
// would press: the instructions, the menu's play, the shop (the next hero it
// can afford, bought and chosen), the newest unlocked mission, next mission,
// and so on. The mission itself is the AutoplayBot's. It prints one line per
// scene entered and per shop purchase, and ends after a number of missions.
class FlowBot final : public engine::WorldSystem {
public:
    // Game time between two presses, so each screen is seen.
    static constexpr double kPressInterval = 0.5;

    // `missions` 0: no end.
    FlowBot(engine::World& world, MissionReporter& reporter, std::ostream& out, int missions);

    void input() override;

    bool finished() const { return missions_ > 0 && played_ >= missions_; }
    // 0 when every mission played was won and the run reached its count.
    int exitCode() const;

private:
    void enterScene(const std::string& name);
    bool pressInScene(const std::string& name);
    bool confirmInstructions();
    bool pressMethod(std::string_view method, const engine::GameObject* under = nullptr);
    bool shop();
    bool chooseMission();
    bool leaveMission();
    bool wantsNewHero() const;
    int heroToPlay() const;
    void press(engine::Button& button);
    void line(const std::string& text);

    engine::World& world_;
    MissionReporter& reporter_;
    std::ostream& out_;
    int missions_;
    int played_ = 0;
    int won_ = 0;
    int resultsSeen_ = 0;
    std::string scene_;
    // From the last shop visit: the heroes' object names and prices.
    std::vector<std::string> heroNames_;
    std::vector<int> prices_;
    double nextPress_ = 0.0;
};

}  // namespace game
