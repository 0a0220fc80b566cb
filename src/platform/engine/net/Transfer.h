#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/image/Texture2D.h"

namespace engine {

// One GET as the web worker sees it. The main thread fills the request part
// before handing it over; the worker fills the outcome part before handing
// it back (both under the worker's lock). `cancelled` may be set at any time.
struct Transfer {
    // Request.
    std::string address;
    std::size_t bodyCap = 0;
    bool image = false;
    TextureFormat format = TextureFormat::Rgba8;
    std::atomic<bool> cancelled{false};

    // Outcome.
    bool finished = false;
    bool networkError = false;
    std::string error;
    long status = 0;
    std::string statusLine;
    std::string body;
    std::shared_ptr<Texture2D> texture;
    bool decoded = false;
};

}  // namespace engine
