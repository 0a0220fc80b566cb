#include "engine/net/WebWorker.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace engine {

// The browser's fetch (Emscripten's XHR-based API) on the main thread: the
// callbacks run between frames, so a reply waits for the next input phase
// like a worker thread's would. The browser itself follows redirects and
// connects; the whole-request timeout and the body caps are ours. A body
// over its cap fails as on the desktop, but only once it has arrived:
// Emscripten 3.1.6 calls a progress callback even after its fetch is freed.
struct WebSystem::Worker::Impl {
    struct Active {
        Impl* owner = nullptr;
        std::shared_ptr<Transfer> transfer;
        emscripten_fetch_t* fetch = nullptr;
    };

    explicit Impl(const WebSettings& settings) : settings(settings) {}
    ~Impl() {
        while (!active.empty()) drop(*active.back());
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void submit(std::shared_ptr<Transfer> transfer) {
        auto entry = std::make_unique<Active>();
        entry->owner = this;
        entry->transfer = std::move(transfer);
        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, "GET");
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attributes.timeoutMSecs = static_cast<unsigned long>(settings.totalTimeout.count());
        attributes.userData = entry.get();
        attributes.onsuccess = &Impl::onDone;
        attributes.onerror = &Impl::onDone;
        Active& started = *entry;
        active.push_back(std::move(entry));
        started.fetch = emscripten_fetch(&attributes, started.transfer->address.c_str());
    }

    std::vector<std::shared_ptr<Transfer>> takeFinished() {
        for (std::size_t i = active.size(); i-- > 0;)
            if (active[i]->transfer->cancelled.load()) drop(*active[i]);
        return std::exchange(finished, {});
    }

    // A fetch being dropped has no entry any more.
    static void onDone(emscripten_fetch_t* fetch) {
        if (!fetch->userData) return;
        auto& entry = *static_cast<Active*>(fetch->userData);
        entry.owner->end(entry, fetch);
    }

    void end(Active& entry, emscripten_fetch_t* fetch) {
        Transfer& t = *entry.transfer;
        t.status = fetch->status;
        if (fetch->status == 0) {
            t.networkError = true;
            t.error = std::string("the browser's fetch failed") + (fetch->statusText[0] ? ": " : "") + fetch->statusText;
        } else if (fetch->numBytes > t.bodyCap) {
            t.networkError = true;
            t.error = "reply body larger than " + std::to_string(t.bodyCap) + " bytes";
        } else {
            t.statusLine = "HTTP " + std::to_string(fetch->status) + (fetch->statusText[0] ? " " : "") + fetch->statusText;
            if (fetch->status >= 400) t.error = t.statusLine;
            else t.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        complete(entry);
    }

    void complete(Active& entry) {
        Transfer& t = *entry.transfer;
        if (t.networkError) t.body.clear();
        if (t.image) decodeImageReply(t, settings.imageLimits);
        t.finished = true;
        finished.push_back(entry.transfer);
        drop(entry);
    }

    // Emscripten 3.1.6 frees a fetch on close but leaves its request running,
    // whose later events would write into the freed memory: the request is
    // aborted first. Closing one in flight calls onerror at once; without
    // userData that call does nothing.
    void drop(Active& entry) {
        emscripten_fetch_t* fetch = entry.fetch;
        fetch->userData = nullptr;
        if (fetch->readyState != 4) {
            EM_ASM({
                const request = Fetch.xhrs[$0 - 1];
                if (request) request.abort();
            }, fetch->id);
        }
        emscripten_fetch_close(fetch);
        std::erase_if(active, [&](const std::unique_ptr<Active>& a) { return a.get() == &entry; });
    }

    const WebSettings settings;
    std::vector<std::unique_ptr<Active>> active;
    std::vector<std::shared_ptr<Transfer>> finished;
};

WebSystem::Worker::Worker(const WebSettings& settings) : impl(std::make_unique<Impl>(settings)) {}
WebSystem::Worker::~Worker() = default;
void WebSystem::Worker::submit(std::shared_ptr<Transfer> transfer) { impl->submit(std::move(transfer)); }
std::vector<std::shared_ptr<Transfer>> WebSystem::Worker::takeFinished() { return impl->takeFinished(); }

}  // namespace engine
