// promo-server: the studio's promotion catalog, fallback list and pictures
// on loopback, for play and tests.
#include <csignal>
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "PromoArt.h"
#include "PromoServer.h"

namespace {

// Turns the command line into ServerOptions, starts a PromoServer and keeps it running until
// SIGINT or SIGTERM. Options are read left to right into one options object. Once start()
// succeeds, the real addresses go to stdout and, on request, to files. The handler does no more
// than set this flag, in a type a signal handler may write; main polls it every 100 ms and does
// the actual shutdown. Exit codes are 2 for a bad command line, 1 for a failed operation and 0
// otherwise.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

const char* kUsage =
    "usage: promo-server [options]\n"
    "  --content DIR       the promo folder: catalog.json, fallback.json, images/ (default: the built-in content)\n"
    "  --host HOST         address to listen on (default 127.0.0.1)\n"
    "  --http-port N       catalog and images over http (default 0: any free port)\n"
    "  --https-port N      fallback list and images over https (default 0: any free port)\n"
    "  --ca-out PATH       write the authority of this run's TLS certificate (PEM) there\n"
    "  --ready-file PATH   once listening, write the game's options there: --catalog BASE --fallback BASE\n"
    "  --no-https          no https listener: the fallback list over http too (what a web page can trust)\n"
    "  --web-root DIR      also serve DIR's files over http, such as the web build's page (build/web)\n"
    "  --make-art DIR      draw the promotion pictures into DIR and exit\n"
    "  --help\n";

// Accepts the text only if the number uses all of it: "8080" passes, while "80x", "" and "70000"
// fail. "-1" fails too, so --no-https alone can switch TLS off. `out` may already hold a rejected
// number, so use it only after true.
bool parsePort(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 65535;
}

// A failed open leaves the stream in a failed state, so the closing check reports that as well.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    promo_server::ServerOptions options;
    options.content = PROMO_CONTENT_DIR;
    std::string caOut, readyFile;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so the loop's own ++i steps past it: with "--host X --help",
        // `i` goes from 0 to 1 here, then to 2. The pointer stays valid because `args` never
        // changes.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                std::cerr << "promo-server: " << a << " needs a value\n";
                return nullptr;
            }
            return &args[++i];
        };
        // The && in the branches below calls value() only after the name matched, so no other
        // option consumes an argument.
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--content" && (v = value())) {
            options.content = *v;
        } else if (a == "--no-https") {
            options.httpsPort = -1;
        } else if (a == "--web-root" && (v = value())) {
            options.webRoot = *v;
        } else if (a == "--host" && (v = value())) {
            options.host = *v;
        } else if ((a == "--http-port" || a == "--https-port") && (v = value())) {
            if (!parsePort(*v, a == "--http-port" ? options.httpPort : options.httpsPort)) {
                std::cerr << "promo-server: " << a << " needs a port number, not '" << *v << "'\n";
                return 2;
            }
        } else if (a == "--ca-out" && (v = value())) {
            caOut = *v;
        } else if (a == "--ready-file" && (v = value())) {
            readyFile = *v;
        } else if (a == "--make-art" && (v = value())) {
            // Acts at once: later arguments are not read and no server starts.
            const std::string error = promo_server::makeArt(*v);
            if (!error.empty()) std::cerr << "promo-server: " << error << "\n";
            return error.empty() ? 0 : 1;
        } else {
            if (!v) std::cerr << "promo-server: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }

    promo_server::PromoServer server(options);
    if (const std::string error = server.start(); !error.empty()) {
        std::cerr << "promo-server: " << error << "\n";
        return 1;
    }
    if (!caOut.empty() && !writeText(caOut, server.caPem())) {
        std::cerr << "promo-server: cannot write " << caOut << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // `options` still holds the requested port, where 0 means any free one, so the test is >= 0;
    // the bound port comes from the server.
    const std::string fallbackBase = options.httpsPort >= 0 ? server.httpsBase() : server.httpBase();
    std::cout << "promo-server: catalog " << server.httpBase() << "/games/getjson, fallback " << fallbackBase
              << "/things/bJK7.json" << std::endl;
    if (!options.webRoot.empty()) std::cout << "promo-server: the game at " << server.httpBase() << "/" << std::endl;
    // Written last, so whoever waits for this file finds the listeners up and the --ca-out file
    // already written.
    if (!readyFile.empty() &&
        !writeText(readyFile, "--catalog " + server.httpBase() + " --fallback " + fallbackBase + "\n")) {
        std::cerr << "promo-server: cannot write " << readyFile << "\n";
        return 1;
    }
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
