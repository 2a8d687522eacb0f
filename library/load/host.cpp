#include "load/host.hpp"
#include "load/removed_on_signal.hpp"

#include <fcntl.h>
#include <iconv.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <thread>

namespace rssex {

HostClock HostClock::real() {
    return HostClock{
        [] {
            uint32_t number = 0;
            if (::getrandom(&number, sizeof number, 0) == static_cast<ssize_t>(sizeof number)) return number;
            // No entropy source: the clock and the process still make names another process cannot
            // take unnoticed, because temporary files are always created exclusively.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec << 20) ^
                   static_cast<uint32_t>(::getpid());
        },
        [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }};
}

namespace host {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// ---- Code page 932 through iconv -------------------------------------------------------------

// UTF-16 in the byte order of char16_t in memory, so texts go to iconv without copying.
constexpr const char* kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor per direction and thread, opened on first use: opening one costs far more
// than converting the short texts the scanner asks for.
class IconvDescriptor {
public:
    IconvDescriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvDescriptor() {
        if (isOpen()) iconv_close(cd_);
    }
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

IconvDescriptor& cp932Decoder() {
    thread_local IconvDescriptor descriptor(kNativeUtf16, "CP932");
    return descriptor;
}

IconvDescriptor& cp932Encoder() {
    thread_local IconvDescriptor descriptor("CP932", kNativeUtf16);
    return descriptor;
}

bool isCp932TrailByte(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// Runs iconv over `input`, appending its output to `output`. Where iconv meets a sequence it cannot
// convert (or the input ends inside one), `replacement` is written and `badLength` tells how many
// input bytes that sequence takes. False when iconv fails for any other reason.
template <class BadLength>
bool runIconv(iconv_t cd, std::string_view input, std::string_view replacement, std::string& output,
              BadLength badLength) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    size_t written = output.size();
    output.resize(written + input.size() * 2 + 16);
    while (true) {
        char* out = output.data() + written;
        size_t outLeft = output.size() - written;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        written = output.size() - outLeft;
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) {
            output.resize(output.size() * 2);
        } else if (error == EILSEQ || error == EINVAL) {
            const size_t skip = std::min(inLeft, badLength(reinterpret_cast<const uint8_t*>(in), inLeft));
            in += skip;
            inLeft -= skip;
            output.replace(written, replacement.size(), replacement);
            written += replacement.size();
            if (output.size() - written < 16) output.resize(output.size() * 2 + 16);
        } else {
            output.resize(written);
            return false;
        }
    }
    output.resize(written);
    return true;
}

// Decodes a run of bytes that holds no ASCII character outside a two-byte code.
void decodeCp932Run(const uint8_t* bytes, size_t count, std::u16string& text) {
    // A lead byte with a trail byte is one character, even when the pair is not assigned.
    const auto characterLength = [](const uint8_t* at, size_t left) -> size_t {
        return (left >= 2 && isCp932LeadByte(at[0]) && isCp932TrailByte(at[1])) ? 2 : 1;
    };
    IconvDescriptor& decoder = cp932Decoder();
    std::string units;
    const std::string_view replacement(reinterpret_cast<const char*>(&kReplacementCharacter),
                                       sizeof kReplacementCharacter);
    const std::string_view input(reinterpret_cast<const char*>(bytes), count);
    if (!decoder.isOpen() || !runIconv(decoder.get(), input, replacement, units, characterLength)) {
        units.clear();
        for (size_t i = 0; i < count; i += characterLength(bytes + i, count - i)) units += replacement;
    }
    const size_t start = text.size();
    text.resize(start + units.size() / 2);
    std::memcpy(text.data() + start, units.data(), units.size() / 2 * 2);
}

// Calls ascii(begin, end) for each stretch of units below 0x80 and other(begin, end) for each
// stretch in between, in order. Feeds are mostly ASCII, which needs no converter at all.
template <class Unit, class Ascii, class Other, class OtherLength>
bool splitAscii(const Unit* units, size_t count, Ascii ascii, Other other, OtherLength otherLength) {
    size_t i = 0;
    while (i < count) {
        size_t end = i;
        while (end < count && units[end] < 0x80) ++end;
        if (end > i) ascii(units + i, units + end);
        if (end == count) break;
        const size_t start = end;
        while (end < count && units[end] >= 0x80) end += otherLength(units[end]);
        end = std::min(end, count);
        if (!other(units + start, units + end)) return false;
        i = end;
    }
    return true;
}

// The encoder is stateless too, so each unit of the Basic Multilingual Plane is asked of iconv once:
// writing and loading UTF-8 files encode every text of the document. A surrogate is never a code page
// 932 character: a pair is one character, and it and a lone surrogate each become one "?", as iconv
// leaves them. Whether a code reads back as its unit is settled once the decoder's table exists.
class Cp932EncodeTable {
public:
    Cp932EncodeTable() : codes_(65536) {
        IconvDescriptor& encoder = cp932Encoder();
        open_ = encoder.isOpen();
        if (!open_) return;
        for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
            Cp932Code& code = codes_[unit];
            if (unit < 0x80) {
                code = Cp932Code{1, {static_cast<uint8_t>(unit), 0}, true};
                continue;
            }
            if (isHighSurrogate(unit) || isLowSurrogate(unit)) continue;
            const char16_t one = static_cast<char16_t>(unit);
            const std::string_view input(reinterpret_cast<const char*>(&one), sizeof one);
            std::string bytes;
            if (!runIconv(encoder.get(), input, "", bytes, [](const uint8_t*, size_t left) { return left; }) ||
                bytes.empty() || bytes.size() > 2) {
                continue;  // left at "no code": such a unit becomes "?"
            }
            code.length = static_cast<uint8_t>(bytes.size());
            code.bytes[0] = static_cast<uint8_t>(bytes[0]);
            code.bytes[1] = static_cast<uint8_t>(bytes.back());
        }
    }

