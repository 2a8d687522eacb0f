// Small text rules shared across the library.
#pragma once

#include <string>
#include <string_view>

namespace rssex {

constexpr bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The text without its leading and trailing U+0020 spaces; no other character counts as a space.
constexpr std::u16string_view trimSpaces(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Empty, or spaces only.
constexpr bool isBlank(std::u16string_view text) { return trimSpaces(text).empty(); }

}  // namespace rssex
