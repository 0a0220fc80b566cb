#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/image/ImageDecoder.h"
#include "engine/net/Reachability.h"
#include "engine/net/WebRequest.h"

namespace engine {

// The engine's own limits on web requests; the game sets none.
struct WebSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    // Cap on a whole request, redirects included.
    std::chrono::milliseconds totalTimeout{60'000};
    std::size_t maxDocumentBytes = 4u << 20;
    std::size_t maxImageBytes = 16u << 20;
    ImageLimits imageLimits;
    int maxRedirects = 5;
    // Certificates are always verified; this adds a CA bundle (PEM) instead
    // of the system's, for tests' own CA. Empty: the system's.
    std::filesystem::path caFile;
    // No network: reachability says NotReachable and every request fails.
    bool offline = false;
    // Hosts of the configured services, for desktopReachability().
    std::vector<std::string> serviceHosts;
    // Replaces the platform's answer (tests).
    std::function<NetworkReachability()> reachabilityProbe;
};

// Web requests of a world: one libcurl multi handle on a worker thread (in
// the browser: its fetch, on the main thread), and the hand-over of
// finished requests to the main thread in the input phase.
// A slow or stalled server never holds up a frame. Destroying the system
// cancels whatever is in flight; handles kept after that see Cancelled.
class WebSystem final : public WorldSystem {
public:
    // `world` is the one the system is added to.
    explicit WebSystem(World& world, WebSettings settings = {});
    ~WebSystem() override;

    std::shared_ptr<WebRequest> get(std::string_view address);
    std::shared_ptr<ImageRequest> getImage(std::string_view address, TextureFormat format = TextureFormat::Rgba8);

    // What the platform says now (NotReachable when offline).
    NetworkReachability reachability() const;
    const WebSettings& settings() const { return settings_; }
    // Requests started and not yet handed over.
    std::size_t inFlight() const;

    void input() override;

private:
    struct Worker;
    void start(const std::shared_ptr<WebRequest>& request, std::size_t bodyCap, bool image, TextureFormat format);

    WebSettings settings_;
    std::unique_ptr<Worker> worker_;
    std::vector<std::weak_ptr<WebRequest>> pending_;
    mutable NetworkReachability reachability_ = NetworkReachability::NotReachable;
    mutable std::chrono::steady_clock::time_point reachabilityCheckedAt_{};
    mutable bool reachabilityChecked_ = false;
};

// The world's WebSystem's answer; NotReachable without one.
NetworkReachability networkReachability(const World& world);

}  // namespace engine
