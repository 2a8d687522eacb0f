// UTF-8 and UTF-16, converted by hand: both are fixed by their definitions, and paths need them
// before any converter is open.
#include <string>

#include "load/host.hpp"
#include "load/host_unicode.hpp"

namespace rssex::host {

// Converts whole texts between UTF-16 and UTF-8 and checks UTF-8 for validity, with no state kept
// between calls. Reading rests on decodeUtf8, which judges one sequence and tells how many bytes
// it takes; utf8ToUtf16 and isValidUtf8 advance by that length, which is at least 1, so their
// loops end. Conversion does not fail: lone surrogates and broken sequences become U+FFFD, so such
// input does not survive a round trip.
std::string utf16ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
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
    // Enough for any input, since no sequence gives more units than it has bytes: four bytes
    // become two units.
    units.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = decodeUtf8(bytes + i, text.size() - i);
        // A sequence cut off by the end of the text becomes a single U+FFFD, as its step takes all
        // the remaining bytes.
        appendUtf16(units, step.kind == Utf8Step::Kind::Character ? step.codePoint : kReplacementCharacter);
        i += step.length;
    }
    return units;
}

// Needs count to be at least 1, because the lead byte is read before count is looked at.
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
        // E0 followed by 80 to 9F would spell a code point below 0x800, which has a shorter form.
        if (lead == 0xE0) low = 0xA0;
        // ED A0 would begin the surrogates at U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        // F4 90 would begin at 0x110000.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kMalformed;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (size_t k = 1; k < length; ++k) {
        if (k >= count) return {Utf8Step::Kind::Incomplete, 0, count};
        const uint8_t next = bytes[k];
        // The lead and the continuation bytes that were right so far are one malformed sequence.
        if (next < low || next > high) return {Utf8Step::Kind::Malformed, 0, k};
        codePoint = (codePoint << 6) | (next & 0x3F);
        // The narrowed range holds for the first continuation byte only; later ones may be
        // anything from 80 to BF.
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
        // An incomplete sequence at the end counts as invalid too.
        if (step.kind != Utf8Step::Kind::Character) return false;
        at += step.length;
    }
    return true;
}

// Units below 0x10000 are appended unchecked, surrogates included, so callers pass only code
// points already validated or replaced.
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
