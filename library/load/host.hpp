// The host layer: everything the library asks of the operating system (files, temp folder, clock,
// pause, code page 932 and UTF-8 conversion) sits behind this header, so the rest reads like its
// algorithms. One unit per concern: host_files.cpp (paths, reading, replacing), host_text.cpp (code
// page 932 and UTF-8), host_iconv.cpp (other encodings) and host_clock.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/clock.hpp"

namespace rssex {

namespace host {

// For a process that loads a large feed: lets the heap use the kernel's large pages, so that the
// documents' many small blocks cost few page faults. Call it first thing; it changes how the whole
// process allocates.
void backHeapWithLargePages();

// The kernel's large pages on x86-64 and arm64 with 4 KiB base pages.
inline constexpr size_t kLargePageSize = size_t{2} << 20;

// Gives the whole large pages of a block that is about to be freed back to the system. A freed block's
// pages stay with the heap for the blocks that come next, and the file as read, freed once it is
// converted, is larger than any block a parse asks for after it: it would count in the process's
// memory as long as the process lives. Only whole large pages go: returning part of one splits it, and
// the heap, reusing the rest of the block, takes each of its small pages back with a fault of its
// own, which costs a load of 10 MB a sixth of its time.
void returnPagesOf(const void* block, size_t size);

// Paths arrive as UTF-16 texts and reach the file system as UTF-8.
std::string toNativePath(const std::u16string& path);
std::u16string fromNativePath(const std::string& path);

// A file or folder of exactly this name exists (links are not followed).
bool pathExists(const std::string& path);
// Both names lead to one and the same existing file (links followed).
bool sameFile(const std::string& first, const std::string& second);
// The temporary folder: $TMPDIR, else the system's; with a trailing '/'.
std::string tempFolder();

// Writes all of `count` bytes to an open descriptor, going on after a write cut short or interrupted.
bool writeAll(int fd, const void* bytes, size_t count);

enum class CreateResult { Created, NameTaken, Failed };
// Creates an empty file that did not exist before: O_CREAT|O_EXCL, no link followed, mode 0600.
CreateResult createExclusive(const std::string& path);

// Reads a whole regular file. Fails (nullopt) for folders, unreadable files and files whose length
// does not fit a 32-bit signed count.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);
// The same, telling why it failed: the error of the open or read, std::errc::not_supported for
// anything but a regular file, std::errc::file_too_large past the 32-bit count. `size` receives the
// length the file had when it was opened (-1 when it could not be opened).
std::error_code readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, int64_t& size);
bool removeFile(const std::string& path);

// A file read from its first byte, a chunk at a time.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The number of bytes read, 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t read(uint8_t* into, size_t count);

private:
    int fd_ = -1;
};

// A new file, created as createExclusive does and kept open for writing.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    CreateResult create(const std::string& path);
    // Writes all bytes or reports false.
    bool write(const void* bytes, size_t count);
    bool close();

private:
    int fd_ = -1;
};

// Puts `bytes` at `path` as a complete new file: they are written and synced to a private file in
// the same folder, which then takes the place of the old one in one rename. On any failure the old
// file stays as it was and nothing else is left behind. The new file keeps the permissions of the
// file it replaces, or gets those of a newly created file.
std::error_code replaceFile(const std::string& path, std::string_view bytes);

// Code page 932 (Shift_JIS with the Windows extensions) through the host's iconv.
// Bytes that decode to no character become U+FFFD, one for each undecodable character (a lead byte
// with a trail byte, or a single byte); characters the code page has not got become '?', its default
// character.
bool isCp932LeadByte(uint8_t byte);  // 0x81-0x9F, 0xE0-0xFC: the first byte of a two-byte character
std::u16string cp932ToUtf16(const uint8_t* bytes, size_t count);
std::string utf16ToCp932(std::u16string_view text);

// The code of one UTF-16 unit in code page 932. `exact` when the code decodes back to the same unit;
// the host's converter also gives codes to some characters it reads back as others (U+301C WAVE DASH
// as 0x81 0x60, which reads as U+FF5E; U+00A5 as 0x5C). Length 0: no code. Every unit of an open
// converter has an entry; nullptr when the host has no code page 932 converter at all.
struct Cp932Code {
    uint8_t length = 0;
    uint8_t bytes[2] = {0, 0};
    bool exact = false;
};
const Cp932Code* cp932Codes();

// Converts a whole text from an encoding the host's iconv knows (by its name) into UTF-16. Each
// sequence iconv cannot read becomes one U+FFFD. nullopt when iconv does not know the name.
std::optional<std::u16string> decodeWithIconv(const std::string& encodingName, std::string_view bytes);

// A streaming decoder from an encoding iconv knows into UTF-16, for input that comes in chunks:
// its shift state carries over from one chunk to the next.
class IconvDecoder {
public:
    explicit IconvDecoder(const std::string& encodingName);
    ~IconvDecoder();
    IconvDecoder(const IconvDecoder&) = delete;
    IconvDecoder& operator=(const IconvDecoder&) = delete;

    bool isOpen() const;
    // Appends the characters of a prefix of `bytes` and returns its length: all of them when atEnd,
    // otherwise an incomplete character at the end waits for the next chunk. A sequence iconv cannot
    // read becomes one U+FFFD for its first byte and decoding goes on after it. nullopt on any other
    // failure.
    std::optional<size_t> decode(std::string_view bytes, bool atEnd, std::u16string& text);

private:
    void* cd_;
};
// Unpaired surrogates and malformed UTF-8 become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// The most bytes one UTF-16 unit takes in UTF-8 (a surrogate pair takes four for its two units).
constexpr size_t kMostUtf8BytesPerUnit = 3;
// Writes the UTF-8 of `text` (an unpaired surrogate becomes U+FFFD) at `out`, which has room for
// kMostUtf8BytesPerUnit bytes per unit, in one pass; answers the number of bytes written.
size_t encodeUtf8(std::u16string_view text, char* out);
std::u16string utf8ToUtf16(std::string_view text);

// One step of UTF-8 decoding at the front of bytes[0..count). Malformed: the bytes start no
// well-formed sequence (stray continuation byte, invalid lead, overlong form, surrogate, beyond
// U+10FFFF, or a continuation byte missing before the next byte); the bad part is the longest start
// of a sequence that was right so far (at least the first byte), and the bytes after it start new
// steps, so each bad part becomes one U+FFFD. Incomplete: the bytes are a well-formed start that the
// end of the bytes cuts short.
struct Utf8Step {
    enum class Kind { Character, Malformed, Incomplete } kind;
    char32_t codePoint;  // for Character
    size_t length;       // bytes taken: the sequence, the bad part, or all of them for Incomplete
};
Utf8Step decodeUtf8(const uint8_t* bytes, size_t count);
// Every byte belongs to a well-formed UTF-8 sequence, the last one complete.
bool isValidUtf8(const uint8_t* bytes, size_t count);
// Appends a code point as one UTF-16 unit or a surrogate pair.
void appendUtf16(std::u16string& text, char32_t codePoint);

}  // namespace host
}  // namespace rssex
