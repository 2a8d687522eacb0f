// UTF-8 for the front ends: the library speaks UTF-16, while shells, paths and JSON speak UTF-8.
// Invalid UTF-8 becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8. (Defined with the host's
// text conversions, load/host_text.cpp.)
#pragma once

#include <string>
#include <string_view>

namespace rssex {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

}  // namespace rssex
