#pragma once

#include <memory>
#include <vector>

#include "engine/image/ImageDecoder.h"
#include "engine/net/Transfer.h"
#include "engine/net/WebSystem.h"

namespace engine {

// Runs a WebSystem's transfers: libcurl's multi handle on a thread of its
// own (WebWorkerCurl.cpp), or the browser's fetch on the main thread
// (WebWorkerFetch.cpp). Finished transfers wait in takeFinished() for the
// main thread's input phase.
struct WebSystem::Worker {
    explicit Worker(const WebSettings& settings);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void submit(std::shared_ptr<Transfer> transfer);
    std::vector<std::shared_ptr<Transfer>> takeFinished();

    struct Impl;
    std::unique_ptr<Impl> impl;
};

// An image transfer's end: its body decoded into `texture` (the missing
// image when it cannot be), and the body let go.
void decodeImageReply(Transfer& transfer, const ImageLimits& limits);

}  // namespace engine
