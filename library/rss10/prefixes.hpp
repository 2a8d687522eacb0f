// The namespace prefixes an RSS 1.0 file declares for the Dublin Core, Syndication, Content and
// Taxonomy modules, learned from its root element; a module the file does not declare gets its usual
// prefix when first asked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/prefix_table.hpp"
#include "scan/byte_match.hpp"

namespace rssex {

// The entry's prefix, byte for byte: its first `length` bytes, none while it is unset. An entry
// whose length disagrees with its bytes counts as unset.
inline std::span<const uint8_t> prefixBytes(const PrefixEntry& entry) {
    if (entry.length <= 0 || static_cast<size_t>(entry.length) > entry.bytes.size()) return {};
    return {entry.bytes.data(), static_cast<size_t>(entry.length)};
}

class Rss10Namespaces {
public:
    // Learns the prefixes from the bytes' root element; false when the scan fails.
    bool parse(ByteView bytes);

    // The prefix in use for each module; the first question about an undeclared module sets its
    // usual prefix ("dc", "sy", "content", "taxo").
    std::u16string Fnc_GetDublinCorePrefix();
    std::u16string Fnc_GetSyndicationPrefix();
    std::u16string Fnc_GetContentPrefix();
    std::u16string Fnc_GetTaxonomyPrefix();

    // A start tag of the module at `pos`: `<`, the prefix and a colon.
    bool Fnc_IsTagDcPrefix(ByteView bytes, int32_t pos) const { return isPrefixedTag(bytes, pos, table_.dublinCore); }
    bool Fnc_IsTagSyPrefix(ByteView bytes, int32_t pos) const { return isPrefixedTag(bytes, pos, table_.syndication); }
    bool Fnc_IsTagContentPrefix(ByteView bytes, int32_t pos) const { return isPrefixedTag(bytes, pos, table_.content); }

    const NamespacePrefixTable& table() const { return table_; }

private:
    // The walks ask at most tags of a parent whether they are a module's, and most differ from its
    // prefix in the byte after the `<`: that answer is given here, without a call.
    static bool isPrefixedTag(ByteView bytes, int32_t pos, const PrefixEntry& entry) {
        const std::span<const uint8_t> prefix = prefixBytes(entry);
        if (pos >= 0 && int64_t{pos} + 1 < bytes.length && bytes.data[pos + 1] != (prefix.empty() ? ':' : prefix[0]))
            return false;
        return startsPrefixedTag(bytes, pos, prefix);
    }
    // `<`, the prefix byte for byte, then `:`.
    static bool startsPrefixedTag(ByteView bytes, int32_t pos, std::span<const uint8_t> prefix);

    NamespacePrefixTable table_;
};

}  // namespace rssex
