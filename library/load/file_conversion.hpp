// What the file-to-file converters share: the frame that streams a source into a destination, the
// reader of UTF-16 text and the encoder into code page 932 that notes what the code page cannot
// hold. Internal to the library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/clock.hpp"
#include "core/original_characters.hpp"
#include "core/text.hpp"

namespace rssex::file_conversion {

// One streaming conversion of a file's bytes. The frame hands it the bytes it has read and the
// converter has not used yet; until the end of the file the converter may leave an incomplete
// character for the next call, so the output never depends on where a chunk ends.
class ByteConverter {
public:
    virtual ~ByteConverter() = default;
    // Appends the conversion of a prefix of `input` to `output` and returns the prefix's length,
    // which is all of `input` when atEnd; nullopt when the bytes cannot be converted.
    virtual std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) = 0;

    // Where to note the characters the output holds only a stand-in for (see original_characters.hpp);
    // without a table nothing is noted.
    void noteOriginalsIn(OriginalCharacters* originals) { originals_ = originals; }
    // Runs convert and keeps count of the output, so that notes carry positions in the whole output.
    std::optional<size_t> convertCounted(std::span<const uint8_t> input, bool atEnd, std::string& output);

protected:
    // The character whose stand-in starts at output[offset], output being the string convert appends to.
    void noteOriginal(size_t offset, char32_t character) {
        if (originals_) originals_->add(static_cast<int64_t>(outputBefore_ + offset - callStart_), character);
    }

private:
    OriginalCharacters* originals_ = nullptr;
    size_t outputBefore_ = 0;  // bytes of output of the earlier calls
    size_t callStart_ = 0;     // the size of the output string when this call began
};

// A converter fed one chunk at a time: it keeps what the converter left over (an incomplete character
// at most) in front of the next chunk and hands back each chunk's output.
class ChunkedConversion {
public:
    explicit ChunkedConversion(ByteConverter& converter) : converter_(converter) {}
    // The output for `chunk` and what was left over before it; atEnd with the last chunk (which may be
    // empty). nullopt when the converter gives up. The view lasts until the next call.
    std::optional<std::string_view> push(std::span<const uint8_t> chunk, bool atEnd);

private:
    ByteConverter& converter_;
    std::vector<uint8_t> pending_;
    std::string output_;
};

// Reads a source a chunk at a time: the number of bytes put into the span, 0 at the end, -1 on a
// read error.
using ChunkReader = std::function<std::ptrdiff_t(std::span<uint8_t>)>;
// Takes each chunk's output.
using ChunkWriter = std::function<std::error_code(std::string_view)>;

// Conversions read and write in chunks this large; the output never depends on the size.
constexpr size_t kChunkSize = size_t{128} << 10;

// Streams a source through a converter a chunk at a time. Fails with the reader's or the writer's
// error, or with std::errc::illegal_byte_sequence when the converter gives up.
std::error_code convertStream(const ChunkReader& read, ByteConverter& converter, const ChunkWriter& write);

// The frame every file-to-file converter runs in: both trimmed paths non-empty and different, also
// as files; the source an existing file; an existing destination deleted first (with the library's
// pause); the destination created anew and exclusively (a file or link planted under its name makes
// the call fail); the source read a chunk at a time, each chunk's output appended at once. True when
// the whole source was converted and written.
bool convertFile(const HostClock& clock, const std::u16string& sourcePath, const std::u16string& destPath,
                 ByteConverter& converter);

// Reads UTF-16 text, little-endian unless a big-endian byte-order mark leads it (looked for only
// when checkBom; a leading mark is then dropped), and hands it whole characters to encode. An odd
// last byte is no character and is dropped.
class Utf16Reader : public ByteConverter {
public:
    explicit Utf16Reader(bool checkBom) : checkBom_(checkBom) {}
    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) final;

protected:
    // Appends the encoding of whole characters; false when they cannot be encoded at all.
    virtual bool encode(std::u16string_view units, std::string& output) = 0;

private:
    bool checkBom_;
    bool started_ = false;
    bool bigEndian_ = false;
};

// Appends code page 932 bytes for text that comes in whole characters. A character the code page
// has not got becomes '?', one whose code reads back as another character keeps that code (so every
// position is what the code page alone would give); each is noted as the original of its stand-in.
// False when the host has no code page 932 converter.
class CodePageEncoder {
public:
    using Note = std::function<void(size_t offset, char32_t character)>;
    bool encode(std::u16string_view units, std::string& output, const Note& note) const;
};

// The load's conversion of UTF-8 in one pass into both of its later forms: the UTF-16 text that goes to
// the intermediate file and the code page 932 bytes that utf16ToCodePage(true) makes of that text,
// with the same originals noted.
class Utf8ToUtf16AndCodePage {
public:
    explicit Utf8ToUtf16AndCodePage(OriginalCharacters* originals);
    // Converts a prefix of `input` (all of it when atEnd; otherwise an incomplete character at its
    // end waits for the next call) and answers its length. `utf16` is set to its UTF-16 text
    // (little-endian, the first call's after a byte-order mark, as utf8ToUtf16 gives it), which lasts
    // until the next call; its code page 932 bytes are appended to `codePage`, which holds all the
    // earlier calls' bytes, so that notes carry positions in it. nullopt when the host has no code
    // page 932 converter.
    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string_view& utf16,
                                  std::vector<uint8_t>& codePage);

private:
    OriginalCharacters* originals_;
    std::string utf16_;
    bool started_ = false;
};

// The converters of a load, into code page 932 (the first three) or into UTF-16 with a byte-order
// mark (the last two). Each invalid or cut sequence becomes one U+FFFD and never takes the bytes
// after it; a character code page 932 cannot hold is noted (ByteConverter::noteOriginalsIn).
std::unique_ptr<ByteConverter> eucJpToCodePage(bool lfToCrLf);
std::unique_ptr<ByteConverter> iso2022JpToCodePage(bool lfToCrLf);
std::unique_ptr<ByteConverter> utf16ToCodePage(bool checkBom);
std::unique_ptr<ByteConverter> utf8ToUtf16();
// nullptr when the host's iconv does not know the encoding.
std::unique_ptr<ByteConverter> iconvToUtf16(const std::string& encodingName);

// Appends UTF-16 units as bytes, low byte first unless bigEndian.
void appendUnits(std::string& output, std::u16string_view units, bool bigEndian = false);

}  // namespace rssex::file_conversion
