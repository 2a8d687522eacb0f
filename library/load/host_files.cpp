// Files and paths: existence, the temporary folder, exclusive creation, whole-file reads, chunked
// reads and writes, and the replacement of a file in one rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "load/host.hpp"
#include "load/removed_on_signal.hpp"

namespace rssex::host {

namespace {

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The process's file mode creation mask, read without changing it.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, even a link to a file not yet there: a
// save through a link replaces what the link points at and keeps the link. Links that go round in a
// circle end the walk with ELOOP.
std::error_code followLinks(std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit
    for (int followed = 0; followed < kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return std::error_code(errno, std::generic_category());
        if (static_cast<size_t>(length) >= target.size()) return std::make_error_code(std::errc::filename_too_long);
        target.resize(static_cast<size_t>(length));
        if (target.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
        if (target.front() != '/') target = folderOf(path) + "/" + target;
        path = std::move(target);
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// A file nobody may write (no write bit at all, as after chmod 0444) stays as it is even for a process
// that could replace it regardless, such as one run by root: the user marked it as not to be changed.
bool markedReadOnly(const struct stat& file, const std::string& path) {
    return (file.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

// ---- Paths ---------------------------------------------------------------------------------------

std::string toNativePath(const std::u16string& path) { return utf16ToUtf8(path); }

std::u16string fromNativePath(const std::string& path) { return utf8ToUtf16(path); }

bool pathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return !first.empty() && !second.empty() && ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writeAll(int fd, const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(fd, at, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

std::string tempFolder() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string folder = (fromEnvironment && *fromEnvironment) ? fromEnvironment : P_tmpdir;
    if (folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

CreateResult createExclusive(const std::string& path) {
    OutputFile file;
    const CreateResult result = file.create(path);
    if (result == CreateResult::Created && !file.close()) return CreateResult::Failed;
    return result;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    int64_t size = -1;
    if (readRegularFile(path, bytes, size)) return std::nullopt;
    return bytes;
}

std::error_code readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, int64_t& size) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    size = -1;
    if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // Non-blocking only so that opening a FIFO cannot hang; reads of regular files are unaffected.
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return lastError();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return lastError();
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::not_supported);
    size = static_cast<int64_t>(info.st_size);
    constexpr size_t kLimit = std::numeric_limits<int32_t>::max();
    if (static_cast<uint64_t>(info.st_size) > kLimit) return std::make_error_code(std::errc::file_too_large);
    std::vector<uint8_t> read(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    while (true) {
        if (filled == read.size()) {
            // the file grew past the limit
            if (read.size() > kLimit) return std::make_error_code(std::errc::file_too_large);
            read.resize(std::min(read.size() * 2, kLimit + 1));
        }
        const ssize_t got = ::read(fd, read.data() + filled, read.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return lastError();
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled > kLimit) return std::make_error_code(std::errc::file_too_large);
    read.resize(filled);
    bytes = std::move(read);
    return {};
}

bool removeFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

InputFile::InputFile(const std::string& path) {
    // Non-blocking only so that opening a FIFO cannot hang; reads of regular files are unaffected.
    if (!path.empty()) fd_ = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::ptrdiff_t InputFile::read(uint8_t* into, size_t count) {
    if (fd_ < 0) return -1;
    while (true) {
        const ssize_t got = ::read(fd_, into, count);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

OutputFile::~OutputFile() { close(); }

CreateResult OutputFile::create(const std::string& path) {
    close();
    if (path.empty()) return CreateResult::Failed;
    fd_ = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd_ >= 0) return CreateResult::Created;
    return errno == EEXIST ? CreateResult::NameTaken : CreateResult::Failed;
}

bool OutputFile::write(const void* bytes, size_t count) { return fd_ >= 0 && writeAll(fd_, bytes, count); }

bool OutputFile::close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

std::error_code replaceFile(const std::string& named, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    if (named.empty() || named.back() == '/') return std::make_error_code(std::errc::invalid_argument);
    std::string path = named;
    if (const std::error_code error = followLinks(path)) return error;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && markedReadOnly(old, path)) return std::make_error_code(std::errc::permission_denied);

    const std::string folder = folderOf(path);
    std::string staging = folder + (folder.back() == '/' ? "" : "/") + ".rssex-XXXXXX";
    int fd;
    RemovedOnSignal stagingWatch;
    {
        const SignalsHeld held;                      // a signal between the creation and the watch would leave the file
        fd = ::mkostemp(staging.data(), O_CLOEXEC);  // O_EXCL, mode 0600
        if (fd < 0) return lastError();
        stagingWatch.watch(staging);
    }

    const mode_t mode = replacing ? (old.st_mode & 0777) : (0666 & ~currentUmask());
    // The replacement keeps the old file's owner and group where this process may give them: any user may
    // keep a group it belongs to, only root may keep another owner. Failing that the file is still saved.
    if (replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0) static_cast<void>(::fchown(fd, -1, old.st_gid));
    std::error_code failure;
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0) failure = lastError();
    if (::close(fd) != 0 && !failure) failure = lastError();
    if (!failure && ::rename(staging.c_str(), path.c_str()) != 0) failure = lastError();
    if (failure) {
        ::unlink(staging.c_str());
        return failure;
    }
    stagingWatch.release();
    // Make the rename itself durable; the new file is in place whether or not this works.
    const int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

}  // namespace rssex::host
