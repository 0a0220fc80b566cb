/*
 * Holds the caller's side of a web request. get() passes the work to the world's WebSystem, or
 * returns a request that has already failed when there is none. Cancelling and destroying only set
 * a flag on the shared Transfer, and the worker acts on it later.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/World.h"
#include "engine/net/Transfer.h"
#include "engine/net/WebSystem.h"

namespace engine {

namespace {
constexpr const char* kNoWebSystem = "web requests are not available (no WebSystem in this world)";
}

WebRequest::WebRequest(std::string address) : address_(std::move(address)) {}

WebRequest::~WebRequest() {
    // The worker drops the transfer on its next round.
    if (transfer_) transfer_->cancelled.store(true);
}

std::span<const std::uint8_t> WebRequest::bytes() const {
    // A view into body_, valid only while the request lives.
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

void WebRequest::cancel() {
    // A finished request keeps its outcome; cancelling it does nothing.
    if (ready()) return;
    if (transfer_) transfer_->cancelled.store(true);
    fail(Outcome::Cancelled, "request cancelled");
}

void WebRequest::fail(Outcome outcome, std::string error) {
    // Leaving Pending is what makes ready() true.
    outcome_ = outcome;
    error_ = std::move(error);
}

std::shared_ptr<WebRequest> WebRequest::get(World& world, std::string_view address) {
    if (auto* web = world.system<WebSystem>()) return web->get(address);
    std::shared_ptr<WebRequest> request(new WebRequest(std::string(address)));
    request->fail(Outcome::NetworkError, kNoWebSystem);
    return request;
}

std::shared_ptr<ImageRequest> ImageRequest::get(World& world, std::string_view address, TextureFormat format) {
    if (auto* web = world.system<WebSystem>()) return web->getImage(address, format);
    std::shared_ptr<ImageRequest> request(new ImageRequest(std::string(address), format));
    request->fail(Outcome::NetworkError, kNoWebSystem);
    // The 1x1 texture is a placeholder that copyFrom fills with the missing image.
    request->texture_ = std::make_shared<Texture2D>(glm::ivec2(1), format);
    request->texture_->copyFrom(Texture2D::missingImage());
    return request;
}

}  // namespace engine
