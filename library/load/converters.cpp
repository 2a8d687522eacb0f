// The converters that bring EUC-JP, ISO-2022-JP, UTF-8 and other feed files into the working code
// page (Shift_JIS). The JIS X 0208 mapping is arithmetic; UTF-16 to code page 932, JIS X 0212 and
// the encodings outside Japan use the host's converter.
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "load/file_conversion.hpp"
#include "load/files.hpp"
#include "load/host.hpp"
#include "load/host_unicode.hpp"

namespace rssex {

namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;

// Shift_JIS output that remembers its last byte, for the line-feed rule.
class SjisOutput {
public:
    void put(std::string& output, uint8_t byte) {
        output += static_cast<char>(byte);
        last_ = byte;
    }
    // With lfToCrLf a line feed becomes CR LF, unless a CR was written just before.
    void putLineFeed(std::string& output, bool lfToCrLf) {
        if (lfToCrLf && last_ != kCarriageReturn) put(output, kCarriageReturn);
        put(output, kLineFeed);
    }
    // Bytes that stay as they are: neither line feeds nor any part of a two-byte code.
    void putRun(std::string& output, std::span<const uint8_t> run) {
        output.append(reinterpret_cast<const char*>(run.data()), run.size());
        last_ = run.back();
    }
    void remember(uint8_t byte) { last_ = byte; }
    // JIS X 0208 row and cell bytes to Shift_JIS; every intermediate result keeps its low 8 bits,
    // which also fixes what bytes outside 0x21-0x7E turn into.
    void putJisPair(std::string& output, uint8_t j1, uint8_t j2) {
        uint8_t s2 = static_cast<uint8_t>((j1 & 1) ? j2 + 0x1F : j2 + 0x7D);
        if (s2 > 0x7E) s2 = static_cast<uint8_t>(s2 + 1);
        const uint8_t half = static_cast<uint8_t>(j1 + 1) >> 1;
        const uint8_t s1 = static_cast<uint8_t>(half + (j1 < 0x5F ? 0x70 : 0xB0));
        put(output, s1);
        put(output, s2);
    }

private:
    int last_ = -1;  // nothing written yet
};

constexpr char32_t kReplacement = U'\uFFFD';

bool isEucByte(uint8_t byte) { return byte >= 0xA1 && byte <= 0xFE; }
bool isJisByte(uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; }

// The character of a JIS X 0212 code (the supplementary kanji of EUC-JP's three-byte codes and
// ISO-2022-JP's ESC $ ( D) through the host's EUC-JP decoder, as UTF-16; U+FFFD when it has none.
std::u16string jisX0212Text(uint8_t j1, uint8_t j2) {
    thread_local host::IconvDecoder eucJpDecoder("EUC-JP");  // stateless: one serves every character
    const char eucJp[3] = {'\x8F', static_cast<char>(j1 | 0x80), static_cast<char>(j2 | 0x80)};
    std::u16string text;
    if (!eucJpDecoder.decode(std::string_view(eucJp, 3), true, text) || text.empty() ||
        text.find(u'\uFFFD') != std::u16string::npos)
        return u"\uFFFD";
    return text;
}

// Where EUC-JP and ISO-2022-JP, read as the host reads them, give a JIS X 0208 code another
// character than code page 932 gives its Shift_JIS form: 0x2141 is U+301C WAVE DASH there and U+FF5E
// here, 0x215D U+2212 MINUS SIGN and U+FF0D, and a few more. The character of the file's own
// encoding is the one the feed holds; 0 where the two agree or the host has no character for the code.
class JisX0208Readings {
public:
    JisX0208Readings() : differing_(94 * 94, 0) {
        host::IconvDecoder eucJp("EUC-JP");
        if (!eucJp.isOpen()) return;
        for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
            for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
                const char euc[2] = {static_cast<char>(j1 | 0x80), static_cast<char>(j2 | 0x80)};
                std::u16string standard;
                if (!eucJp.decode(std::string_view(euc, 2), true, standard) || standard.size() != 1 ||
                    standard[0] == 0xFFFD) {
                    continue;
                }
                std::string sjis;
                SjisOutput().putJisPair(sjis, static_cast<uint8_t>(j1), static_cast<uint8_t>(j2));
                const std::u16string codePage = host::cp932ToUtf16(reinterpret_cast<const uint8_t*>(sjis.data()), 2);
                if (codePage != standard) differing_[index(j1, j2)] = standard[0];
            }
        }
    }

    char32_t standardIfDifferent(uint8_t j1, uint8_t j2) const { return differing_[index(j1, j2)]; }

