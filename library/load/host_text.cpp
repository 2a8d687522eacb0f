// Texts between UTF-16 and the byte encodings the library reads and writes itself: code page 932
// through the host's iconv, looked up in tables built once (feeds are mostly ASCII, which needs no
// converter, and the rest is decoded and encoded a character at a time), and UTF-8 by hand, as its
// definition fixes it.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode.hpp"
#include "load/host.hpp"
#include "load/host_iconv.hpp"
#include "load/host_unicode.hpp"

namespace rssex::host {

// ---- Code page 932 --------------------------------------------------------------------------------

bool isCp932LeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

namespace {

// One iconv descriptor per direction and thread, opened on first use: opening one costs far more
// than converting the short texts the scanner asks for.
IconvDescriptor& cp932Decoder() {
    thread_local IconvDescriptor descriptor(kNativeUtf16, "CP932");
    return descriptor;
}

IconvDescriptor& cp932Encoder() {
    thread_local IconvDescriptor descriptor("CP932", kNativeUtf16);
    return descriptor;
}

bool isCp932TrailByte(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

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

// Encodes UCS-4 units with a descriptor opened with //IGNORE, which drops what it cannot encode and
// goes on, but may still stop at such a unit (and always reports that it met one); a unit it stops
// at is dropped here. False when iconv fails for any other reason.
bool encodeSkipping(iconv_t cd, std::wstring_view units, std::string& bytes) {
    char* in = const_cast<char*>(reinterpret_cast<const char*>(units.data()));
    size_t inLeft = units.size() * sizeof(wchar_t);
    bytes.resize(units.size() * 2 + 16);  // a unit and its U+0000 give three bytes at most
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    while (inLeft > 0) {
        const char* const before = in;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ) return false;
        if (in == before) {
            in += sizeof(wchar_t);
            inLeft -= sizeof(wchar_t);
        }
    }
    bytes.resize(bytes.size() - outLeft);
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
        for (uint32_t unit = 0; unit < 0x80; ++unit) codes_[unit] = Cp932Code{1, {static_cast<uint8_t>(unit), 0}, true};
        // The units go to iconv as UCS-4 in blocks, each followed by U+0000, whose byte 0 is part of
        // no other code: the output splits at those bytes into one code per unit. A unit iconv cannot
        // encode leaves an empty code; most units are such, so iconv is told to skip them itself
        // rather than stop at each one.
        const IconvDescriptor fromUcs4("CP932//IGNORE", "WCHAR_T");
        if (!fromUcs4.isOpen()) return;
        constexpr uint32_t kBlock = 0x1000;
        std::vector<wchar_t> units;
        std::string bytes;
        for (uint32_t first = 0x80; first <= 0xFFFF; first = (first + kBlock) & ~(kBlock - 1)) {
            units.clear();
            for (uint32_t unit = first; unit < ((first + kBlock) & ~(kBlock - 1)); ++unit) {
                if (isHighSurrogate(unit) || isLowSurrogate(unit)) continue;
                units.push_back(static_cast<wchar_t>(unit));
                units.push_back(L'\0');
            }
            if (!encodeSkipping(fromUcs4.get(), std::wstring_view(units.data(), units.size()), bytes)) return;
            size_t at = 0;
            for (size_t i = 0; i < units.size() && at < bytes.size(); i += 2) {
                const size_t end = std::min(bytes.find('\0', at), bytes.size());
                const size_t length = end - at;
                if (length == 1 || length == 2) {  // otherwise left at "no code": such a unit becomes "?"
                    Cp932Code& code = codes_[static_cast<size_t>(units[i])];
                    code.length = static_cast<uint8_t>(length);
                    code.bytes[0] = static_cast<uint8_t>(bytes[at]);
                    code.bytes[1] = static_cast<uint8_t>(bytes[end - 1]);
                }
                at = end + 1;
            }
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
            if (isCp932LeadByte(single)) decodePairsOf(single);
        }
    }

