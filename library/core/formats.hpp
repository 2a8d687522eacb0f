// Feed format codes and encoding kinds, as the library's operations give and take them.
#pragma once

#include <cstdint>

namespace rssex {

// Feed format codes.
inline constexpr int32_t kFormatNone = 0;
inline constexpr int32_t kFormatRss09x = 99;
inline constexpr int32_t kFormatRss10 = 100;
inline constexpr int32_t kFormatRss20 = 200;
inline constexpr int32_t kFormatAtom = 10000;

// Encoding kinds of a feed file.
inline constexpr int32_t kEncodingShiftJis = 0;
inline constexpr int32_t kEncodingEucJp = 1;
inline constexpr int32_t kEncodingIso2022Jp = 2;
inline constexpr int32_t kEncodingUtf8 = 3;

}  // namespace rssex
