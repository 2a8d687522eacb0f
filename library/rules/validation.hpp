// The text rules the checks and the writers share: blanks and the rounding of decimal numbers; and the
// date rules of both checks: white space around a date, calendar days, and a reader for date texts.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"

namespace rssex {

// Text rules of both validators (trimSpaces and isBlank: core/text.hpp).
namespace text_rules {
using rssex::isBlank;
using rssex::trimSpaces;
// A decimal number (optional sign, fraction and exponent; surrounding spaces allowed) rounded to
// the nearest 32-bit integer, halves to even; nullopt when the text is no number or the rounded
// value does not fit.
std::optional<int32_t> roundedInt32(std::u16string_view text);
}  // namespace text_rules

namespace date_rules {

// Tab, LF, CR and space: what feeds put around a date and between its parts.
constexpr bool isWhiteSpace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

std::u16string_view trimWhiteSpace(std::u16string_view text);

// The day when year, month and day name one, else nullopt (31 February, month 13, day 0).
std::optional<std::chrono::year_month_day> calendarDate(int year, int month, int day);

// Reads a date text from left to right. Every read consumes what it answers and, when it fails,
// nothing.
class DateReader {
public:
    explicit DateReader(std::u16string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    char16_t next() const { return atEnd() ? u'\0' : text_[at_]; }
    std::u16string_view rest() const { return text_.substr(at_); }

    bool take(char16_t c);
    // Any one character that is not a digit (the separators no check looks at).
    bool takeNonDigit();
    // A run of white space; false when there is none.
    bool skipWhiteSpace();
    // A run of ASCII letters, empty when there is none.
    std::u16string_view letters();
    // A run of digits and full stops (a second with its fraction), empty when there is none.
    std::u16string_view secondDigits();
    // `minDigits` to `maxDigits` digits that no further digit follows.
    std::optional<std::u16string_view> digits(size_t minDigits, size_t maxDigits);
    std::optional<int> number(size_t minDigits, size_t maxDigits);

private:
    std::u16string_view text_;
    size_t at_ = 0;
};

}  // namespace date_rules

}  // namespace rssex
