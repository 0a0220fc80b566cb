/*
 * Runs HTTP GETs on one worker thread that drives a curl multi handle, and hands the outcomes to
 * the main thread. start() fills a Transfer and submits it; the worker gives it an easy handle,
 * collects the reply, decodes it if it is an image and puts it on the finished list. input() then
 * moves the outcome into the matching request, so the worker never touches a WebRequest. Between
 * submit() and takeFinished() a Transfer belongs to the worker, apart from its atomic cancelled
 * flag.
 */
#include "engine/net/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/net/Transfer.h"
#include "engine/platform/SystemAddressOpener.h"

namespace engine {

namespace {

// The longest the worker sleeps before it looks at the cancelled flags again. New transfers and
// shutdown need not wait for it, because both wake the poll.
constexpr int kPollMilliseconds = 50;
constexpr auto kReachabilityRefresh = std::chrono::seconds(1);

// curl_global_init is process-wide, while several WebSystems may exist, so it runs once, ahead of
// the first handle.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// The worker thread and its multi handle. Only `mutex` guards what both
// threads touch: the incoming and finished lists and `stopping`.
struct WebSystem::Worker {
    // One running transfer. It lives behind a unique_ptr because curl holds raw pointers to it and
    // to its error buffer, which must stay put when the vector of active transfers grows or
    // shrinks.
    struct Active {
        std::shared_ptr<Transfer> transfer;
        CURL* easy = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    explicit Worker(const WebSettings& settings) : settings(settings) {
        initialiseCurl();
        multi = curl_multi_init();
        // Started last, since run() uses the multi handle as soon as the thread exists.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // A wake-up sent while the worker is not polling makes its next poll return at once, so it
        // is not lost. The multi handle may be freed only after the join, when run() has removed
        // every easy handle from it.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
    }

    std::vector<std::shared_ptr<Transfer>> takeFinished() {
        std::lock_guard lock(mutex);
        return std::exchange(finished, {});
    }

    void run();
    void begin(std::shared_ptr<Transfer> transfer);
    void end(Active& active, CURLcode code);
    void drop(std::size_t index);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

    // The worker's own copy, read on its thread without a lock.
    const WebSettings settings;
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;
    std::vector<std::shared_ptr<Transfer>> incoming;
    std::vector<std::shared_ptr<Transfer>> finished;
    bool stopping = false;

    // Worker thread only.
    std::vector<std::unique_ptr<Active>> active;
};

// curl's write callback, called for each chunk of the body. Returning less than the chunk's size
// makes curl abort the transfer. The cap is checked before appending, so the body never exceeds
// it: with a cap of 1000 and 900 bytes held, a chunk of 200 is refused.
std::size_t WebSystem::Worker::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.cancelled.load()) return 0;
    if (transfer.body.size() + bytes > transfer.bodyCap) {
        transfer.error = "reply body larger than " + std::to_string(transfer.bodyCap) + " bytes";
        return 0;  // curl stops with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::size_t WebSystem::Worker::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    // curl does not end header lines with a zero byte, so the length has to come from the
    // arguments.
    const std::string_view line(data, size * count);
    // The last status line wins (redirects and 100 Continue come first).
    if (line.starts_with("HTTP/")) transfer.statusLine = trimmed(line);
    return size * count;
}

void WebSystem::Worker::begin(std::shared_ptr<Transfer> transfer) {
    auto entry = std::make_unique<Active>();
    CURL* easy = curl_easy_init();
    entry->easy = easy;
    entry->transfer = std::move(transfer);
    Transfer* t = entry->transfer.get();
    curl_easy_setopt(easy, CURLOPT_URL, t->address.c_str());
    // Leads run() from a finished curl handle back to its entry.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, entry.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorText);
    // Keeps curl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // start() checks only the first address; this holds redirects to the same two schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    // Stops a reply early when its announced length is over the cap. onBody() counts what really
    // arrives, which also covers replies that announce no length or grow when decompressed.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->bodyCap));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "skyline-giants-engine/0.1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
    curl_multi_add_handle(multi, easy);
    active.push_back(std::move(entry));
}

// Settles a transfer's outcome on the worker thread, before it is handed over. An empty error is
// what marks success: the image step below and input() both go by it.
void WebSystem::Worker::end(Active& entry, CURLcode code) {
    Transfer& t = *entry.transfer;
    curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &t.status);
    if (code != CURLE_OK) {
        t.networkError = true;
        // A message left by onBody() says more than curl's general write error, so it is kept.
        if (t.error.empty()) {
            t.error = curl_easy_strerror(code);
            if (entry.errorText[0] != '\0') t.error += std::string(": ") + entry.errorText;
        }
        if (code == CURLE_FILESIZE_EXCEEDED)
            t.error = "reply body larger than " + std::to_string(t.bodyCap) + " bytes";
        // curl's own cap on a header line (and on all of them) ends the
        // transfer as "Out of memory", far likelier than a real lack of it.
        if (code == CURLE_OUT_OF_MEMORY)
            t.error = "reply header larger than " + std::to_string(CURL_MAX_HTTP_HEADER) +
                      " bytes, the most curl takes (or out of memory)";
        t.body.clear();
    } else if (t.status >= 400) {
        t.error = t.statusLine.empty() ? "HTTP error " + std::to_string(t.status) : t.statusLine;
    }
    if (t.image) {
        // An image transfer gets a texture whatever happened: the decoded picture, or a copy of
        // the missing image when the download or the decoding failed.
        t.texture = std::make_shared<Texture2D>(glm::ivec2(1), t.format);
        if (t.error.empty()) {
            DecodedPixels pixels = decodePicture(
                {reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size()}, settings.imageLimits);
            fitWithin(pixels, settings.imageLimits.textureSide);
            if (pixels.ok()) {
                t.texture->setPixels(pixels.size, pixels.rgba);
                t.decoded = true;
            } else {
                t.error = pixels.error;
            }
        }
        if (!t.decoded) t.texture->copyFrom(Texture2D::missingImage());
        t.body.clear();
        // clear() alone keeps the capacity, so the encoded picture's memory would stay held as
        // long as the Transfer.
        t.body.shrink_to_fit();
    }
    t.finished = true;
}

// Takes the easy handle out of the multi handle before freeing it, as curl requires, and only then
// destroys the entry curl pointed to. Later entries move down by one, so indices kept across a
// call go stale.
void WebSystem::Worker::drop(std::size_t index) {
    Active& entry = *active[index];
    curl_multi_remove_handle(multi, entry.easy);
    curl_easy_cleanup(entry.easy);
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

// Each round takes in new transfers, drops cancelled ones, lets curl work without blocking, hands
// over what ended, and sleeps until there is activity, a wake-up or the time limit. The mutex is
// held only to swap or append lists, so decoding never makes the main thread wait for it.
void WebSystem::Worker::run() {
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            fresh = std::exchange(incoming, {});
        }
        for (auto& t : fresh) begin(std::move(t));

        // Goes from the back because drop() shifts entries: dropping index 1 of three moves entry
        // 2 to index 1, and that one has already been checked. Cancelled transfers do not reach
        // the finished list.
        for (std::size_t i = active.size(); i-- > 0;)
            if (active[i]->transfer->cancelled.load()) drop(i);

        int running = 0;
        curl_multi_perform(multi, &running);
        std::vector<std::shared_ptr<Transfer>> done;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* privateData = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            auto* entry = static_cast<Active*>(privateData);
            // Copied now because the message belongs to curl and is no longer valid once drop()
            // removes the handle.
            const CURLcode code = message->data.result;
            end(*entry, code);
            // Takes a share of the transfer before drop() destroys the entry.
            done.push_back(entry->transfer);
            const auto it = std::find_if(active.begin(), active.end(),
                                         [&](const std::unique_ptr<Active>& a) { return a.get() == entry; });
            drop(static_cast<std::size_t>(it - active.begin()));
        }
        if (!done.empty()) {
            std::lock_guard lock(mutex);
            for (auto& t : done) finished.push_back(std::move(t));
        }
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    while (!active.empty()) drop(active.size() - 1);
}

