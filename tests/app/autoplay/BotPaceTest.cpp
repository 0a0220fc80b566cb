#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/BotPace.h"
#include "support/TestWorld.h"

namespace {

using game::BotPace;
using game::Pace;

// A pace whose move stick writes are recorded with their game time; the bot
// is played by the test, which states its wish before each frame.
struct PaceRig {
    explicit PaceRig(Pace pace)
        : pace(tw.world(), pace, 7, [this](const glm::vec2& v) { sticks.push_back({tw->time().time, v}); }) {}

    template <class Wish>
    void run(double seconds, Wish wish) {
        const double end = tw->time().time + seconds;
        while (tw->time().time < end) {
            wish();
            pace.apply();
            tw.frame();
        }
    }

    struct Write {
        double at;
        glm::vec2 stick;
    };
    test_support::TestWorld tw;
    BotPace pace;
    std::vector<Write> sticks;
};

float degreesBetween(const glm::vec2& a, const glm::vec2& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(BotPace, AtFullPaceTheStickLandsAtOnceAndAtAPersonsPaceAReactionLaterAndALittleOff) {
    PaceRig full(Pace::Full);
    full.pace.stick({0.0f, 1.0f});
    ASSERT_EQ(full.sticks.size(), 1u);
    EXPECT_EQ(full.sticks[0].stick, glm::vec2(0.0f, 1.0f));

    PaceRig human(Pace::Human);
    const double start = human.tw->time().time;
    human.run(1.0, [&] { human.pace.stick({1.0f, 0.0f}); });
    ASSERT_EQ(human.sticks.size(), 1u) << "one wish, one change";
    EXPECT_GE(human.sticks[0].at - start, BotPace::kReactionSeconds - 1e-6);
    EXPECT_LT(human.sticks[0].at - start, BotPace::kReactionSeconds + 0.05);
    const float off = degreesBetween(human.sticks[0].stick, {1.0f, 0.0f});
    EXPECT_LE(off, BotPace::kAimErrorDegrees + 0.01f);
}

TEST(BotPace, AtAPersonsPaceTheStickChangesAtMostEveryChangeTimeAndTurnsNoFasterThanAThumb) {
    PaceRig human(Pace::Human);
    // Wished to swing from right to left and back every frame.
    bool right = true;
    human.run(4.0, [&] {
        human.pace.stick(right ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f));
        right = !right;
    });
    human.run(3.0, [&] { human.pace.stick({-1.0f, 0.0f}); });
    ASSERT_GE(human.sticks.size(), 3u);
    for (std::size_t i = 1; i < human.sticks.size(); ++i) {
        const double apart = human.sticks[i].at - human.sticks[i - 1].at;
        EXPECT_GE(apart, BotPace::kChangeSeconds - 1e-6) << "change " << i;
        const float most = BotPace::kTurnDegreesPerSecond * static_cast<float>(apart) + 0.01f;
        EXPECT_LE(degreesBetween(human.sticks[i - 1].stick, human.sticks[i].stick), most) << "change " << i;
    }
    EXPECT_LE(degreesBetween(human.sticks.back().stick, {-1.0f, 0.0f}), BotPace::kAimErrorDegrees + 0.01f)
        << "a steady wish is reached in the end";
}

// Tapping the fly button for its effect: a person taps once and waits to
// see it; mashing the attack goes as fast as a change time allows.
TEST(BotPace, ATapIsNotRepeatedBeforeItsEffectCouldBeSeenAndAMashedButtonOnceAChangeTime) {
    struct Case {
        BotPace::Use use;
        double least;  // between two presses
    };
    for (const Case c : {Case{BotPace::Use::Tap, BotPace::kSeenSeconds}, Case{BotPace::Use::Mash, BotPace::kChangeSeconds}}) {
        PaceRig human(Pace::Human);
        auto& input = engine::ensureInput(human.tw.world());
        std::vector<double> presses;
        bool down = false;
        human.run(3.0, [&] {
            // As the bot taps: down one frame, up the next.
            down = !down;
            human.pace.button(engine::InputDevice::Keyboard, "x", down, c.use);
            if (input.pressed(engine::InputDevice::Keyboard, "x")) presses.push_back(human.tw->time().time);
        });
        ASSERT_GE(presses.size(), 3u) << static_cast<int>(c.use);
        for (std::size_t i = 1; i < presses.size(); ++i)
            EXPECT_GE(presses[i] - presses[i - 1], c.least - 1e-6) << static_cast<int>(c.use) << " press " << i;
        EXPECT_LE(presses.size(), static_cast<std::size_t>(3.0 / c.least) + 1) << static_cast<int>(c.use);
    }
}

}  // namespace
