// The scanner over a feed buffer: the byte-level primitives (byte ranges to text, element texts,
// attribute values, tag ends), the keyword recognizers and the helpers the parsers share. A Scanner
// is a light view; it owns nothing but reads one FeedBuffer and learns into its scan index.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/codes.hpp"
#include "core/record_text.hpp"
#include "scan/byte_classes.hpp"
#include "scan/byte_match.hpp"
#include "scan/feed_buffer.hpp"
#include "scan/scan_index.hpp"

namespace rssex {

// What a keyword requires of the byte right after it.
enum class Follow : uint8_t {
    Nothing,         // not examined: `<link` also matches `<links`
    WhiteOrGreater,  // a white byte or `>`: `<id>` and `<id x="">`, not `<idx`
    White,           // a white byte only: `<item rdf:about`, not `<item>`
};

// A keyword as it stands in the file: ASCII letters match in either case, everything else exactly
// (see asciiMatches). An empty pattern is a form the recognizer does not have.
struct Keyword {
    std::string_view pattern;
    Follow follow = Follow::Nothing;
    PackedPattern packed = packedPattern(pattern);
};

class Scanner {
public:
    explicit Scanner(const FeedBuffer& buffer) : buffer_(&buffer) {}

    // The valid part of the buffer.
    ByteView bytes() const { return buffer_->view(); }
    const FeedBuffer& buffer() const { return *buffer_; }
    ScanIndex& index() const { return buffer_->index(); }

    // Position of the next `byte` at or after `from`, or -1. Remembered between calls, so a loop
    // that asks again from each following position stays linear (see scan_index.hpp); one that is a
    // few bytes on is found without asking the memory.
    int32_t nextByte(int32_t from, uint8_t byte) const {
        if (const int32_t near = byteNearby(bytes(), from, byte); near >= 0) return near;
        return index().nextByte(bytes(), from, byte);
    }

    // The keyword starts at `pos` and its follow rule holds. Any byte the comparison would need past
    // the end of the buffer (or before its start) makes the answer false.
    bool matchesKeyword(int32_t pos, const Keyword& keyword) const;

    // ---- Primitives (see scanner.cpp) ----------------------------------------------------------------
    bool Fnc_IsWhiteByte(const int32_t& LngPara_Pos) const;
    std::u16string Fnc_BytesToText(const int32_t& LngPara_Start, const int32_t& LngPara_End) const;
    static std::u16string Fnc_TrimLineBreaks(const std::u16string& StrPara_Text);
    // The bytes from `start` to `end` as text, line breaks made CR LF when the buffer asks for that,
    // as element texts have them: a whole element kept as it stands.
    std::u16string rawText(int32_t start, int32_t end) const;
    bool Fnc_GetElementText(const int32_t& LngPara_Start, const std::u16string& StrPara_Name,
                            std::u16string& StrPara_Text, int32_t& LngPara_End) const;
    // The same for a name the walk spelled as bytes once (see endTagName).
    bool Fnc_GetElementText(const int32_t& LngPara_Start, EndTagName& name, std::u16string& StrPara_Text,
                            int32_t& LngPara_End) const;
    // An element name as the end-tag search compares it with the file: in the working code page.
    static EndTagName endTagName(const std::u16string& name);
    bool Fnc_GetAttributeValue(const int32_t& LngPara_Start, std::u16string& StrPara_Text, int32_t& LngPara_End) const;
    // The same reads into a record's text field; the name is either form above.
    template <typename Name>
    bool Fnc_GetElementText(const int32_t& LngPara_Start, Name& StrPara_Name, RecordText& StrPara_Text,
                            int32_t& LngPara_End) const {
        std::u16string text;
        const bool read = Fnc_GetElementText(LngPara_Start, StrPara_Name, text, LngPara_End);
        // A walk over elements without ends reads one empty text after another into an empty field.
        if (!text.empty() || !StrPara_Text.empty()) StrPara_Text = text;
        return read;
    }
    bool Fnc_GetAttributeValue(const int32_t& LngPara_Start, RecordText& StrPara_Text, int32_t& LngPara_End) const {
        std::u16string text;
        const bool read = Fnc_GetAttributeValue(LngPara_Start, text, LngPara_End);
        StrPara_Text = text;
        return read;
    }
    bool Fnc_FindTagEnd(const int32_t& LngPara_Start, int32_t& LngPara_End) const;

    // ---- Keyword recognizers (see recognizers.cpp) -----------------------------------------------------
#define RSSEX_RECOGNIZER(name) bool name(const int32_t& LngPara_Pos) const;
#define RSSEX_MODE_RECOGNIZER(name) bool name(const int32_t& LngPara_Pos, const int32_t& LngPara_Mode) const;
#include "core/recognizer_names.inc"
#undef RSSEX_RECOGNIZER
#undef RSSEX_MODE_RECOGNIZER

private:
    template <typename FindEndTag>
    bool elementText(int32_t start, FindEndTag findEndTag, std::u16string& text, int32_t& end) const;

    const FeedBuffer* buffer_;
};

// Inline, so that each recognizer compares with its own keyword known at compile time: most questions
// fail on the first word, and a shared copy that takes the keyword as data costs several times as
// much as one compiled for its constants.
[[gnu::always_inline]] inline bool Scanner::matchesKeyword(int32_t pos, const Keyword& keyword) const {
    const ByteView bytes = this->bytes();
    if (keyword.pattern.empty() || spellsAt(bytes, pos, keyword.pattern, keyword.packed) != Spelled::Yes) return false;
    const int64_t after = int64_t{pos} + static_cast<int64_t>(keyword.pattern.size());
    const auto followedBy = [&](ByteClasses classes) {
        return after < bytes.length && isInClasses(bytes.data[after], classes);
    };
    switch (keyword.follow) {
        case Follow::Nothing: return true;
        case Follow::White: return followedBy(byte_class::kWhite);
        case Follow::WhiteOrGreater: return followedBy(byte_class::kWhite | byte_class::kGreaterThan);
    }
    return false;
}

}  // namespace rssex
