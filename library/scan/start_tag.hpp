// The attributes of a start tag as the RSS 2.0 and Atom readers take them. The rules are simpler than
// XML's:
//   - an attribute counts only after a white byte, with `=` right behind its name (letters in either
//     case), so `href` and `hreflang`, `xmlns` and `xmlns:dc` stay apart;
//   - its value starts after the `=`, past one double quote right behind it; a value without that
//     quote starts on the byte after the `=`. Only the double quote quotes, and nothing is unescaped;
//   - a value ends before a double quote or `>`;
//   - the tag ends at its first `>`. A tag without one runs to the end of the buffer: its values are
//     still read from there, and its reader reports its start as its end.
//
// Two things differ between the formats on purpose: each format's readers have always taken them
// their own way, and the feeds written for those readers depend on it:
//   - line breaks at the ends of a value (LineBreaks below);
//   - which value a double quote or `>` ends. The Atom readers look for each name on its own, so a
//     value ends at the first terminator after its own start, even one that ended another value
//     (remembered per name, since the Atom walk reads a never-closed tag again at every position).
//     The RSS 2.0 readers take the tag in one forward pass in which a terminator ends only the first
//     value still open, in the order the reader lists its names: `<enclosure url=a length=b>` gives
//     url "a length=b" and no length. Each format therefore keeps its own loop for the ends, built on
//     the rules here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/byte_match.hpp"
#include "scan/scanner.hpp"
#include "scan/white_space.hpp"

namespace rssex {

// Where an attribute's value starts, given the `=` after its name: past one double quote right after it.
inline int32_t valueStartAfterEquals(ByteView bytes, int64_t equals) {
    int64_t start = equals + 1;
    if (start < bytes.length && bytes.data[start] == '"') ++start;
    return static_cast<int32_t>(start);
}

// Where the value of the attribute `name` starts if that attribute stands after the white byte at q;
// -1 when it does not.
inline int32_t attributeValueStart(ByteView bytes, int32_t q, std::string_view name) {
    if (q < 0 || q >= bytes.length || !isWhiteByte(bytes.data[q])) return -1;
    const int64_t equals = int64_t{q} + 1 + static_cast<int64_t>(name.size());
    if (spellsAt(bytes, q + 1, name) != Spelled::Yes || equals >= bytes.length || bytes.data[equals] != '=') return -1;
    return valueStartAfterEquals(bytes, equals);
}

constexpr bool endsAttributeValue(uint8_t byte) { return byte == '"' || byte == '>'; }

// The RSS 2.0 readers take one line break off each end of a value, as they do with element texts;
// the Atom readers hand a value over as it stands.
enum class LineBreaks : uint8_t { Kept, Trimmed };

// The text of the value from valueStart to valueEnd, its last byte.
inline std::u16string attributeValueText(const Scanner& scan, int32_t valueStart, int32_t valueEnd,
                                         LineBreaks lineBreaks) {
    std::u16string text = scan.Fnc_BytesToText(valueStart, valueEnd);
    return lineBreaks == LineBreaks::Trimmed ? Scanner::Fnc_TrimLineBreaks(text) : text;
}

// The frame of every reader that starts at a tag: `end` is `start` until `read` sets it, a negative
// start reads nothing, and a run-time failure (such as running out of memory) leaves `end` at `start`
// and answers false instead of escaping. What `read` stored in its out-values before a failure stays.
// `start` is taken by value, so the caller's end may be the very variable its start came from.
template <typename Read>
bool readFromTag(int32_t start, int32_t& end, Read read) {
    end = start;
    if (start < 0) return false;
    try {
        return read();
    } catch (...) {
        end = start;
        return false;
    }
}

}  // namespace rssex
