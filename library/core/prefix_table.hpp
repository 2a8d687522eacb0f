// The namespace prefixes of the RSS 1.0 modules as a file declares them.
#pragma once

#include <cstdint>
#include <vector>

namespace rssex {

// One module namespace prefix as found in the file, byte for byte; length 0 means "not set".
struct PrefixEntry {
    std::vector<uint8_t> bytes;
    int32_t length = 0;
};

struct NamespacePrefixTable {
    PrefixEntry dublinCore;
    PrefixEntry syndication;
    PrefixEntry content;
    PrefixEntry taxonomy;
};

}  // namespace rssex