private:
    static size_t index(int j1, int j2) { return static_cast<size_t>((j1 - 0x21) * 94 + (j2 - 0x21)); }
    std::vector<char32_t> differing_;
};

const JisX0208Readings& jisX0208Readings() {
    static const JisX0208Readings readings;
    return readings;
}

// Output of the Japanese converters: code page 932 bytes with the line-feed rule, and stand-ins for
// what the code page cannot hold, noted as originals.
class SjisConverter : public file_conversion::ByteConverter {
protected:
    explicit SjisConverter(bool lfToCrLf) : lfToCrLf_(lfToCrLf) {}

    void put(std::string& output, uint8_t byte) { sjis_.put(output, byte); }
    // The ASCII bytes from input[at] on up to the next line feed or the first that `ends` the run:
    // copied in one go. Answers where the run ended.
    template <class Ends>
    size_t putAsciiRun(std::string& output, std::span<const uint8_t> input, size_t at, Ends ends) {
        size_t end = at;
        while (end < input.size() && input[end] < 0x80 && input[end] != kLineFeed && !ends(input[end])) ++end;
        if (end > at) sjis_.putRun(output, input.subspan(at, end - at));
        return end;
    }
    void putLineFeed(std::string& output) { sjis_.putLineFeed(output, lfToCrLf_); }
    // A JIS X 0208 code (both bytes 0x21-0x7E), by the arithmetic mapping to Shift_JIS.
    void putJisPair(std::string& output, uint8_t j1, uint8_t j2) {
        if (const char32_t standard = readings_.standardIfDifferent(j1, j2)) noteOriginal(output.size(), standard);
        sjis_.putJisPair(output, j1, j2);
    }
    // One U+FFFD for an invalid or cut sequence: a '?' in the buffer.
    void putReplacement(std::string& output) { putText(output, u"\uFFFD"); }
    void putText(std::string& output, std::u16string_view text) {
        const size_t start = output.size();
        file_conversion::CodePageEncoder().encode(
            text, output, [&](size_t offset, char32_t original) { noteOriginal(offset, original); });
        if (output.size() > start) sjis_.remember(static_cast<uint8_t>(output.back()));
    }

private:
    bool lfToCrLf_;
    SjisOutput sjis_;
    const JisX0208Readings& readings_ = jisX0208Readings();
};

// EUC-JP: JIS X 0208 by the arithmetic mapping, half-width katakana, JIS X 0212 three-byte codes.
class EucToSjis : public SjisConverter {
public:
    explicit EucToSjis(bool lfToCrLf) : SjisConverter(lfToCrLf) {}

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        const size_t count = input.size();
        size_t at = 0;
        while (at < count) {
            const uint8_t c = input[at];
            if (c == kLineFeed) {
                putLineFeed(output);
                at += 1;
                continue;
            }
            if (c < 0x80) {
                at = putAsciiRun(output, input, at, [](uint8_t) { return false; });
                continue;
            }
            const size_t needed = c == 0x8F ? 3 : (isEucByte(c) || c == 0x8E) ? 2 : 1;
            if (at + needed > count && !atEnd) break;  // the rest of the code comes with the next chunk
            // The bytes after the lead; 0, which no code has there, past the end of the input.
            const uint8_t second = at + 1 < count ? input[at + 1] : 0;
            const uint8_t third = at + 2 < count ? input[at + 2] : 0;
            if (isEucByte(c) && isEucByte(second)) {
                putJisPair(output, c & 0x7F, second & 0x7F);
            } else if (c == 0x8E && second >= 0xA1 && second <= 0xDF) {
                put(output, second);  // half-width katakana: the same byte in Shift_JIS
            } else if (c == 0x8F && isEucByte(second) && isEucByte(third)) {
                putText(output, jisX0212Text(second, third));
            } else {
                putReplacement(output);  // only the first byte: the next one starts afresh
                at += 1;
                continue;
            }
            at += needed;
        }
        return at;
    }
};

