// A temporary file that belongs to the call that made it from creation to removal. It is created
// exclusively (mode 0600, no link followed) under a name made from a number nobody can predict, kept
// open, and everything written to it and read back from it goes through that open file, never again
// through its name, which another process could have replaced in the meantime. While it lives it is
// removed if SIGINT, SIGTERM or SIGHUP ends the process.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "load/removed_on_signal.hpp"

namespace rssex::host {

// Eight upper-case hexadecimal digits of the number and a letter from its remainder by 26, the
// number taken as a signed 32-bit value with the sign of the remainder dropped: 0xFFFFFFFF gives
// "FFFFFFFFB".
std::string temporaryFileName(uint32_t number);

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file stem + temporaryFileName(n) for a number n from nextNumber, drawing again
    // while the name is taken. The stem is the folder with its trailing '/' and an optional prefix.
    std::error_code create(const std::string& stem, const std::function<uint32_t()>& nextNumber);

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Appends bytes at the end of the file.
    std::error_code append(std::string_view bytes);
    // Reads from `offset` on into `into`: the count read, 0 at the end, -1 on an error.
    std::ptrdiff_t readAt(size_t offset, std::span<uint8_t> into) const;
    // The whole file as written so far.
    std::error_code readAll(std::vector<uint8_t>& bytes) const;

    // Closes the file and removes it when its name still leads to it; true when it was removed.
    bool remove();
    // Closes the file and leaves it in place for the caller; the name it had.
    std::string release();

private:
    int fd_ = -1;
    std::string path_;
    RemovedOnSignal watch_;
};

}  // namespace rssex::host