    // Decodes the run of characters outside ASCII that starts at `from` (each lead byte taken with the
    // byte after it) into `out` from `written` on, one unit for each character; answers where the run
    // ends, or nullopt when one of its characters is not in the table.
    std::optional<size_t> decodeRunFrom(const uint8_t* bytes, size_t count, size_t from, char16_t* out,
                                        size_t& written) const {
        size_t i = from;
        while (i < count && bytes[i] >= 0x80) {
            const uint8_t byte = bytes[i];
            char16_t unit;
            if (!isCp932LeadByte(byte)) {
                unit = singles_[byte];
                i += 1;
            } else if (i + 1 < count && isCp932TrailByte(bytes[i + 1])) {
                unit = pairs_[(byte << 8) | bytes[i + 1]];
                i += 2;
            } else {
                // A lead byte without its trail: alone, and the byte after it belongs to the run.
                if (singles_[byte] == 0) return std::nullopt;
                out[written++] = singles_[byte];
                if (i + 1 >= count) return count;
                const uint8_t next = bytes[i + 1];
                unit = next < 0x80 ? next : singles_[next];
                i += 2;
            }
            if (unit == 0) return std::nullopt;
            out[written++] = unit;
        }
        return i;
    }

private:
    // The pairs of one lead byte go to iconv at once, each followed by a byte 0, which decodes to
    // U+0000 and is part of no pair: the text splits there into the characters of the pairs.
    void decodePairsOf(uint8_t lead) {
        std::vector<uint8_t> pairs;
        for (int second = 0; second <= 0xFF; ++second) {
            if (!isCp932TrailByte(static_cast<uint8_t>(second))) continue;
            pairs.insert(pairs.end(), {lead, static_cast<uint8_t>(second), 0});
        }
        std::u16string text;
        decodeCp932Run(pairs.data(), pairs.size(), text);
        size_t at = 0;
        for (size_t i = 0; i < pairs.size() && at < text.size(); i += 3) {
            const size_t end = std::min(text.find(u'\0', at), text.size());
            if (end - at == 1) pairs_[(lead << 8) | pairs[i + 1]] = text[at];
            at = end + 1;
        }
    }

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

// Whether the eight bytes from `at` on are all ASCII.
bool allAscii(const uint8_t* at) {
    uint64_t eight;
    std::memcpy(&eight, at, sizeof eight);
    return (eight & 0x8080808080808080) == 0;
}

// Decodes with the table alone into `out`, which has room for `count` units; nullopt when a character
// is not in the table.
std::optional<size_t> decodeFromTable(const uint8_t* bytes, size_t count, char16_t* out) {
    const Cp932DecodeTable& table = cp932DecodeTable();
    size_t written = 0;
    for (size_t i = 0; i < count;) {
        if (bytes[i] < 0x80) {
            // ASCII eight bytes at a time while none has its high bit set.
            while (i + 8 <= count && allAscii(bytes + i)) {
                for (size_t k = 0; k < 8; ++k) out[written + k] = bytes[i + k];
                i += 8;
                written += 8;
            }
            while (i < count && bytes[i] < 0x80) out[written++] = bytes[i++];
            continue;
        }
        const std::optional<size_t> end = table.decodeRunFrom(bytes, count, i, out, written);
        if (!end) return std::nullopt;
        i = *end;
    }
    return written;
}

}  // namespace

std::u16string cp932ToUtf16(const uint8_t* bytes, size_t count) {
    std::u16string text;
    if (!bytes || count == 0) return text;
    // Most texts of a feed are short: they are decoded on the stack and copied into a text of exactly
    // their length, which is all a record then keeps.
    constexpr size_t kShortText = 512;
    if (count <= kShortText) {
        char16_t units[kShortText];
        if (const std::optional<size_t> written = decodeFromTable(bytes, count, units))
            return std::u16string(units, *written);
    }
    // Sized for the table's one unit per byte at most; only iconv's path may need more.
    text.resize(count);
    size_t written = 0;
    const Cp932DecodeTable& table = cp932DecodeTable();
    for (size_t i = 0; i < count;) {
        if (bytes[i] < 0x80) {
            text[written++] = bytes[i++];
            continue;
        }
        // A run of characters outside ASCII, each lead byte with the byte after it, decoded from the
        // table as it is found; a character the table lacks sends the whole run to iconv.
        const size_t runStart = i;
        const size_t runWritten = written;
        const std::optional<size_t> end = table.decodeRunFrom(bytes, count, i, text.data(), written);
        if (end) {
            i = *end;
            continue;
        }
        size_t runEnd = runStart;
        while (runEnd < count && bytes[runEnd] >= 0x80) runEnd += isCp932LeadByte(bytes[runEnd]) ? 2 : 1;
        runEnd = std::min(runEnd, count);
        std::u16string run;
        decodeCp932Run(bytes + runStart, runEnd - runStart, run);
        written = runWritten;
        text.resize(std::max(text.size(), written + run.size() + (count - runEnd)));
        std::copy(run.begin(), run.end(), text.begin() + static_cast<std::ptrdiff_t>(written));
        written += run.size();
        i = runEnd;
    }
    text.resize(written);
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

// ---- UTF-8 ---------------------------------------------------------------------------------------

namespace {

// Eight units copied out of the text, so that narrowing them into the output (which may alias any
// memory) compiles to a few vector instructions.
struct EightUnits {
    char16_t units[8];

    explicit EightUnits(const char16_t* from) { std::memcpy(units, from, sizeof units); }
    bool ascii() const {
        char16_t any = 0;
        for (const char16_t unit : units) any |= unit;
        return any < 0x80;
    }
    void narrowInto(char* out) const {
        char bytes[8];
        for (size_t k = 0; k < 8; ++k) bytes[k] = static_cast<char>(units[k]);
        std::memcpy(out, bytes, sizeof bytes);
    }
};

}  // namespace

size_t encodeUtf8(std::u16string_view text, char* out) {
    char* const start = out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        if (c < 0x80) {
            // Most of a file is ASCII, which is its own UTF-8: runs of it go eight units at a time.
            if (i + 8 <= text.size()) {
                if (const EightUnits eight(text.data() + i); eight.ascii()) {
                    eight.narrowInto(out);
                    out += 8;
                    i += 8;
                    continue;
                }
            }
            *out++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
            continue;
        }
        if (isHighSurrogate(c) || isLowSurrogate(c)) c = kReplacementCharacter;
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
    return static_cast<size_t>(out - start);
}

// Sized exactly first, so that a whole file's text is never held in a block three times its need.
std::string utf16ToUtf8(std::u16string_view text) {
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        length += unit < 0x80 ? 1 : unit < 0x800 ? 2 : pair ? 4 : 3;
        if (pair) ++i;
    }
    std::string bytes(length, '\0');
    encodeUtf8(text, bytes.data());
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

}  // namespace rssex::host

namespace rssex {

std::string toUtf8(std::u16string_view text) { return host::utf16ToUtf8(text); }
std::u16string fromUtf8(std::string_view text) { return host::utf8ToUtf16(text); }

}  // namespace rssex
