// Byte-level helpers shared by the scanner primitives, the keyword recognizers and the parsers.
// They read the library's buffer directly (Scanner is a friend of Mdl_Rss_Ex).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "Mdl_Rss_Ex.hpp"
#include "scan/scan_cache.hpp"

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
};

class Scanner {
public:
    // The valid part of the buffer: never more than its length says, never more than it holds.
    static ByteView bytes(const Mdl_Rss_Ex& lib);

    // Position of the next `byte` at or after `from`, or -1. Remembered between calls, so a loop
    // that asks again from each following position stays linear (see scan_cache.hpp).
    static int32_t nextByte(const Mdl_Rss_Ex& lib, int32_t from, uint8_t byte);

    // The keyword starts at `pos` and its follow rule holds. Any byte the comparison would need past
    // the end of the buffer (or before its start) makes the answer false.
    static bool matchesKeyword(const Mdl_Rss_Ex& lib, int32_t pos, Keyword keyword);

    // The form that `mode` chooses matches at `pos`; a mode without a form gives false.
    static bool matchesForm(const Mdl_Rss_Ex& lib, int32_t pos, int32_t mode, std::span<const Keyword> forms);
};

inline ByteView Scanner::bytes(const Mdl_Rss_Ex& lib) {
    const size_t held = std::min<size_t>(lib.buffer_.size(), std::numeric_limits<int32_t>::max());
    return ByteView{lib.buffer_.data(), std::clamp<int32_t>(lib.bufferLength_, 0, static_cast<int32_t>(held))};
}

}  // namespace rssex
