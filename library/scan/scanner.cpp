// The byte scanner primitives: byte ranges to text, element texts, attribute values and tag ends.
// They compare single bytes with ASCII markup and never decode characters: in Shift_JIS no trail
// byte equals `<`, `>`, `/`, `=`, a double quote or a white byte, so multi-byte characters pass the
// scans untouched and are converted only when a range becomes text.
//
// Every search here goes through the ScanIndex, so the parsers' habit of asking again from the next
// position costs linear time even when the awaited byte or end tag never comes.
//
// A byte that a walk would have to read past the end of the buffer (or before its start) is a
// failure of the walk: the primitive answers false with empty text and its start position.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/text.hpp"
#include "load/host.hpp"
#include "scan/markup.hpp"
#include "scan/scanner.hpp"
#include "scan/white_space.hpp"

namespace rssex {
namespace {

// Element names as bytes of the working code page, for the comparison with the file.
std::string nameBytes(const std::u16string& name) {
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(name.begin(), name.end());
    return host::utf16ToCp932(name);
}

constexpr auto isLineBreak = [](char16_t c) { return c == u'\r' || c == u'\n'; };

// One comparison per character (find_first_of with a set of two searches the set for each character).
bool hasLineBreak(std::u16string_view text) { return std::any_of(text.begin(), text.end(), isLineBreak); }

// Whether a CR or LF byte stands in [from, to).
bool hasLineBreakByte(ByteView bytes, int32_t from, int32_t to) {
    if (from >= to) return false;
    const size_t count = static_cast<size_t>(to - from);
    return std::memchr(bytes.data + from, '\n', count) || std::memchr(bytes.data + from, '\r', count);
}

// Every line break (CR LF, a lone CR, a lone LF) becomes CR LF.
std::u16string withCrLfLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 16);
    auto at = text.begin();
    while (true) {
        const auto lineBreak = std::find_if(at, text.end(), isLineBreak);
        result.append(at, lineBreak);
        if (lineBreak == text.end()) return result;
        result += u"\r\n";
        at = lineBreak + 1;
        if (*lineBreak == u'\r' && at != text.end() && *at == u'\n') ++at;
    }
}

}  // namespace

// ---- Primitives ------------------------------------------------------------------------------------

bool Scanner::Fnc_IsWhiteByte(const int32_t& LngPara_Pos) const {
    const ByteView bytes = this->bytes();
    return LngPara_Pos >= 0 && LngPara_Pos < bytes.length && isWhiteByte(bytes.data[LngPara_Pos]);
}

std::u16string Scanner::Fnc_BytesToText(const int32_t& LngPara_Start, const int32_t& LngPara_End) const {
    try {
        const int64_t count = int64_t{LngPara_End} - LngPara_Start + 1;
        if (count <= 0) return {};
        const ByteView bytes = this->bytes();
        if (LngPara_Start < 0 || LngPara_Start >= bytes.length) return {};
        // A range running past the last byte is the caller's error; it yields nothing rather than
        // bytes from outside the buffer.
        if (LngPara_End >= bytes.length) return {};
        const auto originals = buffer_->originals().within(LngPara_Start, LngPara_End);
        if (originals.empty()) return host::cp932ToUtf16(bytes.data + LngPara_Start, static_cast<size_t>(count));
        // Decode the stretches between stand-ins and put back the character each stand-in replaces.
        std::u16string text;
        int32_t at = LngPara_Start;
        for (const OriginalCharacter& original : originals) {
            if (original.position < at) continue;
            const bool twoBytes = host::isCp932LeadByte(bytes.data[original.position]);
            if (twoBytes && original.position == LngPara_End) break;  // the range cuts the stand-in
            text += host::cp932ToUtf16(bytes.data + at, static_cast<size_t>(original.position - at));
            host::appendUtf16(text, original.character);
            at = original.position + (twoBytes ? 2 : 1);
        }
        if (at <= LngPara_End) text += host::cp932ToUtf16(bytes.data + at, static_cast<size_t>(LngPara_End - at + 1));
        return text;
    } catch (...) {
        return {};
    }
}

std::u16string Scanner::Fnc_TrimLineBreaks(const std::u16string& StrPara_Text) {
    try {
        return std::u16string(withoutOuterLineBreaks(StrPara_Text));
    } catch (...) {
        return {};
    }
}

std::u16string Scanner::rawText(int32_t start, int32_t end) const {
    std::u16string text = Fnc_BytesToText(start, end);
    if (buffer_->newlineFlag() && hasLineBreak(text)) text = withCrLfLineBreaks(text);
    return text;
}

EndTagName Scanner::endTagName(const std::u16string& name) { return EndTagName(nameBytes(name)); }

