/*
 * Checks that adding to the saved score stops at the limits of int, by writing a balance to an
 * in-memory store, paying an amount in and reading the score back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/MemoryPrefStore.h"
#include "shared/SavedProgress.h"

namespace {

TEST(SavedProgress, CoinsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    struct Case {
        int balance;
        int paid;
        int expected;
    };
    // In the second row 2147483600 + 100 would be 2147483700, which is above INT_MAX (2147483647),
    // so the limit itself is expected. The last row stays in range and must come out exact.
    const Case cases[] = {
        {5, 7, 12},
        {2147483600, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 10, -100, INT_MIN},
        {2147483600, -100, 2147483500},
    };
    for (const Case& c : cases) {
        engine::MemoryPrefStore store;
        shared::SavedProgress progress(store);
        store.write(shared::PrefKeys::Score, c.balance);
        progress.addScore(c.paid);
        EXPECT_EQ(progress.score(), c.expected) << c.balance << " + " << c.paid;
    }
}

}  // namespace
