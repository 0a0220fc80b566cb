/*
 * Turns stop signals into a number the run can poll. The constructor installs a handler that only
 * stores the signal, received() reads it back, and the destructor restores the earlier actions.
 */
#include "app/StopSignals.h"

#include <iterator>

namespace game {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// All a handler may touch: the one value it writes.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void recordStop(int signal) { receivedSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal left from an earlier object does not end this
    // run.
    receivedSignal = 0;
    struct sigaction stop {};
    stop.sa_handler = recordStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &stop, &previous_[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The slot after the stop signals, index 3, keeps the earlier SIGPIPE action for the
    // destructor.
    sigaction(SIGPIPE, &ignore, &previous_[std::size(kStopSignals)]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
    sigaction(SIGPIPE, &previous_[std::size(kStopSignals)], nullptr);
}

int StopSignals::received() const { return receivedSignal; }

std::string StopSignals::nameOf(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        default: return "signal " + std::to_string(signal);
    }
}

}  // namespace game
