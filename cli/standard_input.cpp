/*
 * Turns standard input into a named file for code that can only load by path. copy() makes the
 * file, puts it under the signal watch and fills it until end of input; path() then names it and
 * the destructor removes it. An empty path_ means no file was made.
 */
#include "standard_input.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "load/host.hpp"

namespace rssex {

StandardInputFile::~StandardInputFile() {
    // Unlinked while still watched, so a signal between the two steps cannot leave the file
    // behind.
    if (!path_.empty()) ::unlink(path_.c_str());
    watch_.release();
}

std::string StandardInputFile::copy() {
    std::string pattern = host::tempFolder() + "rssex-stdin-XXXXXX";
    int fd = -1;
    {
        // Made and watched as one step: a signal in between would leave the file behind.
        const host::SignalsHeld held;
        fd = ::mkstemp(pattern.data());
        if (fd < 0) return "cannot create a temporary file in " + host::tempFolder() + ": " + std::strerror(errno);
        path_ = pattern;
        watch_.watch(path_);
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The text is built before close, which may change errno.
            const std::string error = std::string("cannot read standard input: ") + std::strerror(errno);
            ::close(fd);
            return error;
        }
        if (got == 0) break;
        if (!host::writeAll(fd, buffer, static_cast<size_t>(got))) {
            const std::string error = "cannot write " + path_ + ": " + std::strerror(errno);
            ::close(fd);
            return error;
        }
    }
    if (::close(fd) != 0) return "cannot write " + path_ + ": " + std::strerror(errno);
    return {};
}

}  // namespace rssex
