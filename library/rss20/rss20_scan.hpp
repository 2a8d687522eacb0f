// What the RSS 2.0 walk and its element readers share: byte searches, the hour numbers of skipHours,
// and the one forward pass over a start tag that the category, guid, source, cloud and enclosure
// readers make (the attribute rules themselves are in scan/start_tag.hpp).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scan/byte_match.hpp"
#include "scan/scanner.hpp"

namespace rssex::rss20 {

constexpr int32_t kNone = -1;

// A pattern that would run past the last byte is not there.
inline bool spells(ByteView bytes, int64_t pos, std::string_view pattern) {
    return spellsAt(bytes, pos, pattern) == Spelled::Yes;
}

// The number an hour element's digits stand for, leading zeros allowed; none for no digits or a
// number beyond a 32-bit integer.
std::optional<int32_t> hourNumber(std::string_view digits);

// One attribute being looked for: where its value starts once the attribute is met, and the last byte
// of the value once a double quote or `>` has ended it.
struct AttributeScan {
    std::string_view name;
    int32_t valueStart = kNone;
    int32_t valueEnd = kNone;
    bool ended = false;
};

// Reads the attributes of the start tag at `start` in one forward pass up to its first `>`; gives the
// position of that `>`, or kNone when the tag runs to the end of the buffer. A double quote or the
// `>` ends only the first value still open, in the order of `attributes`.
int32_t scanStartTag(ByteView bytes, int32_t start, std::span<AttributeScan> attributes);

// What the category, guid and source readers take from their element: one attribute of the start tag
// and the content up to the first `<` after it.
struct ContentElement {
    AttributeScan attribute;
    int32_t contentStart = kNone;
    int32_t contentEnd = kNone;  // kNone: no `<` after the start tag
};

// The `<` that ends the content starting at `from`: the first one that starts no CDATA section (a
// CDATA section is part of the content, `<` and all); kNone when the content runs to the end.
int32_t contentEnd(ByteView bytes, int32_t from);

ContentElement scanContentElement(ByteView bytes, int32_t start, std::string_view attributeName);

// An attribute's value as text: empty when the attribute was not met or its value never ended.
std::u16string attributeText(const Scanner& scan, const AttributeScan& attribute);

std::u16string contentText(const Scanner& scan, const ContentElement& element);

// The text a content stands for: CDATA sections give their characters without their markers.
void removeCdataMarkers(std::u16string& text);

}  // namespace rssex::rss20
