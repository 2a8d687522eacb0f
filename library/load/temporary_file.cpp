/*
 * Ties a file on disk to one object through an open descriptor. Creation draws names until one is
 * free, then sets the descriptor, the path and the signal watch together; appending and reading
 * need only the descriptor. Removal and release both put the object back in its empty state, with
 * the descriptor at -1, so it can create another file afterwards.
 */
#include "load/temporary_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rssex::host {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Enough draws to get past any number of names a neighbour could have planted by chance; a folder
// where every draw is taken is refused instead of searched for ever.
constexpr int kMaximumDraws = 1000;

}  // namespace

// The sign is dropped because a negative remainder would give a character before 'A'. For example,
// 0x80000000 is negative as a signed value, its remainder is -24, and the name is "80000000Y".
std::string temporaryFileName(uint32_t number) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(number));
    const int32_t remainder = static_cast<int32_t>(number) % 26;
    std::string name(digits, 8);
    name += static_cast<char>('A' + (remainder < 0 ? -remainder : remainder));
    return name;
}

std::error_code TemporaryFile::create(const std::string& stem, const std::function<uint32_t()>& nextNumber) {
    // A file still held from an earlier call is given up first, or its descriptor would be lost.
    remove();
    for (int draw = 0; draw < kMaximumDraws; ++draw) {
        const std::string candidate = stem + temporaryFileName(nextNumber());
        const SignalsHeld held;  // a signal between the creation and the watch would leave the file
        int fd;
        do fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            // Only a taken name is worth another draw; other errors are returned at once.
            if (errno == EEXIST) continue;
            return lastError();
        }
        fd_ = fd;
        path_ = candidate;
        watch_.watch(path_);
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code TemporaryFile::append(std::string_view bytes) {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    // The file is not opened with O_APPEND, so the position is moved to the end explicitly.
    if (::lseek(fd_, 0, SEEK_END) < 0) return lastError();
    const char* at = bytes.data();
    size_t left = bytes.size();
    // A write may take only part of the bytes: if 4096 of 10000 go out, the next pass offers the
    // remaining 5904.
    while (left > 0) {
        const ssize_t written = ::write(fd_, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return lastError();
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        at += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

std::ptrdiff_t TemporaryFile::readAt(size_t offset, std::span<uint8_t> into) const {
    if (fd_ < 0) return -1;
    while (true) {
        const ssize_t got = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

std::error_code TemporaryFile::readAll(std::vector<uint8_t>& bytes) const {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return lastError();
    std::vector<uint8_t> read(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    while (filled < read.size()) {
        const ssize_t got = ::pread(fd_, read.data() + filled, read.size() - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return lastError();
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    // A file that ended early gives just the bytes read. The caller's vector is replaced only now,
    // so an error leaves it as it was.
    read.resize(filled);
    bytes = std::move(read);
    return {};
}

bool TemporaryFile::remove() {
    if (fd_ < 0) return false;
    bool removed = false;
    // The descriptor stays open during the comparison, so the inode number cannot pass to another
    // file.
    struct stat ours {};
    struct stat named {};
    // Only the file this object created is removed; a file someone put under the name since stays.
    if (::fstat(fd_, &ours) == 0 && ::lstat(path_.c_str(), &named) == 0 && ours.st_dev == named.st_dev &&
        ours.st_ino == named.st_ino) {
        removed = ::unlink(path_.c_str()) == 0;
    }
    ::close(fd_);
    fd_ = -1;
    watch_.release();
    path_.clear();
    return removed;
}

std::string TemporaryFile::release() {
    std::string name = path_;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    watch_.release();
    path_.clear();
    return name;
}

}  // namespace rssex::host
