// Comparing a stretch of the buffer with a pattern. Every comparison of file bytes with markup goes
// through compareAt, which stops at the first byte that differs and tells "no match" from "the buffer
// ended while every byte so far matched" (a partial match at the very end, which abandons some scans).
// What a pattern byte matches is the caller's option: the markup rule (ASCII letters in either case),
// exact bytes, or a rule of its own.
#pragma once

#include <bit>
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

// A short pattern made ready to be compared eight bytes at a time under the markup rule: the bytes
// of the file are or-ed with 0x20 where the pattern has a letter, and compared with the pattern in
// lower case. The recognizers compare a few bytes at nearly every `<`, where a loop that stops at the
// first differing byte costs several times as much.
struct PackedPattern {
    static constexpr size_t kMaxSize = 16;
    uint64_t expected[2]{};  // the pattern's bytes in memory order, letters in lower case
    uint64_t fold[2]{};      // 0x20 in the byte of each letter
    uint64_t used[2]{};      // 0xff in the byte of each pattern byte
    size_t size = 0;         // 0 also for a pattern too long to pack, which is compared byte by byte
};

constexpr PackedPattern packedPattern(std::string_view pattern) {
    PackedPattern packed;
    if (pattern.size() > PackedPattern::kMaxSize) return packed;
    packed.size = pattern.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto byte = static_cast<uint8_t>(pattern[i]);
        const auto lower = static_cast<uint8_t>(byte | 0x20);
        const bool letter = lower >= 'a' && lower <= 'z';
        const int shift = static_cast<int>(8 * (i % 8));
        packed.expected[i / 8] |= uint64_t{letter ? lower : byte} << shift;
        packed.fold[i / 8] |= uint64_t{letter ? 0x20u : 0u} << shift;
        packed.used[i / 8] |= uint64_t{0xff} << shift;
    }
    return packed;
}

// spellsAt for a pattern and its packed form, which must agree: the same answer, with words where
// the buffer holds sixteen bytes from `pos`, byte by byte near its end.
[[gnu::always_inline]] inline Spelled spellsAt(ByteView bytes, int64_t pos, std::string_view pattern,
                                               const PackedPattern& packed) {
    if constexpr (std::endian::native == std::endian::little) {
        if (packed.size > 0 && pos >= 0 && pos + int64_t{PackedPattern::kMaxSize} <= bytes.length) {
            for (size_t word = 0; word * 8 < packed.size; ++word) {
                uint64_t actual;
                std::memcpy(&actual, bytes.data + pos + static_cast<int64_t>(word * 8), sizeof actual);
                if (((actual | packed.fold[word]) & packed.used[word]) != packed.expected[word]) return Spelled::No;
            }
            return Spelled::Yes;
        }
    }
    return spellsAt(bytes, pos, pattern);
}

// The bytes from `pos` on equal `pattern` byte for byte (letters too).
inline Spelled equalsAt(ByteView bytes, int64_t pos, std::span<const uint8_t> pattern) {
    return compareAt(bytes, pos, pattern, Exactly{});
}

// 0x80 in each byte of `word` that is zero, and nothing elsewhere (no byte borrows from another, so
// every zero byte is told, not only the first).
constexpr uint64_t zeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7f;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The first `byte` among the sixteen bytes from `from` on (fewer at the end of the buffer), or -1.
// Tags often follow each other without a byte between, or after a name of a few bytes, where a call
// that searches costs more than the bytes it reads: they are read here, eight at a time.
inline int32_t byteNearby(ByteView bytes, int32_t from, uint8_t byte) {
    if (from < 0 || from >= bytes.length) return -1;
    if (bytes.data[from] == byte) return from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kEach = 0x0101010101010101;
        for (int word = 0; word < 2 && from + 8 <= bytes.length; ++word, from += 8) {
            uint64_t actual;
            std::memcpy(&actual, bytes.data + from, sizeof actual);
            // The byte sought becomes a zero byte.
            if (const uint64_t zeros = zeroBytes(actual ^ (kEach * byte)); zeros != 0)
                return from + std::countr_zero(zeros) / 8;
        }
    }
    return -1;
}

// The first `<` at or after `from`, or -1.
inline int32_t nextLessThan(ByteView bytes, int32_t from) {
    if (from < 0 || from >= bytes.length) return -1;
    if (const int32_t near = byteNearby(bytes, from, '<'); near >= 0) return near;
    const void* hit = std::memchr(bytes.data + from, '<', static_cast<size_t>(bytes.length - from));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data) : -1;
}

// Calls `visit(p)` for the position of every `<` in the buffer, in order, while it answers true.
template <typename Visit>
void forEachOpenBracket(ByteView bytes, Visit visit) {
    for (int32_t p = nextLessThan(bytes, 0); p >= 0; p = nextLessThan(bytes, p + 1))
        if (!visit(p)) return;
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
