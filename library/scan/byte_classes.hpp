// The classes of bytes the scans tell apart, in one table after pugixml's chartype table: each of the
// 256 entries has one bit per class its byte belongs to. A walk that waits for any of several bytes
// tests one mask per byte, and each class (white space above all) is defined here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rssex {

// A set of byte classes: the bits below, or-ed together.
using ByteClasses = uint8_t;

namespace byte_class {
inline constexpr ByteClasses kWhite = 1 << 0;        // tab, LF, CR and space: the white space of markup
inline constexpr ByteClasses kLessThan = 1 << 1;     // `<`
inline constexpr ByteClasses kGreaterThan = 1 << 2;  // `>`
inline constexpr ByteClasses kSlash = 1 << 3;        // `/`
inline constexpr ByteClasses kQuote = 1 << 4;        // `"`: only double quotes delimit values here
inline constexpr ByteClasses kEquals = 1 << 5;       // `=`
inline constexpr ByteClasses kApostrophe = 1 << 6;   // `'`: quotes in a tag as the element scans read it
}  // namespace byte_class

inline constexpr std::array<ByteClasses, 256> kByteClasses = [] {
    std::array<ByteClasses, 256> table{};
    const auto add = [&table](std::string_view members, ByteClasses byteClass) {
        for (const char member : members) table[static_cast<uint8_t>(member)] |= byteClass;
    };
    add("\t\n\r ", byte_class::kWhite);
    add("<", byte_class::kLessThan);
    add(">", byte_class::kGreaterThan);
    add("/", byte_class::kSlash);
    add("\"", byte_class::kQuote);
    add("=", byte_class::kEquals);
    add("'", byte_class::kApostrophe);
    return table;
}();

// The byte belongs to at least one of `classes`.
constexpr bool isInClasses(uint8_t byte, ByteClasses classes) { return (kByteClasses[byte] & classes) != 0; }

}  // namespace rssex
