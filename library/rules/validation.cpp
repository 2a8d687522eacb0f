// Text and date rules shared by the RSS 1.0 and RSS 2.0 checks.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/text.hpp"
#include "rules/validation.hpp"

namespace rssex::text_rules {

namespace {

// Optional sign, digits with an optional fraction (at least one digit in all), optional exponent.
bool isDecimalNumber(std::u16string_view text) {
    // One index walks the whole text, each part moving it past what it took. For "-1.5e3" the sign
    // is skipped, "1" and "5" count as two mantissa digits, and the exponent takes "e3".
    size_t i = 0;
    auto digitsFrom = [&](size_t& at) {
        const size_t start = at;
        while (at < text.size() && isAsciiDigit(text[at])) ++at;
        return at - start;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    size_t mantissaDigits = digitsFrom(i);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "+" do
    // not.
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    // Leftover characters refuse the text: "12px" stops at the "p".
    return i == text.size();
}

}  // namespace

std::optional<int32_t> roundedInt32(std::u16string_view text) {
    std::u16string_view number = trimSpaces(text);
    if (!isDecimalNumber(number)) return std::nullopt;
    // from_chars takes no leading "+"; every character is ASCII once the shape is known.
    if (number.front() == u'+') number.remove_prefix(1);
    std::string ascii(number.begin(), number.end());
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A well-shaped number can still fail here, as 1e999 does, being beyond the range of a double.
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    // Tested after rounding and before the cast, which is undefined for a value outside the target
    // type. 2147483647.4 rounds down and fits; 2147483647.5 rounds to 2147483648 and is refused.
    if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace rssex::text_rules

namespace rssex::date_rules {

std::u16string_view trimWhiteSpace(std::u16string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::chrono::year_month_day> calendarDate(int year, int month, int day) {
    // Refused before the casts below, where a negative value would wrap to a large unsigned one.
    if (month < 1 || day < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Applies month lengths and leap years: 29 February passes for 2024 but not for 2023.
    if (!date.ok()) return std::nullopt;
    return date;
}

bool DateReader::take(char16_t c) {
    if (atEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
}

bool DateReader::takeNonDigit() {
    if (atEnd() || isAsciiDigit(text_[at_])) return false;
    ++at_;
    return true;
}

bool DateReader::skipWhiteSpace() {
    const size_t start = at_;
    while (!atEnd() && isWhiteSpace(text_[at_])) ++at_;
    return at_ > start;
}

// The answer is a view into the text being read, not a copy, so it must not outlive that text.
std::u16string_view DateReader::letters() {
    const size_t start = at_;
    auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    while (!atEnd() && isLetter(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
}

// The run is taken whole without a check of its shape: "1..2" is answered as it stands.
std::u16string_view DateReader::secondDigits() {
    const size_t start = at_;
    while (!atEnd() && (isAsciiDigit(text_[at_]) || text_[at_] == u'.')) ++at_;
    return text_.substr(start, at_ - start);
}

std::optional<std::u16string_view> DateReader::digits(size_t minDigits, size_t maxDigits) {
    // Counts with a local index, so at_ stays put when the count is refused.
    size_t end = at_;
    while (end < text_.size() && isAsciiDigit(text_[end])) ++end;
    const size_t count = end - at_;
    // The whole run is counted first, so digits(1, 2) on "123" fails instead of taking "12".
    if (count < minDigits || count > maxDigits) return std::nullopt;
    const std::u16string_view found = text_.substr(at_, count);
    at_ = end;
    return found;
}

std::optional<int> DateReader::number(size_t minDigits, size_t maxDigits) {
    const std::optional<std::u16string_view> found = digits(minDigits, maxDigits);
    if (!found) return std::nullopt;
    int value = 0;
    // Leading zeros are harmless ("07" gives 7). Nothing checks for overflow, so maxDigits must
    // stay at nine or below for a 32-bit int.
    for (const char16_t c : *found) value = value * 10 + (c - u'0');
    return value;
}

}  // namespace rssex::date_rules
