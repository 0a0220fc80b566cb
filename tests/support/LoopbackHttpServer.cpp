/*
 * Provides the loopback servers for network tests: a full HTTP or HTTPS server on its own thread,
 * and a bare socket server that breaks off its replies. Both let the system choose the port and
 * read it back, so parallel test runs do not collide. Shutdown follows a fixed order in each:
 * raise the flag, wake or wait out the thread, and only then release what the thread was using.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#ifndef TEST_TLS_DIR
#error "TEST_TLS_DIR names the folder of the test-only certificate"
#endif

namespace test_support {

namespace {

int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free one; getsockname() below finds out which it chose.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        // Nothing owns the descriptor yet, so it has to be closed before the throw.
        close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

std::filesystem::path testCertificateFile() { return std::filesystem::path(TEST_TLS_DIR) / "test-only-loopback-cert.pem"; }
std::filesystem::path testKeyFile() { return std::filesystem::path(TEST_TLS_DIR) / "test-only-loopback-key.pem"; }

LoopbackHttpServer::LoopbackHttpServer(bool tls) : tls_(tls) {
    if (tls)
        server_ = std::make_unique<httplib::SSLServer>(testCertificateFile().c_str(), testKeyFile().c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    if (!server_->is_valid()) throw std::runtime_error("loopback server: cannot load the test certificate");
    // Binding happens on the calling thread, so port_ is known and a failure can be thrown before
    // the serving thread exists.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost and leave it waiting forever.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::stop() {
    {
        // Changing the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Stalled handlers must be woken before the join, which would otherwise wait until their time
    // limits ran out.
    stopped_.notify_all();
    server_->stop();
    // The joinable() check lets the destructor call this again after an explicit stop().
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttpServer::address(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool LoopbackHttpServer::waitForStop(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate filters out spurious wake-ups and returns at once if the server has already
    // stopped. False means the limit passed first.
    return stopped_.wait_for(lock, limit, [this] { return stopping_; });
}

ResettingServer::ResettingServer(std::size_t promised, std::size_t sent) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this, promised, sent] {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to stopping_ even when no client connects,
            // which bounds how long the destructor waits.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // Read the request head, then answer in part.
            char buffer[4096];
            std::string request;
            // A request may arrive in several reads; the blank line ends its head. A closed or
            // failed connection leaves the loop early.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                     std::to_string(promised) + "\r\n\r\n";
            // MSG_NOSIGNAL turns a write to a vanished client into an error return instead of a
            // SIGPIPE that would end the test process.
            send(client, head.data(), head.size(), MSG_NOSIGNAL);
            const std::string part(sent, 'x');
            send(client, part.data(), part.size(), MSG_NOSIGNAL);
            // Linger 0: close sends a reset instead of a FIN.
            const linger reset{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(client);
        }
    });
}

ResettingServer::~ResettingServer() {
    stopping_ = true;
    // The listener is closed only after the join, because the thread polls it until then.
    thread_.join();
    close(listener_);
}

std::string ResettingServer::address(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int unusedLoopbackPort() {
    int port = 0;
    // Listening briefly makes the system pick a free port. After the close, connections to it are
    // refused unless another process takes it.
    const int fd = listenOnLoopback(port);
    close(fd);
    return port;
}

}  // namespace test_support
