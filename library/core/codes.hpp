// The numbers the library's interface speaks in: feed formats and encoding kinds. The numbers are
// fixed (callers, JSON output and files hold them): a name may change, its number never does.
#pragma once

#include <cstdint>

namespace rssex {

enum class FeedFormat : int32_t { None = 0, Rss09x = 99, Rss10 = 100, Rss20 = 200, Atom = 10000 };

enum class EncodingKind : int32_t { ShiftJis = 0, EucJp = 1, Iso2022Jp = 2, Utf8 = 3 };

// The operations take and give plain numbers; these are the same values under the names.
inline constexpr int32_t kFormatNone = static_cast<int32_t>(FeedFormat::None);
inline constexpr int32_t kFormatRss09x = static_cast<int32_t>(FeedFormat::Rss09x);
inline constexpr int32_t kFormatRss10 = static_cast<int32_t>(FeedFormat::Rss10);
inline constexpr int32_t kFormatRss20 = static_cast<int32_t>(FeedFormat::Rss20);
inline constexpr int32_t kFormatAtom = static_cast<int32_t>(FeedFormat::Atom);

inline constexpr int32_t kEncodingShiftJis = static_cast<int32_t>(EncodingKind::ShiftJis);
inline constexpr int32_t kEncodingEucJp = static_cast<int32_t>(EncodingKind::EucJp);
inline constexpr int32_t kEncodingIso2022Jp = static_cast<int32_t>(EncodingKind::Iso2022Jp);
inline constexpr int32_t kEncodingUtf8 = static_cast<int32_t>(EncodingKind::Utf8);

}  // namespace rssex