bool Scanner::Fnc_GetElementText(const int32_t& LngPara_Start, const std::u16string& StrPara_Name,
                                 std::u16string& StrPara_Text, int32_t& LngPara_End) const {
    const auto findEndTag = [&](ByteView bytes, int32_t from) {
        return index().nextEndTag(bytes, from, nameBytes(StrPara_Name));
    };
    return elementText(LngPara_Start, findEndTag, StrPara_Text, LngPara_End);
}

bool Scanner::Fnc_GetElementText(const int32_t& LngPara_Start, EndTagName& name, std::u16string& StrPara_Text,
                                 int32_t& LngPara_End) const {
    const auto findEndTag = [&](ByteView bytes, int32_t from) { return index().nextEndTag(bytes, from, name); };
    return elementText(LngPara_Start, findEndTag, StrPara_Text, LngPara_End);
}

// The content runs from the start tag holding `start` to the first `</` followed by the name,
// whatever comes after it.
template <typename FindEndTag>
bool Scanner::elementText(int32_t start, FindEndTag findEndTag, std::u16string& text, int32_t& end) const {
    text.clear();  // the out-parameters may be the very variables `start` came from
    end = start;
    try {
        const ByteView bytes = this->bytes();
        if (start < 0) return false;
        // The start tag ends at its `>`, quoted attribute values passed over (a `/` in
        // `xmlns:dc="http://..."` ends nothing); `/>` makes it an empty element. A tag that a `<` cuts
        // short ends at its first `/` or `>`, as the markup stands.
        int32_t tagEnd = markup::startTagEnd(bytes, start);
        if (tagEnd != markup::kNoPosition && bytes.data[tagEnd - 1] == '/') --tagEnd;
        if (tagEnd == markup::kNoPosition) tagEnd = index().nextSlashOrGreater(bytes, start);
        if (tagEnd < 0) return true;
        if (bytes.data[tagEnd] == '/') {
            end = tagEnd;
            return true;
        }
        const int32_t contentStart = tagEnd + 1;
        const EndTagSearch endTag = findEndTag(bytes, contentStart);
        if (endTag.outcome == EndTagSearch::Outcome::RanPastEnd) return false;
        if (endTag.outcome == EndTagSearch::Outcome::Missing) return true;

        std::u16string content = Fnc_BytesToText(contentStart, endTag.position - 1);
        // A line break in the text comes from a CR or LF byte (no other byte or pair decodes to one),
        // and memchr finds those faster than a walk over the text's units.
        if (buffer_->newlineFlag() && hasLineBreakByte(bytes, contentStart, endTag.position) && hasLineBreak(content))
            content = withCrLfLineBreaks(content);
        // Most texts have no line break at either end and are kept without a copy.
        const std::u16string_view trimmed = withoutOuterLineBreaks(content);
        if (trimmed.size() == content.size())
            text = std::move(content);
        else
            text.assign(trimmed);
        end = endTag.position;
        return true;
    } catch (...) {
        text.clear();
        end = start;
        return false;
    }
}

// The value after the next `=` (past a double quote right after it) up to the next double quote or
// `>`. Neither the search for `=` nor the value is confined to the current tag. An end position of 0
// stands for "no value end", as the callers expect.
bool Scanner::Fnc_GetAttributeValue(const int32_t& LngPara_Start, std::u16string& StrPara_Text,
                                    int32_t& LngPara_End) const {
    const int32_t start = LngPara_Start;
    StrPara_Text.clear();
    LngPara_End = start;
    try {
        const ByteView bytes = this->bytes();
        if (start < 0) return false;
        int32_t valueStart = -1;
        int32_t valueEnd = 0;
        const int32_t equals = index().nextByte(bytes, start, '=');
        if (equals >= 0) {
            if (equals + 1 >= bytes.length) return false;  // the quote test reads the byte after `=`
            valueStart = bytes.data[equals + 1] == '"' ? equals + 2 : equals + 1;
            const int32_t terminator = index().nextQuoteOrGreater(bytes, valueStart);
            if (terminator >= 0) valueEnd = terminator - 1;
        }
        StrPara_Text = Fnc_TrimLineBreaks(Fnc_BytesToText(valueStart, valueEnd));
        LngPara_End = valueEnd != 0 ? valueEnd : start;
        return true;
    } catch (...) {
        StrPara_Text.clear();
        LngPara_End = start;
        return false;
    }
}

bool Scanner::Fnc_FindTagEnd(const int32_t& LngPara_Start, int32_t& LngPara_End) const {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    try {
        const ByteView bytes = this->bytes();
        if (start > bytes.length - 1) return true;
        if (start < 0) return false;
        const int32_t greater = index().nextByte(bytes, start, '>');
        if (greater >= 0) LngPara_End = greater;
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

}  // namespace rssex
