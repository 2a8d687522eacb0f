// Small text rules shared across the library.
#pragma once

#include <string>
#include <string_view>

namespace rssex {

constexpr bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The rules below read UTF-16 text, and also the bytes of the buffer, where a space, CR or LF byte is
// that character and no other byte is one.

// The text without its leading and trailing U+0020 spaces; no other character counts as a space.
template <typename Char>
constexpr std::basic_string_view<Char> trimSpacesOf(std::basic_string_view<Char> text) {
    const size_t first = text.find_first_not_of(Char(' '));
    if (first == std::basic_string_view<Char>::npos) return {};
    return text.substr(first, text.find_last_not_of(Char(' ')) - first + 1);
}
constexpr std::u16string_view trimSpaces(std::u16string_view text) { return trimSpacesOf(text); }
constexpr std::string_view trimSpaces(std::string_view bytes) { return trimSpacesOf(bytes); }

// The text without one line break (CR LF, or a single break character) at each end.
template <typename Char>
constexpr std::basic_string_view<Char> withoutOuterLineBreaksOf(std::basic_string_view<Char> text) {
    const auto isLineBreak = [](Char c) { return c == Char('\r') || c == Char('\n'); };
    if (text.size() >= 2 && text[0] == Char('\r') && text[1] == Char('\n'))
        text.remove_prefix(2);
    else if (!text.empty() && isLineBreak(text.front()))
        text.remove_prefix(1);
    if (text.size() >= 2 && text[text.size() - 2] == Char('\r') && text.back() == Char('\n'))
        text.remove_suffix(2);
    else if (!text.empty() && isLineBreak(text.back()))
        text.remove_suffix(1);
    return text;
}
constexpr std::u16string_view withoutOuterLineBreaks(std::u16string_view text) {
    return withoutOuterLineBreaksOf(text);
}
constexpr std::string_view withoutOuterLineBreaks(std::string_view bytes) { return withoutOuterLineBreaksOf(bytes); }

// Empty, or spaces only.
constexpr bool isBlank(std::u16string_view text) { return trimSpaces(text).empty(); }

}  // namespace rssex
