// The text rules the checks and the writers share: blanks and the rounding of decimal numbers.
#pragma once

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

}  // namespace rssex
