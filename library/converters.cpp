// The converters that bring EUC-JP, ISO-2022-JP and UTF-8 feed files into the working code page
// (Shift_JIS). The JIS X 0208 mapping is arithmetic; only the last step, UTF-16 to code page 932,
// uses the host's converter.
#include <optional>
#include <span>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "file_conversion.hpp"
#include "host.hpp"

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

class EucToSjis : public file_conversion::ByteConverter {
public:
    explicit EucToSjis(bool lfToCrLf) : lfToCrLf_(lfToCrLf) {}

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        const size_t count = input.size();
        size_t at = 0;
        while (at < count) {
            const uint8_t c = input[at];
            const bool hasNext = at + 1 < count;
            if (c >= 0xA1 && c <= 0xFE) {
                if (!hasNext && !atEnd) break;
                // A code cut by the end of the file gets 0 as its second byte.
                sjis_.putJisPair(output, c & 0x7F, hasNext ? input[at + 1] & 0x7F : 0);
                at += hasNext ? 2 : 1;
            } else if (c == 0x8E) {
                if (!hasNext && !atEnd) break;
                if (hasNext && input[at + 1] >= 0xA1 && input[at + 1] <= 0xDF) {
                    sjis_.put(output, input[at + 1]);  // half-width katakana: the same byte in Shift_JIS
                    at += 2;
                } else {
                    sjis_.put(output, c);
                    at += 1;
                }
            } else if (c == kLineFeed) {
                sjis_.putLineFeed(output, lfToCrLf_);
                at += 1;
            } else {
                // Also 0x8F: a JIS X 0212 code is not recognised, the two bytes after it convert as
                // an ordinary two-byte code.
                sjis_.put(output, c);
                at += 1;
            }
        }
        return at;
    }

private:
    bool lfToCrLf_;
    SjisOutput sjis_;
};

class JisToSjis : public file_conversion::ByteConverter {
public:
    explicit JisToSjis(bool lfToCrLf) : lfToCrLf_(lfToCrLf) {}

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        const size_t count = input.size();
        size_t at = 0;
        while (at < count) {
            const uint8_t byte = input[at];
            if (byte == kEscape) {
                if (at + 2 >= count && !atEnd) break;
                if (at + 2 < count && takeEscape(input[at + 1], input[at + 2])) {
                    at += 3;
                    continue;
                }
                // Not one of the recognised sequences: its bytes are data in the current mode.
            }
            if (!twoByteMode_) {
                if (byte == kLineFeed) {
                    sjis_.putLineFeed(output, lfToCrLf_);
                } else {
                    sjis_.put(output, katakana_ ? byte | 0x80 : byte);
                }
                at += 1;
            } else {
                const bool hasNext = at + 1 < count;
                if (!hasNext && !atEnd) break;
                // As in EUC-JP, a pair cut by the end of the file gets 0 as its second byte.
                sjis_.putJisPair(output, byte, hasNext ? input[at + 1] : 0);
                at += hasNext ? 2 : 1;
            }
        }
        return at;
    }

private:
    // ESC $ B|J|I and ESC ( B|J|I: '$' selects two-byte mode, '(' one-byte mode, 'I' the half-width
    // katakana set.
    bool takeEscape(uint8_t mode, uint8_t set) {
        if ((mode != '$' && mode != '(') || (set != 'B' && set != 'J' && set != 'I')) return false;
        twoByteMode_ = mode == '$';
        katakana_ = set == 'I';
        return true;
    }

    bool lfToCrLf_;
    bool twoByteMode_ = false;
    bool katakana_ = false;
    SjisOutput sjis_;
};

// UTF-8 to little-endian UTF-16 with a byte-order mark. Each byte that starts no well-formed
// sequence becomes U+FFFD on its own, so a stray byte never swallows the markup after it; a
// sequence cut short by the end of the file is dropped.
class Utf8ToUtf16 : public file_conversion::ByteConverter {
public:
    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        if (!started_) {
            started_ = true;
            output += "\xFF\xFE";
        }
        std::u16string units;
        units.reserve(input.size());
        size_t at = 0;
        while (at < input.size()) {
            const host::Utf8Step step = host::decodeUtf8(input.data() + at, input.size() - at);
            if (step.kind == host::Utf8Step::Kind::Incomplete) {
                if (atEnd) at = input.size();
                break;
            }
            host::appendUtf16(units, step.kind == host::Utf8Step::Kind::Character ? step.codePoint : U'\uFFFD');
            at += step.length;
        }
        file_conversion::appendUnits(output, units);
        return at;
    }

private:
    bool started_ = false;
};

std::optional<std::string> encodeCp932(std::u16string_view text) { return host::utf16ToCp932Checked(text); }

}  // namespace

bool Mdl_Rss_Ex::Fnc_EucToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                   const bool& BlnPara_LfToCrLf) {
    EucToSjis converter(BlnPara_LfToCrLf);
    return file_conversion::convertFile(*this, StrPara_SourcePath, StrPara_DestPath, 258, converter);
}

bool Mdl_Rss_Ex::Fnc_JisToSjisFile(const std::u16string& StrPara_SourcePath, const std::u16string& StrPara_DestPath,
                                   const bool& BlnPara_LfToCrLf) {
    JisToSjis converter(BlnPara_LfToCrLf);
    return file_conversion::convertFile(*this, StrPara_SourcePath, StrPara_DestPath, 257, converter);
}

bool Mdl_Rss_Ex::Fnc_Utf8ToUnicodeFile(const std::u16string& StrPara_SourcePath,
                                       const std::u16string& StrPara_DestPath) {
    Utf8ToUtf16 converter;
    return file_conversion::convertFile(*this, StrPara_SourcePath, StrPara_DestPath, 256, converter);
}

bool Mdl_Rss_Ex::Fnc_UnicodeToSjisFile(const std::u16string& StrPara_SourcePath,
                                       const std::u16string& StrPara_DestPath, const bool& BlnPara_CheckBom) {
    file_conversion::Utf16Reader converter(BlnPara_CheckBom, encodeCp932);
    return file_conversion::convertFile(*this, StrPara_SourcePath, StrPara_DestPath, 256, converter);
}

}  // namespace rssex