    bool isOpen() const { return open_; }
    const Cp932Code* codes() const { return open_ ? codes_.data() : nullptr; }

    // Marks the codes that decode back to their own unit; needs the decoder, so it runs after both
    // tables are built.
    void settleExactness() {
        if (!open_) return;
        for (uint32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
            Cp932Code& code = codes_[unit];
            if (code.length == 0) continue;
            const std::u16string back = cp932ToUtf16(code.bytes, code.length);
            code.exact = back.size() == 1 && back[0] == unit;
        }
    }

    // Appends the code page 932 bytes of a run of units that are all 0x80 or above.
    void encodeRun(const char16_t* units, size_t count, std::string& bytes) const {
        for (size_t i = 0; i < count; ++i) {
            const char16_t unit = units[i];
            if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) ++i;
            const Cp932Code& code = codes_[unit];
            if (code.length == 0) {
                bytes += '?';
            } else {
                bytes += static_cast<char>(code.bytes[0]);
                if (code.length == 2) bytes += static_cast<char>(code.bytes[1]);
            }
        }
    }

private:
    std::vector<Cp932Code> codes_;
    bool open_ = false;
};

const Cp932EncodeTable& cp932EncodeTable() {
    static const Cp932EncodeTable table = [] {
        Cp932EncodeTable built;
        built.settleExactness();
        return built;
    }();
    return table;
}

std::optional<std::string> encodeCp932(std::u16string_view text) {
    const Cp932EncodeTable& table = cp932EncodeTable();
    if (!table.isOpen()) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    splitAscii(
        text.data(), text.size(), [&](const char16_t* b, const char16_t* e) { bytes.append(b, e); },
        [&](const char16_t* b, const char16_t* e) {
            table.encodeRun(b, static_cast<size_t>(e - b), bytes);
            return true;
        },
        [](char16_t) { return size_t{1}; });
    return bytes;
}

// ---- Files -------------------------------------------------------------------------------------

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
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

}  // namespace

bool isCp932LeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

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

