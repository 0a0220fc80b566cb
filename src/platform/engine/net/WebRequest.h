#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/image/Texture2D.h"

namespace engine {

class World;
struct Transfer;

// An HTTP(S) GET started with WebRequest::get. It runs on the engine's web
// worker; its outcome appears on the main thread between frames (in the
// input phase), so ready() and the results never change during a frame.
// Await it from a routine:
//     auto request = WebRequest::get(world(), address);
//     co_await request;
//     if (!request->error().empty()) ...
// Dropping the last handle before it ends cancels the transfer.
class WebRequest {
public:
    enum class Outcome {
        Pending,
        Succeeded,      // a reply with a 2xx status, body complete
        HttpError,      // a reply with status 400 or above
        NetworkError,   // no usable reply: refused, reset, time-out, TLS, cap, offline...
        Cancelled,
    };

    // Starts a GET of `address` (http or https only) on the world's WebSystem.
    // Without one, or with a refused address, the request is ready at once
    // with an error.
    static std::shared_ptr<WebRequest> get(World& world, std::string_view address);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    virtual ~WebRequest();

    // Finished, with success or failure (or cancelled).
    bool ready() const { return outcome_ != Outcome::Pending; }
    Outcome outcome() const { return outcome_; }
    bool succeeded() const { return outcome_ == Outcome::Succeeded; }
    // Empty on success; otherwise what went wrong, for "ERROR: " lines:
    // "HTTP 404 Not Found", "Couldn't connect to server", ...
    const std::string& error() const { return error_; }
    // The HTTP status of the reply (after redirects); 0 without one.
    long status() const { return status_; }
    // The reply body as received (also for HTTP errors); empty for images.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const;
    const std::string& address() const { return address_; }

    // Stops the transfer; the request becomes ready as Cancelled now.
    void cancel();

protected:
    explicit WebRequest(std::string address);
    void fail(Outcome outcome, std::string error);

private:
    friend class WebSystem;

    std::string address_;
    Outcome outcome_ = Outcome::Pending;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::shared_ptr<Transfer> transfer_;
};

// A GET whose reply is an image, decoded (PNG, JPEG) on the worker within the
// WebSystem's image limits. texture() always gives a picture once ready: the
// decoded one, or the missing image for a failed or undecodable download (its
// error() then says why), so a list of downloads stays aligned with its list
// of addresses.
class ImageRequest final : public WebRequest {
public:
    // `format`: the texture's format; ETC1 is encoded on the worker too.
    static std::shared_ptr<ImageRequest> get(World& world, std::string_view address,
                                             TextureFormat format = TextureFormat::Rgba8);

    // Null until ready.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // False when texture() is the missing image.
    bool decoded() const { return decoded_; }
    TextureFormat format() const { return format_; }

private:
    friend class WebSystem;
    ImageRequest(std::string address, TextureFormat format) : WebRequest(std::move(address)), format_(format) {}

    TextureFormat format_;
    std::shared_ptr<Texture2D> texture_;
    bool decoded_ = false;
};

}  // namespace engine
