/*
 * Exercises HTTP requests end to end against a real server on the loopback interface, while a test
 * world runs frames on the test's own thread. The Web fixture joins the two: it fills the server
 * with canned replies, start() puts a web system into the world, and finish() runs frames until a
 * request is ready or patience runs out. A request made before start() finds no web system, which
 * one test relies on. Frame times are recorded on the way, so tests can also show that slow
 * transfers leave the frame loop free. The last test needs no server and checks the address
 * helpers alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/WebSystem.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"

using namespace std::chrono_literals;
using engine::WebRequest;
using Outcome = engine::WebRequest::Outcome;
using test_support::LoopbackHttpServer;
using test_support::TestWorld;

namespace {

// Upper bound for the polling loops, in real time. It must stay well above the slowest reply a
// test waits for, such as the 1.5 s timeout of the stall.
constexpr auto kPatience = 10s;

// A frame that takes this long means a request held up the main thread
// (the stall and the trickle below last longer than that in one piece).
constexpr auto kBlockedFrame = 500ms;

// Also called for the TLS server of the certificate test, so both servers answer the same paths.
// Replies must not depend on the fixture for that reason.
void serveDocuments(LoopbackHttpServer& server) {
    auto& s = server.server();
    s.Get("/doc", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/doc"); });
    // One header line of 1 MB, ten times what curl takes.
    s.Get("/huge-header", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Padding", std::string(1u << 20, 'p'));
        res.set_content("hello", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // 100 MB announced up front, and 100 MB without a length.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // 100u << 20 is 104857600 bytes, 25 times the 4194304 the error text names. The announced
        // length lets a client refuse early; the chunked variant below can be caught only by
        // counting what arrives.
        res.set_content_provider(100u << 20, "application/octet-stream",
                                 [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                     // The length passed in is what remains of the reply, so the
                                     // last chunk must not exceed it. The cap of 64 KiB keeps the
                                     // server from building the whole body in memory.
                                     const std::string chunk(std::min<std::size_t>(length, 64 * 1024), 'x');
                                     return sink.write(chunk.data(), chunk.size());
                                 });
    });
    s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
        // The counter lives in the lambda, which is built anew for each request, so a second
        // download starts from zero again.
        res.set_chunked_content_provider("application/octet-stream", [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
            const std::string chunk(64 * 1024, 'x');
            sent += chunk.size();
            // 1600 chunks of 65536 bytes make exactly 100 MB; the 1601st call goes over and ends
            // the reply instead of writing.
            if (sent > (100u << 20)) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });
}

// Members are destroyed in reverse order: the world goes before the server, so the web system's
// transfers end while the server object still exists. Keep the server declared first.
struct Web : ::testing::Test {
    LoopbackHttpServer server;
    TestWorld tw;
    engine::WebSettings settings;
    engine::WebSystem* web = nullptr;
    std::chrono::steady_clock::duration longestFrame{};

    Web() { serveDocuments(server); }

    // Call it once per test and before the first request. Tests that need special settings pass
    // them here, since the system receives them at construction.
    engine::WebSystem& start(engine::WebSettings s = {}) {
        web = &tw->addSystem<engine::WebSystem>(tw.world(), std::move(s));
        return *web;
    }

    // Runs frames until the request is ready (false after kPatience).
    bool finish(const engine::WebRequest& request) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!request.ready() && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(2ms);
        }
        // Asked again after the loop, so a request that became ready in the last frame counts even
        // when the deadline has passed.
        return request.ready();
    }

    // Only the world's frame is timed, not the sleeps between frames. The maximum builds up over
    // the whole test, so one blocked frame stays visible to a check at the end.
    void frame() {
        const auto begin = std::chrono::steady_clock::now();
        tw.frame();
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - begin);
    }
};

// One path and everything its request must show at the end. The body is the text handed to the
// caller, which is empty for replies that were cut off.
struct DocumentCase {
    const char* path;
    Outcome outcome;
    long status;
    const char* errorFragment;  // "" for none
    const char* body;
};

class Documents : public Web, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(Documents, EndWithTheirOutcomeStatusAndErrorText) {
    // The table rows hold string literals, so the const char* members stay valid for the whole
    // run.
    const DocumentCase& c = GetParam();
    start();
    auto request = WebRequest::get(tw.world(), server.address(c.path));
    ASSERT_TRUE(finish(*request)) << c.path;
    EXPECT_EQ(request->outcome(), c.outcome) << c.path << ": " << request->error();
    EXPECT_EQ(request->status(), c.status) << c.path;
    // An empty fragment needs its own branch: find("") matches at position 0 of any string, so a
    // stray error text on a success would go unnoticed.
    if (*c.errorFragment == '\0')
        EXPECT_EQ(request->error(), "") << c.path;
    else
        EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << c.path << ": " << request->error();
    EXPECT_EQ(request->text(), c.body) << c.path;
}

// The status is that of the last reply received, even when the transfer then fails: the redirect
// to a file address keeps 302, and the oversized replies keep 200 with an empty text. An HTTP
// error still hands out its body, as "/missing" shows. Fragments such as "rotocol" leave out the
// first letter so that either case matches.
INSTANTIATE_TEST_SUITE_P(
    Replies, Documents,
    ::testing::Values(DocumentCase{"/doc", Outcome::Succeeded, 200, "", "hello"},
                      DocumentCase{"/moved", Outcome::Succeeded, 200, "", "hello"},
                      DocumentCase{"/missing", Outcome::HttpError, 404, "404", "no such page"},
                      DocumentCase{"/broken", Outcome::HttpError, 500, "500", ""},
                      DocumentCase{"/to-file", Outcome::NetworkError, 302, "rotocol", ""},
                      DocumentCase{"/huge", Outcome::NetworkError, 200, "larger than 4194304 bytes", ""},
                      DocumentCase{"/huge-chunked", Outcome::NetworkError, 200, "larger than 4194304 bytes", ""},
                      DocumentCase{"/huge-header", Outcome::NetworkError, 200, "reply header larger than 102400 bytes", ""}));

// No frame runs between get() and the checks, so the refusal has to happen inside get() itself.
// The list mixes other schemes, a missing host, a space in the host, a relative path and an empty
// string.
TEST_F(Web, RefusedAddressesFailAtOnceWithoutANetworkRound) {
    start();
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "http://",
                                "http:// spaced.example/", "/games/getjson", ""}) {
        auto request = WebRequest::get(tw.world(), address);
        EXPECT_TRUE(request->ready()) << address;
        EXPECT_EQ(request->outcome(), Outcome::NetworkError) << address;
        EXPECT_NE(request->error().find("not an http or https address"), std::string::npos) << address;
    }
}

TEST_F(Web, ConnectionRefusedAndResetMidBodyAreNetworkErrors) {
    start();
    test_support::ResettingServer resetting(100'000, 1'000);
    // Both requests are started before either is awaited, so the frames that finish the first also
    // carry the second along.
    auto refused = WebRequest::get(tw.world(), "http://127.0.0.1:" + std::to_string(test_support::unusedLoopbackPort()) + "/");
    auto reset = WebRequest::get(tw.world(), resetting.address("/catalog"));
    ASSERT_TRUE(finish(*refused));
    ASSERT_TRUE(finish(*reset));
    EXPECT_EQ(refused->outcome(), Outcome::NetworkError);
    EXPECT_NE(refused->error().find("onnect"), std::string::npos) << refused->error();
    EXPECT_EQ(reset->outcome(), Outcome::NetworkError);
    EXPECT_FALSE(reset->error().empty());
    EXPECT_TRUE(reset->text().empty()) << "a partial body is not handed out";
}

TEST_F(Web, AStalledServerTimesOutWithoutHoldingUpAFrame) {
    // The handler's wait is given 30 s, twenty times the request's total timeout, so it is the
    // client that gives up first.
    server.server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        server.waitForStop(30s);
        res.set_content("late", "text/plain");
    });
    engine::WebSettings s;
    // Longer than kBlockedFrame, so a frame that waited for the transfer would be caught, and
    // shorter than kPatience, so finish() lives to see the timeout.
    s.totalTimeout = 1500ms;
    start(s);
    auto request = WebRequest::get(tw.world(), server.address("/stall"));
    // Five frames without sleeps take far less than the timeout, so the request must still be open
    // afterwards.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(request->ready());
    ASSERT_TRUE(finish(*request));
    EXPECT_EQ(request->outcome(), Outcome::NetworkError);
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
    EXPECT_LT(longestFrame, kBlockedFrame);
}

TEST_F(Web, ASlowTrickleArrivesWholeWhileFramesRunOn) {
    server.server().Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // Not a text type: httplib would compress it and send it all at the end.
        res.set_chunked_content_provider("application/octet-stream", [n = 0](std::size_t, httplib::DataSink& sink) mutable {
            // After 26 letters, at 40 ms each, the reply has taken at least 1040 ms. The counter
            // runs from 0 for 'a' to 25 for 'z'.
            if (n == 26) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(40ms);
            const char c = static_cast<char>('a' + n++);
            return sink.write(&c, 1);
        });
    });
    start();
    auto request = WebRequest::get(tw.world(), server.address("/trickle"));
    // The loop is written out instead of using finish() because the number of frames is itself the
    // evidence: a request that blocked would be ready after very few.
    int framesWhileLoading = 0;
    while (!request->ready() && framesWhileLoading < 10'000) {
        frame();
        ++framesWhileLoading;
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(request->ready());
    EXPECT_EQ(request->text(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(framesWhileLoading, 20) << "a second of trickle spans many frames";
    EXPECT_LT(longestFrame, kBlockedFrame);
}

TEST_F(Web, DroppingTheLastHandleCancelsTheTransfer) {
    // Both flags are set on the server's threads and read here, hence atomics.
    std::atomic<bool> streaming{false};
    std::atomic<bool> clientGone{false};
    server.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream",
            [&](std::size_t, httplib::DataSink& sink) {
                // Tells the test that the body is flowing. Dropping the handle before that could
                // cancel a transfer that never reached the server, and the release callback would
                // then never report.
                streaming = true;
                std::this_thread::sleep_for(10ms);
                return sink.write("x", 1);
            },
            // Called once the reply ends; not a success when the client left.
            [&](bool success) { clientGone = !success; });
    });
    start();
    auto request = WebRequest::get(tw.world(), server.address("/endless"));
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!streaming && std::chrono::steady_clock::now() < deadline) frame();
    ASSERT_TRUE(streaming);
    ASSERT_FALSE(request->ready());
    // This was the test's only handle. From here the server's release callback is the way to see
    // that the connection was closed.
    request.reset();
    deadline = std::chrono::steady_clock::now() + kPatience;
    while (!clientGone && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(clientGone) << "the worker let go of the connection";
    EXPECT_EQ(web->inFlight(), 0u);
}

// The request runs in a second world that is destroyed at the end of the inner scope, while the
// handle stays outside. The handler waits, so the reply cannot arrive in the single frame and the
// outcome must come from the teardown.
TEST_F(Web, ARequestThatOutlivesItsWorldEndsCancelled) {
    server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        server.waitForStop(30s);
        res.set_content("late", "text/plain");
    });
    std::shared_ptr<WebRequest> request;
    {
        TestWorld other;
        other->addSystem<engine::WebSystem>(other.world());
        request = WebRequest::get(other.world(), server.address("/slow"));
        other.frame();
    }
    EXPECT_TRUE(request->ready());
    EXPECT_EQ(request->outcome(), Outcome::Cancelled);
    request->cancel();  // harmless after the world
}

TEST_F(Web, ARoutineAwaitsTheRequestAndSeesItInTheFrameItIsHandedOver) {
    struct Fetcher : engine::Component {
        std::string body;
        std::uint64_t resumedFrame = 0;
        // The address is taken by value because a coroutine keeps its parameters across
        // suspensions; a reference to the caller's temporary would dangle after the co_await.
        engine::Routine fetch(std::string address) {
            auto request = WebRequest::get(world(), address);
            co_await request;
            body = request->text();
            // Written last, after the body: the loop below takes a nonzero value as the sign that
            // the routine has resumed.
            resumedFrame = world().time().frameCount;
        }
    };
    start();
    auto& fetcher = tw->createObject("Loader").addComponent<Fetcher>();
    fetcher.startRoutine(fetcher.fetch(server.address("/doc")));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (fetcher.resumedFrame == 0 && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(fetcher.body, "hello");
    EXPECT_GT(fetcher.resumedFrame, 1u) << "never in the frame that started it";
}

TEST_F(Web, OfflineReportsNoNetworkAndEveryRequestFails) {
    engine::WebSettings s;
    s.offline = true;
    // The probe claims a working network, so the NotReachable result can only come from the
    // offline flag taking precedence.
    s.reachabilityProbe = [] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; };
    start(s);
    EXPECT_EQ(engine::networkReachability(tw.world()), engine::NetworkReachability::NotReachable);
    auto request = WebRequest::get(tw.world(), server.address("/doc"));
    ASSERT_TRUE(request->ready());
    EXPECT_EQ(request->outcome(), Outcome::NetworkError);
    EXPECT_FALSE(request->error().empty());
}

// start() is left out on purpose. The image request still yields a texture that is not null, and
// decoded() is what tells a caller that it is not the requested picture.
TEST_F(Web, WithoutAWebSystemRequestsFailAndNothingIsReachable) {
    EXPECT_EQ(engine::networkReachability(tw.world()), engine::NetworkReachability::NotReachable);
    auto request = WebRequest::get(tw.world(), server.address("/doc"));
    EXPECT_TRUE(request->ready());
    EXPECT_FALSE(request->error().empty());
    auto image = engine::ImageRequest::get(tw.world(), server.address("/doc"));
    ASSERT_TRUE(image->ready());
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_FALSE(image->decoded());
}

TEST_F(Web, HttpsTrustsOnlyVerifiedCertificates) {
    // The fixture's constructor filled the plain server only, so this one needs its documents too.
    LoopbackHttpServer secure(true);
    serveDocuments(secure);
    engine::WebSettings untrusting;  // the system's CAs do not know the test certificate
    auto& plain = start(untrusting);
    auto refused = plain.get(secure.address("/doc"));
    ASSERT_TRUE(finish(*refused));
    EXPECT_EQ(refused->outcome(), Outcome::NetworkError);
    EXPECT_NE(refused->error().find("certificate"), std::string::npos) << refused->error();
    EXPECT_TRUE(refused->text().empty());

    // A second world holds a system with other settings, leaving the first as it was. The same
    // server and path are asked in both, so the CA file is what makes the difference.
    TestWorld trusting;
    engine::WebSettings s;
    s.caFile = test_support::testCertificateFile();
    auto& web2 = trusting->addSystem<engine::WebSystem>(trusting.world(), s);
    auto accepted = web2.get(secure.address("/doc"));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // finish() would run frames of the fixture's world, not of this one, so the loop is repeated
    // here.
    while (!accepted->ready() && std::chrono::steady_clock::now() < deadline) {
        trusting.frame();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(accepted->outcome(), Outcome::Succeeded) << accepted->error();
    EXPECT_EQ(accepted->text(), "hello");
}

TEST(Reachability, LoopbackHostsAndTheHostsOfAddresses) {
    for (const char* host : {"localhost", "127.0.0.1", "127.4.5.6", "::1", "[::1]"})
        EXPECT_TRUE(engine::isLoopbackHost(host)) << host;
    for (const char* host : {"", "example.com", "10.0.0.1", "128.0.0.1", "::2", "localhost.example"})
        EXPECT_FALSE(engine::isLoopbackHost(host)) << host;
    // The host comes without port, path or user part, while an IPv6 host keeps its brackets. That
    // is why isLoopbackHost() has to take "[::1]" as well as "::1".
    EXPECT_EQ(engine::addressHost("http://127.0.0.1:8080/games/getjson"), "127.0.0.1");
    EXPECT_EQ(engine::addressHost("https://user@promo.example/things/bJK7.json"), "promo.example");
    EXPECT_EQ(engine::addressHost("http://[::1]:9/"), "[::1]");
    EXPECT_EQ(engine::addressHost("not an address"), "");
    EXPECT_EQ(engine::desktopReachability({"127.0.0.1"}), engine::NetworkReachability::ReachableViaLocalAreaNetwork)
        << "a service on this machine is always reachable";
}

}  // namespace
