// What the feed walks need to know of XML beyond single keywords: where a comment, CDATA section,
// processing instruction or declaration ends (its content is text to them, never markup), where an
// element ends as a whole, and the namespace declarations of a start tag. Positions are byte indices
// into the buffer; kNoPosition stands for "none".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/byte_match.hpp"

namespace rssex::markup {

inline constexpr int32_t kNoPosition = -1;

// A byte that may start an element name: an ASCII letter, `_`, `:` or any byte of a multi-byte
// character.
constexpr bool isNameStart(uint8_t byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte == ':' || byte >= 0x80;
}

// A name that a keyword matched ends at `after`: `<title>`, `<title/>` and `<title x="">`, not
// `<titles>`.
inline bool nameEndsAt(ByteView bytes, int64_t after) {
    if (after < 0 || after >= bytes.length) return false;
    const uint8_t byte = bytes.data[after];
    return byte == '>' || byte == '/' || byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// The position after the name that starts at `from`: the first white byte, `/`, `>` or `=` (or the
// end of the buffer).
int32_t nameEnd(ByteView bytes, int32_t from);

// opaqueEnd for a `<` followed by `?` or `!`, the only bytes after which one may start.
int32_t markedOpaqueEnd(ByteView bytes, int32_t p);

// The last byte of the comment (`<!--` .. `-->`), CDATA section (`<![CDATA[` .. `]]>`), processing
// instruction (`<?` .. `?>`) or declaration (`<!DOCTYPE ...>`, internal subset included) whose `<` is
// at `p`; the last byte of the buffer when it is not closed; kNoPosition when none starts at `p`.
// Asked at every `<` of a walk, so the common answer is given here.
inline int32_t opaqueEnd(ByteView bytes, int32_t p) {
    if (p < 0 || p + 1 >= bytes.length || bytes.data[p] != '<') return kNoPosition;
    const uint8_t marker = bytes.data[p + 1];
    return marker == '?' || marker == '!' ? markedOpaqueEnd(bytes, p) : kNoPosition;
}

// The `>` that ends the start tag whose `<` is at `p`, passing over quoted attribute values;
// kNoPosition when the tag is not closed before the next `<` or the end of the buffer.
int32_t startTagEnd(ByteView bytes, int32_t p);

// The start tag of an element named `name` (letters in either case) at `p`: `<name>`, `<name/>` or
// `<name` with attributes (`<item xml:lang="en">`), not `<names>`.
struct StartTag {
    bool named = false;         // `<` and the name, which ends there
    int32_t end = kNoPosition;  // the `>` ending the tag; kNoPosition when it is not closed
    bool empty = false;         // `<name .../>`: an element without children
    bool hasAttributes = false;
    bool found() const { return named && end != kNoPosition; }
};

StartTag startTagNamed(ByteView bytes, int32_t p, std::string_view name);

// The element whose start tag's `<` is at `p` is an element start: `<` and a name start.
inline bool isElementStart(ByteView bytes, int32_t p) {
    return p >= 0 && p + 1 < bytes.length && bytes.data[p] == '<' && isNameStart(bytes.data[p + 1]);
}

// One `xmlns:prefix="uri"` attribute of a start tag: its prefix, and its first and last byte.
struct NamespaceDeclaration {
    std::string prefix;
    int32_t start = kNoPosition;
    int32_t end = kNoPosition;
};

// endTagClose for an end tag whose `</` is known to be at `p`.
int32_t endTagCloseAfterSlash(ByteView bytes, int32_t p, std::string_view name);

// The `>` of the end tag `</name>` (letters in either case, white space allowed before the `>`) whose
// `<` is at `p`; kNoPosition when there is none there. The readers ask it at every tag of an item,
// and most of those are start tags: they are answered here, without a call.
inline int32_t endTagClose(ByteView bytes, int32_t p, std::string_view name) {
    if (p < 0 || p + 1 >= bytes.length || bytes.data[p] != '<' || bytes.data[p + 1] != '/') return kNoPosition;
    return endTagCloseAfterSlash(bytes, p, name);
}

// The prefixed namespace declarations of the start tag whose `<` is at `p`, in their order.
std::vector<NamespaceDeclaration> namespaceDeclarations(ByteView bytes, int32_t p);

// The prefixes that the element and attribute names in a stretch of markup use (`itunes` for
// `<itunes:image href=""/>`), each once; `xml` and `xmlns` are bound by XML itself and left out.
std::vector<std::u16string> prefixesUsed(std::u16string_view markup);
// The same appended to `prefixes` in place, each that is not there yet: a parent may keep millions of
// elements that use the same few prefixes, and a list of them apiece would cost more than the element.
void notePrefixesUsed(std::u16string_view markup, std::vector<std::u16string>& prefixes);

// Where each element of a buffer ends, found in one pass that pairs start and end tags by name
// (comments, CDATA sections and processing instructions passed over). An end tag closes the nearest
// open element of its name and leaves the elements opened inside that one without an end; an end tag
// that closes nothing is passed over.
class ElementExtents {
public:
    explicit ElementExtents(ByteView bytes);

    // The last byte of the element whose start tag's `<` is at `start` (its end tag's `>`, or the `>`
    // of an empty-element tag); kNoPosition when it has no end.
    int32_t endOf(int32_t start) const;

private:
    bool isEmptyElement(int32_t start) const {
        return start >= 0 && start < bytes_.length &&
               (emptyElements_[static_cast<size_t>(start) / 64] >> (static_cast<size_t>(start) % 64) & 1);
    }
    int32_t emptyElementEnd(int32_t start) const;

    ByteView bytes_;
    // An empty-element tag ends with its own `>`, which its start finds again, so such elements are one
    // bit each, by the position of their `<`: a buffer of millions of `<x/>` would otherwise hold twice
    // its size in extents.
    std::vector<uint64_t> emptyElements_;
    std::vector<std::pair<int32_t, int32_t>> extents_;  // (start, end) of the other elements, by start
    // The index of the last answer: the walks ask at nearby positions, mostly growing, so the next
    // search gallops outward from there instead of bisecting the whole array.
    mutable size_t cursor_ = 0;
    // The last empty-element tags whose ends were found, as bytes: a tag of the same bytes ends at the
    // same distance, since its end is found over those bytes alone. Walks keep the same few over and over.
    mutable std::array<std::string, 2> recentEmptyTags_;
    mutable size_t nextRecentEmptyTag_ = 0;
};

}  // namespace rssex::markup
