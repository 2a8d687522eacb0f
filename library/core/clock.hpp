// The number in a temporary file's name and the pause after a deletion. Programs use the real ones
// (a random number nobody can predict, a real sleep); tests replace them to fix the names and to
// count pauses without sleeping. HostClock::real() lives with the host layer (load/host_clock.cpp).
#pragma once

#include <cstdint>
#include <functional>

namespace rssex {

struct HostClock {
    std::function<uint32_t()> nameNumber;
    std::function<void(int milliseconds)> pause;
    static HostClock real();
};

}  // namespace rssex