// ISO-2022-JP (with ESC $ @, the half-width katakana set ESC ( I and JIS X 0212 by ESC $ ( D).
// Control bytes and spaces are themselves in every mode, so a line never runs into a two-byte pair.
class JisToSjis : public SjisConverter {
public:
    explicit JisToSjis(bool lfToCrLf) : SjisConverter(lfToCrLf) {}

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        const size_t count = input.size();
        size_t at = 0;
        while (at < count) {
            const uint8_t byte = input[at];
            if (set_ == Set::Ascii && byte < 0x80 && byte != kEscape && byte != kLineFeed) {
                at = putAsciiRun(output, input, at, [](uint8_t next) { return next == kEscape; });
                continue;
            }
            if (byte == kEscape) {
                if (at + 3 >= count && !atEnd) break;
                if (const size_t length = takeEscape(input.subspan(at))) {
                    at += length;
                    continue;
                }
                // Not one of the recognised sequences: its bytes are data in the current mode.
            }
            if (byte < 0x21 || byte == 0x7F) {
                if (byte == kLineFeed)
                    putLineFeed(output);
                else
                    put(output, byte);
                at += 1;
            } else if (byte >= 0x80) {
                putReplacement(output);
                at += 1;
            } else if (set_ == Set::Ascii) {
                put(output, byte);
                at += 1;
            } else if (set_ == Set::Roman) {
                // JIS-Roman is ASCII but for the yen sign and the overline.
                if (byte == 0x5C)
                    putText(output, u"\u00A5");
                else if (byte == 0x7E)
                    putText(output, u"\u203E");
                else
                    put(output, byte);
                at += 1;
            } else if (set_ == Set::Katakana) {
                if (byte <= 0x5F)
                    put(output, byte | 0x80);
                else
                    putReplacement(output);
                at += 1;
            } else {
                if (at + 1 >= count && !atEnd) break;
                if (at + 1 >= count || !isJisByte(input[at + 1])) {
                    putReplacement(output);  // half a pair: the byte after it starts afresh
                    at += 1;
                    continue;
                }
                if (set_ == Set::Kanji)
                    putJisPair(output, byte, input[at + 1]);
                else
                    putText(output, jisX0212Text(byte, input[at + 1]));
                at += 2;
            }
        }
        return at;
    }

private:
    enum class Set { Ascii, Roman, Katakana, Kanji, Supplementary };

    // ESC $ B|@ (JIS X 0208), ESC $ ( D (JIS X 0212), ESC ( B (ASCII), ESC ( J (JIS-Roman), ESC ( I
    // (half-width katakana): switches the set and answers the sequence's length; 0 for anything else.
    size_t takeEscape(std::span<const uint8_t> bytes) {
        const auto at = [&](size_t k) -> int { return k < bytes.size() ? bytes[k] : -1; };
        if (at(1) == '$' && (at(2) == 'B' || at(2) == '@')) return set_ = Set::Kanji, 3;
        if (at(1) == '$' && at(2) == '(' && at(3) == 'D') return set_ = Set::Supplementary, 4;
        if (at(1) == '(' && at(2) == 'B') return set_ = Set::Ascii, 3;
        if (at(1) == '(' && at(2) == 'J') return set_ = Set::Roman, 3;
        if (at(1) == '(' && at(2) == 'I') return set_ = Set::Katakana, 3;
        return 0;
    }

    Set set_ = Set::Ascii;
};

