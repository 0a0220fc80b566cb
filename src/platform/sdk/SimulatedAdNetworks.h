#pragma once

#include <cstdint>
#include <memory>

#include "sdk/AdDisplay.h"
#include "sdk/AdNetworks.h"
#include "sdk/AdSettings.h"

namespace sdk {

struct SimulationOptions {
    // Nobody watches (headless runs, tests): shown ads end by themselves as
    // the settings' endings say.
    bool autoView = false;
    std::uint64_t seed = 1;
};

class Simulation;
class SimulatedMobileAdNetwork;
class SimulatedVideoAdNetwork;

// Both networks as a desktop build has them: loads complete after a latency
// with an ad or a failure message, as the settings say; shown ads take the
// screen (AdDisplay); callbacks arrive in a later frame's input phase.
// Clocks run on unscaled time, so ads go on while the game is paused.
class SimulatedAdNetworks final : public AdNetworks {
public:
    static constexpr double kRewardedVideoLength = 15.0;        // first network
    static constexpr double kRewardedInterstitialLength = 10.0;  // first network
    static constexpr double kVideoLength = 12.0;                 // second network, default placement
    static constexpr double kRewardedPlacementLength = 15.0;     // second network, "rewardedVideo"
    // A placement of the second network that did not fill tries again (field mix only).
    static constexpr double kPlacementRetry = 30.0;
    static constexpr const char* kFirstNetworkName = "Ad network 1 (simulated)";
    static constexpr const char* kSecondNetworkName = "Ad network 2 (simulated)";

    SimulatedAdNetworks(engine::World& world, AdSettings settings, SimulationOptions options);
    ~SimulatedAdNetworks() override;

    MobileAdNetwork& first() override;
    VideoAdNetwork& second() override;
    void input() override;

    AdDisplay& display();
    const AdSettings& settings() const;

private:
    engine::World& world_;
    std::shared_ptr<Simulation> sim_;
    std::unique_ptr<SimulatedMobileAdNetwork> first_;
    std::unique_ptr<SimulatedVideoAdNetwork> second_;
};

// Once per world, before the first scene starts (the composition root).
SimulatedAdNetworks& installSimulatedAdNetworks(engine::World& world, AdSettings settings,
                                                SimulationOptions options);

}  // namespace sdk
