// Text rules shared by the RSS 1.0 and RSS 2.0 checks.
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
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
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
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace rssex::text_rules