// Whether the eight bytes, or the four UTF-16 units, from `at` on are all ASCII.
bool allAscii(const uint8_t* at) {
    uint64_t eight;
    std::memcpy(&eight, at, sizeof eight);
    return (eight & 0x8080808080808080) == 0;
}
bool allAscii(const char16_t* at) {
    uint64_t four;
    std::memcpy(&four, at, sizeof four);
    return (four & 0xFF80FF80FF80FF80) == 0;
}

// Walks UTF-8 text for the converters: each run of ASCII bytes goes to sink.ascii(from, count) and
// every other character to sink.character(codePoint). Each byte that starts no well-formed sequence
// becomes U+FFFD on its own, so a stray byte never swallows the markup after it; so does a sequence
// cut short by the end of the file. Until atEnd an incomplete character at the end waits for the
// next call; answers how much of the input was used.
template <class Sink>
size_t walkUtf8(std::span<const uint8_t> input, bool atEnd, Sink& sink) {
    const uint8_t* const bytes = input.data();
    const size_t count = input.size();
    const auto isContinuation = [](uint8_t byte) { return (byte & 0xC0) == 0x80; };
    size_t at = 0;
    while (at < count) {
        if (bytes[at] < 0x80) {
            // Markup is mostly ASCII: eight bytes at a time while none has its high bit set.
            size_t end = at;
            while (end + 8 <= count && allAscii(bytes + end)) end += 8;
            while (end < count && bytes[end] < 0x80) ++end;
            sink.ascii(bytes + at, end - at);
            at = end;
            continue;
        }
        // Well-formed two- and three-byte sequences (most text outside ASCII) are decoded in place;
        // the leads E0 and ED, whose second byte has a narrower range, and everything else go
        // through the full decoder.
        const uint8_t lead = bytes[at];
        if (lead >= 0xC2 && lead <= 0xDF && at + 1 < count && isContinuation(bytes[at + 1])) {
            sink.character((char32_t(lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            at += 2;
            continue;
        }
        if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && at + 2 < count && isContinuation(bytes[at + 1]) &&
            isContinuation(bytes[at + 2])) {
            sink.character((char32_t(lead & 0x0F) << 12) | (char32_t(bytes[at + 1] & 0x3F) << 6) |
                           (bytes[at + 2] & 0x3F));
            at += 3;
            continue;
        }
        const host::Utf8Step step = host::decodeUtf8(bytes + at, count - at);
        if (step.kind == host::Utf8Step::Kind::Incomplete && !atEnd) break;
        sink.character(step.kind == host::Utf8Step::Kind::Character ? step.codePoint : kReplacement);
        at += step.length;
    }
    return at;
}

// Writes little-endian UTF-16 units as bytes at `out`.
class Utf16Bytes {
public:
    explicit Utf16Bytes(char* out) : out_(out) {}
    void ascii(const uint8_t* from, size_t count) {
        size_t k = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time, each spread into the low byte of its unit.
            for (; k + 8 <= count; k += 8) {
                uint64_t eight;
                std::memcpy(&eight, from + k, sizeof eight);
                const uint64_t units[2] = {spread(static_cast<uint32_t>(eight)),
                                           spread(static_cast<uint32_t>(eight >> 32))};
                std::memcpy(out_ + 2 * k, units, sizeof units);
            }
        }
        for (; k < count; ++k) {
            out_[2 * k] = static_cast<char>(from[k]);
            out_[2 * k + 1] = 0;
        }
        out_ += 2 * count;
    }
    void character(char32_t codePoint) {
        if (codePoint < 0x10000) {
            putUnit(codePoint);
        } else {
            putUnit(0xD800 + ((codePoint - 0x10000) >> 10));
            putUnit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    char* end() const { return out_; }

private:
    // The four bytes of `bytes` in the low bytes of four 16-bit lanes.
    static uint64_t spread(uint32_t bytes) {
        uint64_t lanes = bytes;
        lanes = (lanes | (lanes << 16)) & 0x0000FFFF0000FFFF;
        return (lanes | (lanes << 8)) & 0x00FF00FF00FF00FF;
    }
    void putUnit(char32_t unit) {
        *out_++ = static_cast<char>(unit & 0xFF);
        *out_++ = static_cast<char>(unit >> 8);
    }
    char* out_;
};

// Code page 932 bytes written from `bytes[out]` on. A character the code page has not got becomes
// '?'; one whose code reads back as another character keeps that code where it has two bytes (the
// scanner skips such a pair like any other), while a one-byte one (U+00A5 as 0x5C) would be
// markup-like ASCII and becomes '?' too. Each is noted, with its offset, as the original of what
// stands for it.
template <class Note>
class CodePageBytes {
public:
    CodePageBytes(const host::Cp932Code* codes, char* bytes, size_t out, const Note& note)
        : codes_(codes), bytes_(bytes), out_(out), note_(note) {}

    void ascii(const uint8_t* from, size_t count) {
        std::memcpy(bytes_ + out_, from, count);
        out_ += count;
    }
    void asciiUnits(const char16_t* from, size_t count) {
        char* out = bytes_ + out_;
        for (size_t k = 0; k < count; ++k) out[k] = static_cast<char>(from[k]);
        out_ += count;
    }
    // A character outside ASCII: a unit of the basic plane, or a code point beyond it.
    void character(char32_t character) {
        if (character >= 0x10000) return standIn(character);
        const host::Cp932Code& code = codes_[character];
        if (code.length == 0 || (!code.exact && code.length == 1)) return standIn(character);
        if (!code.exact) note_(out_, character);
        bytes_[out_++] = static_cast<char>(code.bytes[0]);
        if (code.length == 2) bytes_[out_++] = static_cast<char>(code.bytes[1]);
    }
    void standIn(char32_t original) {
        note_(out_, original);
        bytes_[out_++] = '?';
    }
    size_t end() const { return out_; }

private:
    const host::Cp932Code* codes_;
    char* bytes_;
    size_t out_;
    const Note& note_;
};

// UTF-8 to little-endian UTF-16 with a byte-order mark.
class Utf8ToUtf16 : public file_conversion::ByteConverter {
public:
    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        if (!started_) {
            started_ = true;
            output += "\xFF\xFE";
        }
        // No byte gives more than one unit: a four-byte sequence gives two.
        const size_t start = output.size();
        output.resize(start + input.size() * 2);
        Utf16Bytes units(output.data() + start);
        const size_t used = walkUtf8(input, atEnd, units);
        output.resize(static_cast<size_t>(units.end() - output.data()));
        return used;
    }

private:
    bool started_ = false;
};

// Any other encoding the host's iconv knows, to little-endian UTF-16 with a byte-order mark.
class IconvToUtf16 : public file_conversion::ByteConverter {
public:
    explicit IconvToUtf16(const std::string& encodingName) : decoder_(encodingName) {}
    bool isOpen() const { return decoder_.isOpen(); }

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        if (!started_) {
            started_ = true;
            output += "\xFF\xFE";
        }
        std::u16string units;
        const std::optional<size_t> used =
            decoder_.decode(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), atEnd, units);
        if (!used) return std::nullopt;
        file_conversion::appendUnits(output, units);
        return atEnd ? input.size() : *used;
    }

private:
    host::IconvDecoder decoder_;
    bool started_ = false;
};

