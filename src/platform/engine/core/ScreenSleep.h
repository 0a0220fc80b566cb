#pragma once

namespace engine {

// The platform's screen-sleep timeout: how long the screen may stay idle
// before it dims and locks.
class ScreenSleep {
public:
    // The platform's value for a screen that never sleeps.
    static constexpr int kNeverSleep = -1;
    // What the platform decides by itself.
    static constexpr int kSystemSetting = -2;

    virtual ~ScreenSleep() = default;
    virtual void setSleepTimeout(int seconds) = 0;
};

// Keeps the last timeout instead of telling a platform (tests, headless runs).
class RecordingScreenSleep final : public ScreenSleep {
public:
    void setSleepTimeout(int seconds) override { timeout = seconds; }
    int timeout = kSystemSetting;
};

}  // namespace engine
