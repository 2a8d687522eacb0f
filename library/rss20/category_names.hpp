// The names of a category element: its content, CDATA markers dropped, trimmed of spaces and then of
// one line break at either end, split at "/" into names trimmed of spaces, empty names dropped. A
// value without "/" is the one name as it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text_list.hpp"
#include "rss20/rss20_scan.hpp"

namespace rssex::rss20 {

// The names of a category's content; none when the content never ended.
TextList categoryNames(const Scanner& scan, const ContentElement& element);

// The two ways there, which agree wherever the first answers.
//
// Split where the names stand in the buffer, each decoded on its own, so that a category of millions
// of names is never held whole as text. No answer where the bytes could read otherwise than the text
// they make: a `<` in the content (a CDATA section), or a byte below 0x40 after the lead byte of a
// two-byte character (so every "/", space and line break byte left is a character of its own).
std::optional<TextList> categoryNamesFromBytes(const Scanner& scan, int32_t first, int32_t last);
// The whole content made text first.
TextList categoryNamesFromText(const Scanner& scan, int32_t first, int32_t last);

}  // namespace rssex::rss20