class Utf16ToCodePage : public file_conversion::Utf16Reader {
public:
    using Utf16Reader::Utf16Reader;

protected:
    bool encode(std::u16string_view units, std::string& output) override {
        return file_conversion::CodePageEncoder().encode(
            units, output, [&](size_t offset, char32_t original) { noteOriginal(offset, original); });
    }
};

}  // namespace

namespace files {

bool Fnc_EucToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                       const std::u16string& StrPara_DestPath, bool BlnPara_LfToCrLf) {
    EucToSjis converter(BlnPara_LfToCrLf);
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

bool Fnc_JisToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                       const std::u16string& StrPara_DestPath, bool BlnPara_LfToCrLf) {
    JisToSjis converter(BlnPara_LfToCrLf);
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

bool Fnc_Utf8ToUnicodeFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath) {
    Utf8ToUtf16 converter;
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

bool Fnc_UnicodeToSjisFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, bool BlnPara_CheckBom) {
    Utf16ToCodePage converter(BlnPara_CheckBom);
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

}  // namespace files

}  // namespace rssex

namespace rssex::file_conversion {

bool CodePageEncoder::encode(std::u16string_view units, std::string& output, const Note& note) const {
    const host::Cp932Code* codes = host::cp932Codes();
    if (!codes) return false;
    // No unit gives more than two bytes.
    const size_t start = output.size();
    output.resize(start + units.size() * 2);
    CodePageBytes bytes(codes, output.data(), start, note);
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            // Four units at a time while all are ASCII.
            size_t end = i;
            while (end + 4 <= units.size() && allAscii(units.data() + end)) end += 4;
            while (end < units.size() && units[end] < 0x80) ++end;
            bytes.asciiUnits(units.data() + i, end - i);
            i = end - 1;  // the loop steps past the last one
            continue;
        }
        if (host::isHighSurrogate(unit) && i + 1 < units.size() && host::isLowSurrogate(units[i + 1])) {
            bytes.standIn(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (host::isHighSurrogate(unit) || host::isLowSurrogate(unit)) {
            bytes.standIn(kReplacement);
        } else {
            bytes.character(unit);
        }
    }
    output.resize(bytes.end());
    return true;
}

Utf8ToUtf16AndCodePage::Utf8ToUtf16AndCodePage(OriginalCharacters* originals) : originals_(originals) {}

std::optional<size_t> Utf8ToUtf16AndCodePage::convert(std::span<const uint8_t> input, bool atEnd,
                                                      std::string_view& utf16, std::vector<uint8_t>& codePage) {
    const host::Cp932Code* codes = host::cp932Codes();
    if (!codes) return std::nullopt;
    // No byte gives more than one unit, nor more than one code page byte: a two-byte code comes from
    // two bytes or more, and a four-byte sequence gives one '?'.
    // The UTF-16 buffer only grows, so that it is not cleared again for every call.
    if (utf16_.size() < 2 + input.size() * 2) utf16_.resize(2 + input.size() * 2);
    const size_t start = codePage.size();
    codePage.resize(start + input.size());
    const auto note = [this](size_t offset, char32_t original) {
        if (originals_) originals_->add(static_cast<int64_t>(offset), original);
    };
    struct BothForms {
        Utf16Bytes units;
        CodePageBytes<std::remove_cvref_t<decltype(note)>> bytes;
        void ascii(const uint8_t* from, size_t count) {
            units.ascii(from, count);
            bytes.ascii(from, count);
        }
        void character(char32_t codePoint) {
            units.character(codePoint);
            bytes.character(codePoint);
        }
    } both{Utf16Bytes(utf16_.data() + (started_ ? 0 : 2)),
           CodePageBytes(codes, reinterpret_cast<char*>(codePage.data()), start, note)};
    if (!started_) utf16_[0] = '\xFF', utf16_[1] = '\xFE';
    started_ = true;
    const size_t used = walkUtf8(input, atEnd, both);
    utf16 = std::string_view(utf16_.data(), static_cast<size_t>(both.units.end() - utf16_.data()));
    codePage.resize(both.bytes.end());
    return used;
}

std::unique_ptr<ByteConverter> eucJpToCodePage(bool lfToCrLf) { return std::make_unique<EucToSjis>(lfToCrLf); }
std::unique_ptr<ByteConverter> iso2022JpToCodePage(bool lfToCrLf) { return std::make_unique<JisToSjis>(lfToCrLf); }
std::unique_ptr<ByteConverter> utf16ToCodePage(bool checkBom) { return std::make_unique<Utf16ToCodePage>(checkBom); }
std::unique_ptr<ByteConverter> utf8ToUtf16() { return std::make_unique<Utf8ToUtf16>(); }
std::unique_ptr<ByteConverter> iconvToUtf16(const std::string& encodingName) {
    auto converter = std::make_unique<IconvToUtf16>(encodingName);
    if (!converter->isOpen()) return nullptr;
    return converter;
}

}  // namespace rssex::file_conversion
