// The real clock of HostClock: an unpredictable number for temporary file names and a real sleep.
#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/clock.hpp"

namespace rssex {

HostClock HostClock::real() {
    return HostClock{[] {
                         uint32_t number = 0;
                         if (::getrandom(&number, sizeof number, 0) == static_cast<ssize_t>(sizeof number))
                             return number;
                         // No entropy source: the clock and the process still make names another process cannot
                         // take unnoticed, because temporary files are always created exclusively.
                         timespec now{};
                         clock_gettime(CLOCK_MONOTONIC, &now);
                         return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec << 20) ^
                                static_cast<uint32_t>(::getpid());
                     },
                     [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }};
}

}  // namespace rssex
