#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace promo_server {

// What a path answers with instead of its content, for the fault tests.
enum class Fault {
    None,
    NotFound,      // 404
    ServerError,   // 500
    ResetMidBody,  // promises the whole body, sends half of it, hangs up
    Stall,         // sends the headers, then nothing until `stall` is over
    HugeBody,      // 100 MB of filler
    Garbage,       // 200 with bytes that no image decoder takes
    Trickle,       // the real body, one byte every 200 ms
};

struct ServerOptions {
    std::filesystem::path content;  // the promo folder: catalog.json, fallback.json, images/
    std::string host = "127.0.0.1";
    int httpPort = 0;   // 0: any free port
    int httpsPort = 0;  // 0: any free port; -1: no TLS listener
    double stallSeconds = 30.0;
    // When set, the http listener also serves this folder's files (the web
    // build's page), so the page and the promotion share one origin.
    std::filesystem::path webRoot;
};

// Serves the catalog ("/games/getjson") over http, the fallback list
// ("/things/bJK7.json") over https, and the images from both. "{base}" in
// the documents becomes the listener's own address, so the catalog's images
// come from the same server.
class PromoServer {
public:
    explicit PromoServer(ServerOptions options);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Binds and starts listening on worker threads. Empty on success.
    std::string start();
    void stop();

    std::string httpBase() const;   // "http://127.0.0.1:PORT"
    std::string httpsBase() const;  // "https://127.0.0.1:PORT"
    int httpPort() const { return httpPort_; }
    int httpsPort() const { return httpsPort_; }
    // The authority that signed the TLS certificate, as PEM.
    const std::string& caPem() const { return caPem_; }

    void setFault(const std::string& path, Fault fault);
    // How often a path was asked for.
    int hits(const std::string& path) const;

private:
    struct Listener;
    std::string startListener(Listener& listener, bool tls, int port);
    void route(httplib::Server& server);
    Fault faultFor(const std::string& path) const;
    void countHit(const std::string& path);

    ServerOptions options_;
    std::unique_ptr<Listener> http_;
    std::unique_ptr<Listener> https_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::string caPem_;
    std::string catalogText_;
    std::string fallbackText_;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> hits_;
    std::atomic<bool> stopping_{false};
};

}  // namespace promo_server
