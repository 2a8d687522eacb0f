// Files that must not outlive the process when SIGINT, SIGTERM or SIGHUP ends it: temporary files of a
// load and the staging file of a write. While a file is watched, such a signal removes it before the
// process ends with the status the signal gives. The handler is put in place only where the signal
// would end the process anyway (its disposition is the default one); a program with handlers of its
// own keeps them and ends its loads and writes the usual way.
#pragma once

#include <signal.h>

#include <string>

namespace rssex::host {

class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    ~RemovedOnSignal() { release(); }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    RemovedOnSignal(RemovedOnSignal&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;

    // Starts watching `path` (an absolute or relative name as the process would unlink it). A path
    // too long for the fixed table, or a full table, is not watched.
    void watch(const std::string& path);
    // Stops watching; the file is left alone from then on.
    void release();

private:
    int slot_ = -1;
};

// Holds back SIGINT, SIGTERM and SIGHUP for its lifetime, so that creating a file and watching it
// happen as one step. A signal that arrives meanwhile is delivered when the scope ends.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;  // the mask before
};

}  // namespace rssex::host
