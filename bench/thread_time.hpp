// The CPU time of the calling thread: the parse benches time with it, so that other work on a shared
// machine (which stretches wall time by whole scheduler slices) does not distort the per-byte ratios
// they compare.
#pragma once

#include <ctime>

inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
