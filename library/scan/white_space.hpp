#pragma once
#include <cstdint>
namespace rssex {
// The one definition of white space in markup: tab, LF, CR and space.
constexpr bool isWhiteByte(uint8_t byte) { return byte == 9 || byte == 10 || byte == 13 || byte == 32; }
}  // namespace rssex
