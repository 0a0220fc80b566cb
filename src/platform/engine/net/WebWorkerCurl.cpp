/*
 * Runs HTTP transfers on one worker thread, so the main thread only appends to one list and
 * empties another. submit() queues a transfer and wakes the worker; run() turns it into an easy
 * handle with begin(), drives all handles through the multi handle, and settles each completed one
 * with end() and drop() before takeFinished() can hand it over. Apart from the wake-up call, the
 * curl handles are used by the worker alone while it runs. A transfer cancelled in flight is
 * normally dropped without reaching the finished list.
 */
#include "engine/net/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Longest sleep between rounds of run(), and so roughly how long a cancelled transfer can go
// unnoticed when its sockets are quiet.
constexpr int kPollMilliseconds = 50;

// Global set-up has to come before other curl calls and is shared by the whole process, so several
// workers may ask for it but only the first does it.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Cuts line ends and spaces from the back only: "HTTP/1.1 404 Not Found\r\n" becomes "HTTP/1.1 404
// Not Found".
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// libcurl: a worker thread and its multi handle. Only `mutex` guards what both
// threads touch: the incoming and finished lists and `stopping`.
struct WebSystem::Worker::Impl {
    // Held by pointer, because curl keeps the addresses of the entry and of its error buffer while
    // `active` grows and shrinks.
    struct Active {
        std::shared_ptr<Transfer> transfer;
        CURL* easy = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    explicit Impl(const WebSettings& settings) : settings(settings) {
        initialiseCurl();
        multi = curl_multi_init();
        // Started last: run() uses the multi handle at once.
        thread = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts the worker's poll short so that join() returns soon. The multi handle may go only
        // after the join, since run() still removes its remaining transfers from it on the way
        // out.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        // This curl call is allowed from another thread; without it a new transfer could wait out
        // the current poll.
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

    // The worker's own copy, constant and therefore read without the lock.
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

std::size_t WebSystem::Worker::Impl::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Returning fewer bytes than were offered makes curl end the transfer with a write error,
    // which stops a cancelled download in the middle.
    if (transfer.cancelled.load()) return 0;
    // Checked before appending, so the body never grows past the cap; filling it exactly is
    // allowed. With a cap of 100 and 90 bytes held, a chunk of 10 passes and one of 11 fails.
    if (transfer.body.size() + bytes > transfer.bodyCap) {
        transfer.error = "reply body larger than " + std::to_string(transfer.bodyCap) + " bytes";
        return 0;  // curl stops with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::size_t WebSystem::Worker::Impl::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // The last status line wins (redirects and 100 Continue come first).
    if (line.starts_with("HTTP/")) transfer.statusLine = trimmed(line);
    // Any other count would make curl fail the transfer.
    return size * count;
}

void WebSystem::Worker::Impl::begin(std::shared_ptr<Transfer> transfer) {
    auto entry = std::make_unique<Active>();
    CURL* easy = curl_easy_init();
    entry->easy = easy;
    entry->transfer = std::move(transfer);
    Transfer* t = entry->transfer.get();
    curl_easy_setopt(easy, CURLOPT_URL, t->address.c_str());
    // Lets run() get from a completed easy handle back to its entry.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, entry.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorText);
    // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    // Turns away a reply that announces too great a length before its body is read; onBody()
    // catches those that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->bodyCap));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "skyline-giants-engine/0.1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
    curl_multi_add_handle(multi, easy);
    active.push_back(std::move(entry));
}

void WebSystem::Worker::Impl::end(Active& entry, CURLcode code) {
    Transfer& t = *entry.transfer;
    // Stays 0 when no HTTP reply arrived.
    curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &t.status);
    if (code != CURLE_OK) {
        t.networkError = true;
        // A message from onBody() is kept, as curl itself would only report a failed write.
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
        // A failed transfer never shows a partial body. A reply of 400 or above is no network
        // error and is not cleared here.
        t.body.clear();
    } else if (t.status >= 400) {
        t.error = t.statusLine.empty() ? "HTTP error " + std::to_string(t.status) : t.statusLine;
    }
    // Decoding here keeps its cost off the main thread. It runs after the error handling, so it
    // sees the final state of the transfer.
    if (t.image) decodeImageReply(t, settings.imageLimits);
    t.finished = true;
}

void WebSystem::Worker::Impl::drop(std::size_t index) {
    Active& entry = *active[index];
    // The easy handle leaves the multi handle before it is cleaned up, and the entry with its
    // error buffer is freed last.
    curl_multi_remove_handle(multi, entry.easy);
    curl_easy_cleanup(entry.easy);
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

void WebSystem::Worker::Impl::run() {
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            // Takes the whole list at once, so that begin() runs without holding up submit().
            fresh = std::exchange(incoming, {});
        }
        for (auto& t : fresh) begin(std::move(t));

        // Backwards, because drop() moves later entries down. Coming before the perform call, it
        // also removes transfers cancelled while still queued, before they cause any traffic.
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
            // Copied out now: the message is no longer valid once drop() removes its handle.
            const CURLcode code = message->data.result;
            end(*entry, code);
            // Shares ownership before drop() frees the entry.
            done.push_back(entry->transfer);
            const auto it = std::find_if(active.begin(), active.end(),
                                         [&](const std::unique_ptr<Active>& a) { return a.get() == entry; });
            drop(static_cast<std::size_t>(it - active.begin()));
        }
        // Published only after all of this round's replies are settled, so image decoding never
        // happens under the lock.
        if (!done.empty()) {
            std::lock_guard lock(mutex);
            for (auto& t : done) finished.push_back(std::move(t));
        }
        // Returns early on socket activity or a wake-up.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    while (!active.empty()) drop(active.size() - 1);
}

WebSystem::Worker::Worker(const WebSettings& settings) : impl(std::make_unique<Impl>(settings)) {}
WebSystem::Worker::~Worker() = default;
void WebSystem::Worker::submit(std::shared_ptr<Transfer> transfer) { impl->submit(std::move(transfer)); }
std::vector<std::shared_ptr<Transfer>> WebSystem::Worker::takeFinished() { return impl->takeFinished(); }

}  // namespace engine
