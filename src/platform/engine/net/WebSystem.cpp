#include "engine/net/WebSystem.h"

#include <algorithm>

#include "engine/net/WebWorker.h"
#include "engine/platform/SystemAddressOpener.h"

namespace engine {

namespace {
constexpr auto kReachabilityRefresh = std::chrono::seconds(1);
}  // namespace

void decodeImageReply(Transfer& t, const ImageLimits& limits) {
    t.texture = std::make_shared<Texture2D>(glm::ivec2(1), t.format);
    if (t.error.empty()) {
        DecodedPixels pixels =
            decodePicture({reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size()}, limits);
        fitWithin(pixels, limits.textureSide);
        if (pixels.ok()) {
            t.texture->setPixels(pixels.size, pixels.rgba);
            t.decoded = true;
        } else {
            t.error = pixels.error;
        }
    }
    if (!t.decoded) t.texture->copyFrom(Texture2D::missingImage());
    t.body.clear();
    t.body.shrink_to_fit();
}

WebSystem::WebSystem(World& /*world*/, WebSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<Worker>(settings_)) {}

WebSystem::~WebSystem() {
    worker_.reset();
    for (auto& entry : pending_)
        if (auto request = entry.lock(); request && !request->ready())
            request->fail(WebRequest::Outcome::Cancelled, "web requests closed");
}

std::shared_ptr<WebRequest> WebSystem::get(std::string_view address) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::string(address)));
    start(request, settings_.maxDocumentBytes, false, TextureFormat::Rgba8);
    return request;
}

std::shared_ptr<ImageRequest> WebSystem::getImage(std::string_view address, TextureFormat format) {
    std::shared_ptr<ImageRequest> request(new ImageRequest(std::string(address), format));
    start(request, settings_.maxImageBytes, true, format);
    if (request->ready()) {
        request->texture_ = std::make_shared<Texture2D>(glm::ivec2(1), format);
        request->texture_->copyFrom(Texture2D::missingImage());
    }
    return request;
}

void WebSystem::start(const std::shared_ptr<WebRequest>& request, std::size_t bodyCap, bool image,
                      TextureFormat format) {
    if (settings_.offline) {
        request->fail(WebRequest::Outcome::NetworkError, "no network (offline)");
        return;
    }
    if (!isOpenableAddress(request->address())) {
        request->fail(WebRequest::Outcome::NetworkError,
                      "not an http or https address: \"" + request->address() + "\"");
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->address = request->address();
    transfer->bodyCap = bodyCap;
    transfer->image = image;
    transfer->format = format;
    request->transfer_ = transfer;
    pending_.push_back(request);
    worker_->submit(std::move(transfer));
}

void WebSystem::input() {
    const std::vector<std::shared_ptr<Transfer>> finished = worker_->takeFinished();
    for (const auto& transfer : finished) {
        const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const std::weak_ptr<WebRequest>& w) {
            const auto r = w.lock();
            return r && r->transfer_ == transfer;
        });
        if (it == pending_.end()) continue;
        const std::shared_ptr<WebRequest> request = it->lock();
        pending_.erase(it);
        if (request->ready()) continue;  // cancelled meanwhile
        request->status_ = transfer->status;
        if (transfer->image) {
            auto& image = static_cast<ImageRequest&>(*request);
            image.texture_ = std::move(transfer->texture);
            image.decoded_ = transfer->decoded;
        } else {
            request->body_ = std::move(transfer->body);
        }
        if (transfer->error.empty())
            request->outcome_ = WebRequest::Outcome::Succeeded;
        else
            request->fail(transfer->networkError ? WebRequest::Outcome::NetworkError : WebRequest::Outcome::HttpError,
                          transfer->error);
        request->transfer_.reset();
    }
    // Requests dropped or cancelled by their owners: the worker lets go of
    // them on its own.
    std::erase_if(pending_, [](const std::weak_ptr<WebRequest>& w) {
        const auto r = w.lock();
        return !r || r->ready();
    });
}

std::size_t WebSystem::inFlight() const {
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& w) {
        const auto r = w.lock();
        return r && !r->ready();
    }));
}

NetworkReachability WebSystem::reachability() const {
    if (settings_.offline) return NetworkReachability::NotReachable;
    if (settings_.reachabilityProbe) return settings_.reachabilityProbe();
    const auto now = std::chrono::steady_clock::now();
    if (!reachabilityChecked_ || now - reachabilityCheckedAt_ >= kReachabilityRefresh) {
        reachability_ = desktopReachability(settings_.serviceHosts);
        reachabilityCheckedAt_ = now;
        reachabilityChecked_ = true;
    }
    return reachability_;
}

NetworkReachability networkReachability(const World& world) {
    const auto* web = world.system<WebSystem>();
    return web ? web->reachability() : NetworkReachability::NotReachable;
}

}  // namespace engine
