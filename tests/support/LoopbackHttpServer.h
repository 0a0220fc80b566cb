#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

namespace test_support {

// The test-only certificate (and key) of 127.0.0.1 and localhost; it is its
// own CA, so it also serves as the CA file that trusts the TLS server.
std::filesystem::path testCertificateFile();
std::filesystem::path testKeyFile();

// An HTTP server (HTTPS with `tls`, on the test-only certificate) on
// 127.0.0.1 and a free port, serving on its own thread. Add routes through
// server() before the first request. Stopping it releases handlers that wait
// in waitForStop().
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(bool tls = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *server_; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https with tls).
    std::string address(std::string_view path) const;

    // For stalling handlers: true when the server stops first.
    bool waitForStop(std::chrono::milliseconds limit);
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

// A bare TCP server on 127.0.0.1 that answers every connection with a reply
// header promising `promised` bytes, sends `sent` of them and then resets
// the connection (RST, not a clean close).
class ResettingServer {
public:
    ResettingServer(std::size_t promised, std::size_t sent);
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;
    std::string address(std::string_view path) const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (just released by the system).
int unusedLoopbackPort();

}  // namespace test_support
