// Reading an entry of the namespace prefix table (the table itself lives in Mdl_Rss_Ex).
#pragma once

#include <cstdint>
#include <span>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

// The entry's prefix, byte for byte: its first `length` bytes, none while it is unset. An entry
// whose length disagrees with its bytes counts as unset.
std::span<const uint8_t> prefixBytes(const PrefixEntry& entry);

}  // namespace rssex
