#pragma once

// While one lives, the termination signals (SIGTERM, and SIGINT, which
// Ctrl+C at a terminal sends) no longer end the program at once but are
// noted, so that a program without windows can stop what it runs and end
// the way a stop ends it. A second signal of the same kind ends the program
// as it always would, should the first not be acted on. The signals' earlier
// handling comes back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a termination signal arrived since this object was made.
    bool arrived() const;
};
