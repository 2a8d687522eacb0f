// Comparing a stretch of the buffer with a pattern, for scans that must tell "no match" from "the
// buffer ended while every byte so far matched" (a partial match at the very end, which abandons the
// scans that use these helpers).
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "scan/scan_cache.hpp"

namespace rssex {

enum class Spelled : uint8_t { Yes, No, PastEnd };

// The bytes from `pos` on spell `pattern` under the markup rule of asciiMatches (ASCII letters in
// either case, everything else exactly). Stops at the first byte that differs.
inline Spelled spellsAt(ByteView bytes, int64_t pos, std::string_view pattern) {
    if (pos < 0) return Spelled::No;
    for (const char expected : pattern) {
        if (pos >= bytes.length) return Spelled::PastEnd;
        if (!asciiMatches(bytes.data[pos], static_cast<uint8_t>(expected))) return Spelled::No;
        ++pos;
    }
    return Spelled::Yes;
}

// The bytes from `pos` on equal `pattern` byte for byte (letters too).
inline Spelled equalsAt(ByteView bytes, int64_t pos, std::span<const uint8_t> pattern) {
    if (pos < 0) return Spelled::No;
    for (const uint8_t expected : pattern) {
        if (pos >= bytes.length) return Spelled::PastEnd;
        if (bytes.data[pos] != expected) return Spelled::No;
        ++pos;
    }
    return Spelled::Yes;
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

inline std::string_view asChars(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace rssex
