// The classes of bytes the scans tell apart, in one table after pugixml's chartype table: each of the
// 256 entries has one bit per class its byte belongs to. A walk that waits for any of several bytes
// tests one mask per byte, and each class (white space above all) is defined here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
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

// The members of each class, by the number of its bit.
inline constexpr std::array<std::string_view, 7> kClassMembers = {"\t\n\r ", "<", ">", "/", "\"", "=", "'"};

inline constexpr std::array<ByteClasses, 256> kByteClasses = [] {
    std::array<ByteClasses, 256> table{};
    for (size_t bit = 0; bit < kClassMembers.size(); ++bit)
        for (const char member : kClassMembers[bit]) table[static_cast<uint8_t>(member)] |= ByteClasses{1} << bit;
    return table;
}();

// The byte belongs to at least one of `classes`.
constexpr bool isInClasses(uint8_t byte, ByteClasses classes) { return (kByteClasses[byte] & classes) != 0; }

}  // namespace rssex