std::error_code replaceFile(const std::string& path, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    if (path.empty() || path.back() == '/') return std::make_error_code(std::errc::invalid_argument);
    const std::string folder = folderOf(path);
    std::string staging = folder + (folder.back() == '/' ? "" : "/") + ".rssex-XXXXXX";
    int fd;
    RemovedOnSignal stagingWatch;
    {
        const SignalsHeld held;  // a signal between the creation and the watch would leave the file
        fd = ::mkostemp(staging.data(), O_CLOEXEC);  // O_EXCL, mode 0600
        if (fd < 0) return lastError();
        stagingWatch.watch(staging);
    }

    struct stat old {};
    const mode_t mode = (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
                            ? (old.st_mode & 0777)
                            : (0666 & ~currentUmask());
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

// ---- Conversions ---------------------------------------------------------------------------------

namespace {

// Code page 932 decodes each character on its own, without state, so every one- and two-byte
// character is asked of iconv once and then looked up: the hot path of parsing Japanese text.
// An entry of 0 means the character did not decode to exactly one unit; such a run takes the
// iconv path.
class Cp932DecodeTable {
public:
    Cp932DecodeTable() : pairs_(65536, 0) {
        for (int first = 0x80; first <= 0xFF; ++first) {
            const uint8_t single = static_cast<uint8_t>(first);
            singles_[single] = decodeOne(&single, 1);
            if (!isCp932LeadByte(single)) continue;
            for (int second = 0; second <= 0xFF; ++second) {
                const uint8_t pair[2] = {single, static_cast<uint8_t>(second)};
                if (isCp932TrailByte(pair[1])) pairs_[(first << 8) | second] = decodeOne(pair, 2);
            }
        }
    }

    // Appends the run's characters; false (with nothing appended) when one of them is not in the table.
    bool decodeRun(const uint8_t* bytes, size_t count, std::u16string& text) const {
        const size_t start = text.size();
        for (size_t i = 0; i < count;) {
            char16_t unit;
            if (i + 1 < count && isCp932LeadByte(bytes[i]) && isCp932TrailByte(bytes[i + 1])) {
                unit = pairs_[(bytes[i] << 8) | bytes[i + 1]];
                i += 2;
            } else {
                unit = bytes[i] < 0x80 ? bytes[i] : singles_[bytes[i]];
                i += 1;
            }
            if (unit == 0) {
                text.resize(start);
                return false;
            }
            text += unit;
        }
        return true;
    }

private:
    static char16_t decodeOne(const uint8_t* bytes, size_t count) {
        std::u16string unit;
        decodeCp932Run(bytes, count, unit);
        return unit.size() == 1 ? unit[0] : char16_t{0};
    }

    std::array<char16_t, 256> singles_{};
    std::vector<char16_t> pairs_;
};

const Cp932DecodeTable& cp932DecodeTable() {
    static const Cp932DecodeTable table;
    return table;
}

}  // namespace

std::u16string cp932ToUtf16(const uint8_t* bytes, size_t count) {
    std::u16string text;
    if (!bytes || count == 0) return text;
    text.reserve(count);
    const Cp932DecodeTable& table = cp932DecodeTable();
    splitAscii(
        bytes, count, [&](const uint8_t* b, const uint8_t* e) { text.append(b, e); },
        [&](const uint8_t* b, const uint8_t* e) {
            const size_t runLength = static_cast<size_t>(e - b);
            if (!table.decodeRun(b, runLength, text)) decodeCp932Run(b, runLength, text);
            return true;
        },
        [](uint8_t byte) { return isCp932LeadByte(byte) ? size_t{2} : size_t{1}; });
    return text;
}

std::string utf16ToCp932(std::u16string_view text) {
    if (auto bytes = encodeCp932(text)) return std::move(*bytes);
    // Without a converter only ASCII survives.
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
    }
    return bytes;
}

const Cp932Code* cp932Codes() { return cp932EncodeTable().codes(); }

std::string utf16ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
            cp = kReplacementCharacter;
        }
        if (cp < 0x80) {
            bytes += static_cast<char>(cp);
        } else if (cp < 0x800) {
            bytes += static_cast<char>(0xC0 | (cp >> 6));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes += static_cast<char>(0xE0 | (cp >> 12));
            bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (cp >> 18));
            bytes += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return bytes;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = decodeUtf8(bytes + i, text.size() - i);
        appendUtf16(units, step.kind == Utf8Step::Kind::Character ? step.codePoint : kReplacementCharacter);
        i += step.length;
    }
    return units;
}

