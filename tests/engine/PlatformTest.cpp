#include <gtest/gtest.h>

#include "engine/platform/SystemAddressOpener.h"

namespace {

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

}  // namespace
