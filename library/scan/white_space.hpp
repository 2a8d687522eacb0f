#pragma once
#include <cstdint>

#include "scan/byte_classes.hpp"

namespace rssex {
// Tab, LF, CR and space, as the byte-class table has them.
constexpr bool isWhiteByte(uint8_t byte) { return isInClasses(byte, byte_class::kWhite); }
}  // namespace rssex
