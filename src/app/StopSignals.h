#pragma once

#include <csignal>
#include <string>

namespace game {

// SIGTERM, SIGHUP and SIGINT end the run as a quit does: the loop sees the
// request, the run ends and the store closes. A second one ends the process
// at once (the handler is reset after its first signal). SIGPIPE is ignored:
// a reader of stdout that went away is no reason to lose the run.
// Installed for the object's life; one at a time.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to end, 0 for none.
    int received() const;
    static std::string nameOf(int signal);

private:
    struct sigaction previous_[4] = {};
};

}  // namespace game