Utf8Step decodeUtf8(const uint8_t* bytes, size_t count) {
    constexpr Utf8Step kMalformed{Utf8Step::Kind::Malformed, 0, 1};
    const uint8_t lead = bytes[0];
    if (lead < 0x80) return {Utf8Step::Kind::Character, lead, 1};
    size_t length;
    char32_t codePoint;
    // The range of the first continuation byte rules out overlong forms, surrogates and code
    // points beyond U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kMalformed;
    }
    for (size_t k = 1; k < length; ++k) {
        if (k >= count) return {Utf8Step::Kind::Incomplete, 0, count};
        const uint8_t next = bytes[k];
        // The lead and the continuation bytes that were right so far are one malformed sequence.
        if (next < low || next > high) return {Utf8Step::Kind::Malformed, 0, k};
        codePoint = (codePoint << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {Utf8Step::Kind::Character, codePoint, length};
}

bool isValidUtf8(const uint8_t* bytes, size_t count) {
    size_t at = 0;
    while (at < count) {
        while (at < count && bytes[at] < 0x80) ++at;  // the common case, without a decoding step
        if (at == count) break;
        const Utf8Step step = decodeUtf8(bytes + at, count - at);
        if (step.kind != Utf8Step::Kind::Character) return false;
        at += step.length;
    }
    return true;
}

void appendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
    } else {
        codePoint -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

// ---- Other encodings through iconv ------------------------------------------------------------------

IconvDecoder::IconvDecoder(const std::string& encodingName)
    : cd_(encodingName.empty() ? reinterpret_cast<iconv_t>(-1) : iconv_open(kNativeUtf16, encodingName.c_str())) {}

IconvDecoder::~IconvDecoder() {
    if (isOpen()) iconv_close(static_cast<iconv_t>(cd_));
}

bool IconvDecoder::isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

std::optional<size_t> IconvDecoder::decode(std::string_view bytes, bool atEnd, std::u16string& text) {
    if (!isOpen()) return std::nullopt;
    const iconv_t cd = static_cast<iconv_t>(cd_);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    std::u16string units(bytes.size() + 16, u'\0');
    size_t written = 0;
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(units.data() + written);
        size_t outLeft = (units.size() - written) * sizeof(char16_t);
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        written = units.size() - outLeft / sizeof(char16_t);
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) {
            units.resize(units.size() * 2);
        } else if (error == EINVAL && !atEnd) {
            break;  // an incomplete character waits for the next chunk
        } else if (error == EILSEQ || error == EINVAL) {
            if (written == units.size()) units.resize(units.size() * 2);
            units[written++] = kReplacementCharacter;
            ++in;
            --inLeft;
        } else {
            return std::nullopt;
        }
    }
    if (atEnd) {
        // Flush a shift state: some encodings end with bytes that only return to the initial state.
        char* out = reinterpret_cast<char*>(units.data() + written);
        size_t outLeft = (units.size() - written) * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        written = units.size() - outLeft / sizeof(char16_t);
    }
    units.resize(written);
    text += units;
    return bytes.size() - inLeft;
}

std::optional<std::u16string> decodeWithIconv(const std::string& encodingName, std::string_view bytes) {
    IconvDecoder decoder(encodingName);
    std::u16string text;
    if (!decoder.decode(bytes, true, text)) return std::nullopt;
    return text;
}

}  // namespace host
}  // namespace rssex