WebSystem::WebSystem(World& /*world*/, WebSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<Worker>(settings_)) {}

WebSystem::~WebSystem() {
    // Joins the worker first, so nothing is running when the requests still pending are failed.
    // Outcomes that input() has not collected by then are discarded.
    worker_.reset();
    for (auto& entry : pending_)
        if (auto request = entry.lock(); request && !request->ready())
            request->fail(WebRequest::Outcome::Cancelled, "web requests closed");
}

std::shared_ptr<WebRequest> WebSystem::get(std::string_view address) {
    // The constructor is protected, so make_shared cannot call it; WebSystem can, as a friend.
    std::shared_ptr<WebRequest> request(new WebRequest(std::string(address)));
    start(request, settings_.maxDocumentBytes, false, TextureFormat::Rgba8);
    return request;
}

std::shared_ptr<ImageRequest> WebSystem::getImage(std::string_view address, TextureFormat format) {
    std::shared_ptr<ImageRequest> request(new ImageRequest(std::string(address), format));
    start(request, settings_.maxImageBytes, true, format);
    // A request refused by start() never reaches the worker, which would have supplied the
    // texture, so it gets the missing image here.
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
    // pending_ holds weak pointers, so it does not keep a request alive after its owner has let
    // go.
    pending_.push_back(request);
    worker_->submit(std::move(transfer));
}

void WebSystem::input() {
    const std::vector<std::shared_ptr<Transfer>> finished = worker_->takeFinished();
    for (const auto& transfer : finished) {
        const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const std::weak_ptr<WebRequest>& w) {
            const auto r = w.lock();
            // Matched by the Transfer's identity, as two requests may have the same address.
            return r && r->transfer_ == transfer;
        });
        if (it == pending_.end()) continue;
        const std::shared_ptr<WebRequest> request = it->lock();
        pending_.erase(it);
        if (request->ready()) continue;  // cancelled meanwhile
        request->status_ = transfer->status;
        if (transfer->image) {
            // The cast holds because only getImage() starts a transfer with image set, and it
            // passes an ImageRequest.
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
    // Checks readiness itself, since a cancelled or dropped request stays in pending_ until the
    // next input().
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& w) {
        const auto r = w.lock();
        return r && !r->ready();
    }));
}

NetworkReachability WebSystem::reachability() const {
    if (settings_.offline) return NetworkReachability::NotReachable;
    // A probe is asked on each call; only the desktop's answer below is cached.
    if (settings_.reachabilityProbe) return settings_.reachabilityProbe();
    const auto now = std::chrono::steady_clock::now();
    // The flag forces the first check, when there is no earlier time to compare with. After that
    // the route tables are read at most once a second, however often this is called.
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
