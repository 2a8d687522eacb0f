// What the file-to-file converters share: the frame that streams a source file into a new
// destination file, and the reader of UTF-16 text. Internal to the library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Mdl_Rss_Ex.hpp"

namespace rssex::file_conversion {

// Removes leading and trailing spaces (U+0020), as every path given to the file operations is.
std::u16string trimSpaces(std::u16string_view text);

// One streaming conversion of a file's bytes. The frame hands it the bytes it has read and the
// converter has not used yet; until the end of the file the converter may leave an incomplete
// character for the next call, so the output never depends on where a chunk ends.
class ByteConverter {
public:
    virtual ~ByteConverter() = default;
    // Appends the conversion of a prefix of `input` to `output` and returns the prefix's length,
    // which is all of `input` when atEnd; nullopt when the bytes cannot be converted.
    virtual std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) = 0;
};

// The frame every converter runs in: both trimmed paths non-empty and different, also as files;
// the source an existing file; an existing destination deleted first (with the library's pause);
// the destination created anew and exclusively (a file or link planted under its name makes the
// call fail); the source read in chunks of chunkSize bytes, each chunk's output appended at once.
// True when the whole source was converted and written.
bool convertFile(Mdl_Rss_Ex& library, const std::u16string& sourcePath, const std::u16string& destPath,
                 size_t chunkSize, ByteConverter& converter);

// Reads UTF-16 text, little-endian unless a big-endian byte-order mark leads it (looked for only
// when checkBom; a leading mark is then dropped), and hands it whole characters to encode. An odd
// last byte is no character and is dropped.
class Utf16Reader : public ByteConverter {
public:
    using Encode = std::optional<std::string> (*)(std::u16string_view);
    Utf16Reader(bool checkBom, Encode encode) : checkBom_(checkBom), encode_(encode) {}
    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override;

private:
    bool checkBom_;
    Encode encode_;
    bool started_ = false;
    bool bigEndian_ = false;
};

// Appends UTF-16 units as bytes, low byte first unless bigEndian.
void appendUnits(std::string& output, std::u16string_view units, bool bigEndian = false);

}  // namespace rssex::file_conversion
