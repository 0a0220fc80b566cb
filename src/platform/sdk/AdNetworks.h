#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/World.h"

// The two ad networks as the game calls them. A phone build puts the real
// SDKs behind these interfaces; a desktop build has the simulated ones
// (SimulatedAdNetworks.h). Every callback and event arrives on the main
// thread, between frames, never inside the call that caused it.
namespace sdk {

// An empty request: no keywords, no test devices.
struct AdRequest {};

// In density-independent points, as the network defines its standard sizes.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct Reward {
    std::string type;
    double amount = 0.0;
};

// ---- First network: banners, interstitials, rewarded interstitials, rewarded videos.

class Banner {
public:
    virtual ~Banner() = default;
    // Shown once it has filled; a failed load shows nothing.
    virtual void load(const AdRequest& request) = 0;
    // Takes it off the screen for good; again does nothing.
    virtual void destroy() = 0;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Full screen until the player closes it. One show per loaded ad.
    virtual void show() = 0;
};

class RewardedInterstitial {
public:
    virtual ~RewardedInterstitial() = default;
    // `earned` is called when the player has watched long enough.
    virtual void show(std::function<void(const Reward&)> earned) = 0;
};

// The ad on success, or the error text on failure.
using RewardedInterstitialLoaded =
    std::function<void(std::shared_ptr<RewardedInterstitial> ad, std::optional<std::string> error)>;

// The network's single rewarded-video instance. Each event passes the
// instance itself as its sender.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    engine::Event<RewardedVideoAd&> loaded;
    engine::Event<RewardedVideoAd&, const std::string&> failedToLoad;  // the network's message
    engine::Event<RewardedVideoAd&> opening;
    engine::Event<RewardedVideoAd&> started;
    engine::Event<RewardedVideoAd&, const Reward&> rewarded;
    engine::Event<RewardedVideoAd&> closed;
    engine::Event<RewardedVideoAd&> leftApplication;
};

class MobileAdNetwork {
public:
    virtual ~MobileAdNetwork() = default;
    // With the application identifier given, or the build's own one.
    virtual void initialize(const std::string& appId) = 0;
    virtual void initialize(std::function<void()> completed) = 0;
    virtual std::shared_ptr<Banner> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
    virtual void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          RewardedInterstitialLoaded completed) = 0;
    virtual std::shared_ptr<RewardedVideoAd> rewardedVideo() = 0;
};

// ---- Second network: a default video placement and named placements.

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // An empty placement is the default one.
    virtual bool isReady(std::string_view placementId = {}) const = 0;
    // Every show ends in exactly one result (when a callback is given).
    virtual void show(std::string_view placementId = {}, ShowOptions options = {}) = 0;
};

// The build's networks, one per world.
class AdNetworks : public engine::WorldSystem {
public:
    virtual MobileAdNetwork& first() = 0;
    virtual VideoAdNetwork& second() = 0;
};

// The networks installed in this world; a world without any gets networks
// that never fill, so that code and tests without ads run quietly.
AdNetworks& adNetworks(engine::World& world);

}  // namespace sdk
