/*
 * Checks which addresses may be passed to an outside program and how that program is run. The
 * address test is a plain table; the fixture tests write a shell script into a fresh folder, hand
 * its path to SystemAddressOpener and poll running() until the child has ended. The outcome is
 * read from the log, which SetUp starts capturing before a test builds its opener.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/SystemAddressOpener.h"

namespace {

namespace fs = std::filesystem;

TEST(AddressOpener, OpensOnlyWebAddressesWithAHost) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://store.example/details?id=com.studio.game", true},
        {"http://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"--help", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::isOpenableAddress(c.address), c.openable) << c.address;
}

// A stand-in for xdg-open, as a shell script in a fresh folder.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs this writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "opener-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log.capture();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string script(const std::string& body) {
        const fs::path path = dir_ / "opener";
        // The temporary stream closes at the end of this statement. A script still open for
        // writing could not be executed.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    // Waits (in real time: a child process is involved) for the openers to end.
    static bool allFinished(engine::SystemAddressOpener& opener) {
        // Gives up after 400 rounds of 25 ms, about 10 s, so a stuck child fails the test instead
        // of hanging it.
        for (int i = 0; i < 400 && opener.running() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return opener.running() == 0;
    }

    fs::path dir_;
    engine::Log log;
};

TEST_F(FakeOpener, TheGameGoesOnWhileTheOpenerRuns) {
    // The script's last command tests for this file and sets the exit status: 0 when released, 1
    // after its 100 rounds ran out. The empty log below therefore also proves that the release was
    // seen.
    const fs::path release = dir_ / "release";
    // Ends when released, or by itself after about 10 s with a failure.
    engine::SystemAddressOpener opener(
        log, script("i=0; while [ ! -e '" + release.string() +
                    "' ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; [ -e '" + release.string() + "' ]"));
    opener.open("https://example.org/");
    EXPECT_EQ(opener.running(), 1u) << "open() waited for the opener to finish";
    std::ofstream(release) << "go";
    EXPECT_TRUE(allFinished(opener));
    EXPECT_EQ(log.captured().size(), 0u);
}

TEST_F(FakeOpener, AnOpenerThatFailsIsReported) {
    engine::SystemAddressOpener opener(log, script("exit 7"));
    opener.open("https://example.org/page");
    EXPECT_TRUE(allFinished(opener));
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_EQ(log.captured()[0].text, "Platform: [https://example.org/page] " + (dir_ / "opener").string() +
                                          " could not open it (exit 7)");
}

}  // namespace
