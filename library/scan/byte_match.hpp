// Comparing a stretch of the buffer with a pattern. Every comparison of file bytes with markup goes
// through compareAt, which stops at the first byte that differs and tells "no match" from "the buffer
// ended while every byte so far matched" (a partial match at the very end, which abandons some scans).
// What a pattern byte matches is the caller's option: the markup rule (ASCII letters in either case),
// exact bytes, or a rule of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace rssex {

// The bytes a comparison or search runs over: the buffer's first `length` bytes.
struct ByteView {
    const uint8_t* data = nullptr;
    int32_t length = 0;
};

// The one rule for comparing a byte of the file with a byte of markup: an ASCII letter of the
// pattern matches the byte in upper or lower case, every other pattern byte matches only itself.
// ASCII folding only: the C library's folding depends on the locale ('I' is no upper-case 'i' in a
// Turkish one).
constexpr bool asciiMatches(uint8_t actual, uint8_t expected) noexcept {
    if (actual == expected) return true;
    const uint8_t lower = static_cast<uint8_t>(expected | 0x20);
    return lower >= 'a' && lower <= 'z' && static_cast<uint8_t>(actual | 0x20) == lower;
}

// What a pattern byte matches.
struct IgnoringAsciiCase {
    constexpr bool operator()(uint8_t actual, uint8_t expected) const noexcept {
        return asciiMatches(actual, expected);
    }
};
struct Exactly {
    constexpr bool operator()(uint8_t actual, uint8_t expected) const noexcept { return actual == expected; }
};

enum class Spelled : uint8_t { Yes, No, PastEnd };

// The bytes from `pos` on match `pattern` (a range of char or uint8_t) byte by byte under `matches`.
// A position before the buffer is no match; a byte needed past its end is PastEnd.
template <typename Pattern, typename Matches = IgnoringAsciiCase>
constexpr Spelled compareAt(ByteView bytes, int64_t pos, const Pattern& pattern, Matches matches = {}) {
    if (pos < 0) return Spelled::No;
    for (const auto expected : pattern) {
        if (pos >= bytes.length) return Spelled::PastEnd;
        if (!matches(bytes.data[pos], static_cast<uint8_t>(expected))) return Spelled::No;
        ++pos;
    }
    return Spelled::Yes;
}

// The bytes from `pos` on spell `pattern` under the markup rule of asciiMatches.
inline Spelled spellsAt(ByteView bytes, int64_t pos, std::string_view pattern) {
    return compareAt(bytes, pos, pattern, IgnoringAsciiCase{});
}

// The bytes from `pos` on equal `pattern` byte for byte (letters too).
inline Spelled equalsAt(ByteView bytes, int64_t pos, std::span<const uint8_t> pattern) {
    return compareAt(bytes, pos, pattern, Exactly{});
}

// Calls `visit(p)` for the position of every `<` in the buffer, in order, while it answers true.
template <typename Visit>
void forEachOpenBracket(ByteView bytes, Visit visit) {
    for (int32_t p = 0; p < bytes.length; ++p) {
        const void* hit = std::memchr(bytes.data + p, '<', static_cast<size_t>(bytes.length - p));
        if (!hit) return;
        p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data);
        if (!visit(p)) return;
    }
}

// Two names of a few bytes are the same bytes: compared in place, where a call of memcmp would cost
// more than the comparison.
constexpr bool sameName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline std::string_view asChars(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace rssex
