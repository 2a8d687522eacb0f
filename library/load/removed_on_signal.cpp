#include "load/removed_on_signal.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace rssex::host {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A fixed table the signal handler can read without allocating or locking: a slot is Free, being
// Filled by its owner, or Armed with a complete path.
enum SlotState : int { Free, Filling, Armed };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX] = {};
};

constexpr size_t kSlotCount = 64;
// Initialised at compile time: a table built when the program starts would touch all its pages.
constinit std::array<Slot, kSlotCount> slots{};

void removeWatchedFiles(int signalNumber) {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == Armed) ::unlink(slot.path);
    }
    errno = savedErrno;
    // SA_RESETHAND has put the default action back; the signal, held while this handler runs, ends
    // the process as soon as the handler returns.
    ::raise(signalNumber);
}

void installHandlers() {
    for (const int signalNumber : kSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;  // not ours to change
        struct sigaction ours {};
        ours.sa_handler = removeWatchedFiles;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &ours, nullptr);
    }
}

}  // namespace

void RemovedOnSignal::watch(const std::string& path) {
    release();
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    if (path.empty() || path.size() >= PATH_MAX) return;
    for (size_t i = 0; i < kSlotCount; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(Armed, std::memory_order_release);
        slot_ = static_cast<int>(i);
        return;
    }
}

void RemovedOnSignal::release() {
    if (slot_ < 0) return;
    slots[static_cast<size_t>(slot_)].state.store(Free, std::memory_order_release);
    slot_ = -1;
}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : kSignals) sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace rssex::host
