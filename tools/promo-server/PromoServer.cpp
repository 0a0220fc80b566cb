#include "PromoServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <httplib.h>

#include "TestCertificates.h"

namespace promo_server {

namespace {

constexpr const char* kCatalogPath = "/games/getjson";
constexpr const char* kFallbackPath = "/things/bJK7.json";
constexpr std::size_t kHugeBodyBytes = 100u * 1024 * 1024;

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not expanded
// again. `from` must not be empty, since an empty string matches everywhere and the loop would not
// end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A plain file name of the images folder: nothing that climbs out of it.
bool isImageName(const std::string& name) {
    // The leading dot rules out "." and "..", and the set below has no slash or backslash, so the
    // name stays a single path component.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// The comparison is case-sensitive: "a.png" is image/png, but "a.PNG" falls through to the generic
// type.
const char* contentTypeOf(const std::string& name) {
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg")) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

// The thread runs on `server`, so it has to be joined before a Listener is destroyed; destroying a
// joinable std::thread ends the process. stop() does that.
struct PromoServer::Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    Certificates certificates;
};

PromoServer::PromoServer(ServerOptions options) : options_(std::move(options)) {}

// Also cleans up after a start() that failed halfway, when the http listener may already be
// running.
PromoServer::~PromoServer() { stop(); }

std::string PromoServer::start() {
    // Both documents are read before a port is opened, so a wrong content folder fails with
    // nothing to undo.
    if (!readFile(options_.content / "catalog.json", catalogText_))
        return "cannot read " + (options_.content / "catalog.json").string();
    if (!readFile(options_.content / "fallback.json", fallbackText_))
        return "cannot read " + (options_.content / "fallback.json").string();
    http_ = std::make_unique<Listener>();
    if (std::string error = startListener(*http_, false, options_.httpPort); !error.empty()) return error;
    if (options_.httpsPort >= 0) {
        https_ = std::make_unique<Listener>();
        if (std::string error = startListener(*https_, true, options_.httpsPort); !error.empty()) return error;
    }
    catalogText_ = replaceAll(catalogText_, "{base}", httpBase());
    // Without a TLS listener the fallback's links point at the http one, which has the same
    // routes.
    fallbackText_ = replaceAll(fallbackText_, "{base}", https_ ? httpsBase() : httpBase());
    return {};
}

std::string PromoServer::startListener(Listener& listener, bool tls, int port) {
    if (tls) {
        std::string error;
        listener.certificates = makeCertificates(error);
        if (!error.empty()) return error;
        caPem_ = listener.certificates.caPem;
        listener.server =
            std::make_unique<httplib::SSLServer>(listener.certificates.server.get(), listener.certificates.serverKey.get());
    } else {
        listener.server = std::make_unique<httplib::Server>();
    }
    if (!listener.server->is_valid()) return "cannot set up the listener";
    listener.server->set_read_timeout(5);
    listener.server->set_write_timeout(5);
    route(*listener.server);
    if (!tls && !options_.webRoot.empty()) {
        listener.server->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        listener.server->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        if (!listener.server->set_mount_point("/", options_.webRoot.string()))
            return "cannot serve " + options_.webRoot.string() + " (no such folder)";
    }
    int bound = port;
    if (port == 0) {
        bound = listener.server->bind_to_any_port(options_.host);
        if (bound < 0) return "cannot bind " + options_.host;
    } else if (!listener.server->bind_to_port(options_.host, port)) {
        return "cannot bind " + options_.host + ":" + std::to_string(port);
    }
    (tls ? httpsPort_ : httpPort_) = bound;
    httplib::Server* server = listener.server.get();
    listener.thread = std::thread([server] { server->listen_after_bind(); });
    return {};
}

void PromoServer::stop() {
    // Set before the joins: a stalled or trickling reply would otherwise hold its worker, and with
    // it the join, until it finished by itself. The flag is not cleared again.
    stopping_ = true;
    for (Listener* l : {http_.get(), https_.get()}) {
        // A listener may be absent or have no server if start() was not called or failed early. On
        // a second call the joinable() check skips the finished thread.
        if (!l || !l->server) continue;
        l->server->stop();
        if (l->thread.joinable()) l->thread.join();
    }
}

std::string PromoServer::httpBase() const { return "http://" + options_.host + ":" + std::to_string(httpPort_); }
std::string PromoServer::httpsBase() const { return "https://" + options_.host + ":" + std::to_string(httpsPort_); }

// The path must equal the request's path exactly, such as "/images/a.png", and the fault applies
// on both listeners. It stays until another call replaces it; Fault::None restores the normal
// reply.
void PromoServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

Fault PromoServer::faultFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    return it == faults_.end() ? Fault::None : it->second;
}

void PromoServer::countHit(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
}

// Looks up with find() so that asking about an unknown path gives 0 without adding an entry. The
// count covers both listeners together.
int PromoServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void PromoServer::route(httplib::Server& server) {
    // Sends `body` as the path's content, bent by the path's fault.
    auto answer = [this](const httplib::Request& req, httplib::Response& res, std::string body, const char* type) {
        // Counted before the fault is applied, so failed and broken-off replies count as hits too.
        countHit(req.path);
        const std::size_t size = body.size();  // before the body moves into a provider
        switch (faultFor(req.path)) {
            case Fault::None:
                res.set_content(std::move(body), type);
                return;
            case Fault::NotFound:
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            case Fault::ServerError:
                res.status = 500;
                res.set_content("broken", "text/plain");
                return;
            case Fault::Garbage:
                res.set_content(std::string(2048, '\x5a'), type);
                return;
            case Fault::ResetMidBody: {
                // For 1001 bytes this is 500, while the announced length stays 1001. The lower
                // bound of 1 covers a one-byte body, where the division gives 0.
                const std::size_t half = std::max<std::size_t>(size / 2, 1);
                res.set_content_provider(size, type,
                                         [body = std::move(body), half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             // The first call starts at offset 0 and writes up to
                                             // `half`; the second arrives with offset == half, and
                                             // returning false makes httplib drop the connection.
                                             if (offset >= half) return false;  // hang up mid-body
                                             sink.write(body.data() + offset, half - offset);
                                             return true;
                                         });
                return;
            }
            case Fault::Stall: {
                // Fixed once per request, so the wait does not start over if the provider is
                // called again.
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(options_.stallSeconds));
                res.set_content_provider(size, type,
                                         [this, body = std::move(body), until](std::size_t offset, std::size_t,
                                                                              httplib::DataSink& sink) {
                                             while (std::chrono::steady_clock::now() < until) {
                                                 // Checked every 20 ms, so that shutdown or a client
                                                 // that left ends the wait early.
                                                 if (stopping_ || !sink.is_writable()) return false;
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                             }
                                             sink.write(body.data() + offset, body.size() - offset);
                                             return true;
                                         });
                return;
            }
            case Fault::HugeBody:
                res.set_content_provider(kHugeBodyBytes, type,
                                         [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             // One 64 KiB block is shared by these replies, so the
                                             // full body is never held in memory.
                                             static const std::string chunk(64 * 1024, ' ');
                                             if (stopping_) return false;
                                             // The body takes 104857600 / 65536 = 1600 blocks;
                                             // min() keeps the last write from passing the
                                             // announced length.
                                             return sink.write(chunk.data(), std::min(chunk.size(), kHugeBodyBytes - offset));
                                         });
                return;
            case Fault::Trickle:
                res.set_content_provider(size, type,
                                         [this, body = std::move(body)](std::size_t offset, std::size_t,
                                                                        httplib::DataSink& sink) {
                                             // Ten naps of 20 ms make the 200 ms per byte, split
                                             // up so that a stop is noticed within one nap. A
                                             // 300-byte body takes about a minute.
                                             for (int i = 0; i < 10; ++i) {
                                                 if (stopping_ || !sink.is_writable()) return false;
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                             }
                                             return sink.write(body.data() + offset, 1);
                                         });
                return;
        }
    };
    server.Get(kCatalogPath, [this, answer](const httplib::Request& req, httplib::Response& res) {
        // The text is copied into the by-value parameter, so moving it on inside `answer` leaves
        // the member intact for the next request.
        answer(req, res, catalogText_, "application/json");
    });
    server.Get(kFallbackPath, [this, answer](const httplib::Request& req, httplib::Response& res) {
        answer(req, res, fallbackText_, "application/json");
    });
    server.Get(R"(/images/([^/]+))", [this, answer](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::string bytes;
        // Images are read from disk on each request, unlike the documents, so a changed picture
        // shows up without a restart.
        if (!isImageName(name) || !readFile(options_.content / "images" / name, bytes)) {
            // This branch does not reach `answer`, so it has to count the hit itself. A fault set
            // for a name without a file therefore has no effect.
            countHit(req.path);
            res.status = 404;
            res.set_content("no such image", "text/plain");
            return;
        }
        answer(req, res, std::move(bytes), contentTypeOf(name));
    });
}

}  // namespace promo_server
