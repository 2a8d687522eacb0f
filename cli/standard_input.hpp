// `-` as a file name: the library loads files only, so standard input is copied into a temporary file
// that the command then loads like any other. The file is made by mkstemp in $TMPDIR (or /tmp when
// that is unset or empty), readable by its owner only, and removed when the object goes, also after
// a failure, or when SIGINT, SIGTERM or SIGHUP ends the process meanwhile.
#pragma once

#include <string>

#include "load/removed_on_signal.hpp"

namespace rssex {

class StandardInputFile {
public:
    StandardInputFile() = default;
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    // Copies all of standard input into a new temporary file; the error, in one line, when it could not.
    std::string copy();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    host::RemovedOnSignal watch_;
};

}  // namespace rssex
