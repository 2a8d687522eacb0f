// The prefixes an RSS 1.0 file binds to the four module namespaces we understand (Dublin Core,
// Syndication, content, taxonomy). They are learned from the root start tag before a parse, used to
// recognise module elements while parsing, and written back by the writer, so a file read and written
// keeps its prefixes. The table is never cleared: it always holds what the last RSS 1.0 file declared.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "load/host.hpp"
#include "rss10/prefixes.hpp"
#include "scan/byte_match.hpp"

namespace rssex {
namespace {

struct Module {
    std::string_view quotedUri;  // the namespace URI between its double quotes, as a declaration holds it
    std::string_view defaultPrefix;
    PrefixEntry NamespacePrefixTable::*entry;
};

// In the order a declaration's value is tested against them.
constexpr std::array<Module, 4> kModules{{
    {"\"http://purl.org/dc/elements/1.1/\"", "dc", &NamespacePrefixTable::dublinCore},
    {"\"http://purl.org/rss/1.0/modules/syndication/\"", "sy", &NamespacePrefixTable::syndication},
    {"\"http://purl.org/rss/1.0/modules/content/\"", "content", &NamespacePrefixTable::content},
    {"\"http://purl.org/rss/1.0/modules/taxonomy/\"", "taxo", &NamespacePrefixTable::taxonomy},
}};
constexpr size_t kDublinCore = 0;
constexpr size_t kSyndication = 1;
constexpr size_t kContent = 2;
constexpr size_t kTaxonomy = 3;

void setPrefix(PrefixEntry& entry, std::span<const uint8_t> bytes) {
    entry.bytes.assign(bytes.begin(), bytes.end());
    entry.length = static_cast<int32_t>(bytes.size());
}

void setPrefix(PrefixEntry& entry, std::string_view text) {
    setPrefix(entry, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The prefix as text. Prefixes are ASCII in practice; other bytes are read as code page 932, the
// encoding of the buffer they came from, so the scanners and the writer turn them back into the same bytes.
std::u16string prefixText(std::span<const uint8_t> bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    return host::cp932ToUtf16(bytes.data(), bytes.size());
}

std::u16string prefixInUse(PrefixEntry& entry, std::string_view defaultPrefix) {
    try {
        if (prefixBytes(entry).empty()) setPrefix(entry, defaultPrefix);
        return prefixText(prefixBytes(entry));
    } catch (...) {
        return std::u16string(defaultPrefix.begin(), defaultPrefix.end());
    }
}

// One pass over the root start tag, reading its `xmlns:prefix="uri"` declarations. Only double quotes
// delimit a value, the first declaration of a namespace wins, and a `>` anywhere (even inside a value)
// ends the tag. A comparison that runs off the end of the buffer stops the pass with false, before
// the defaults are filled in.
class NamespaceScan {
public:
    NamespaceScan(ByteView bytes, NamespacePrefixTable& table) : bytes_(bytes), table_(table) {}

    bool run() {
        int32_t root = -1;
        if (!findRoot(root)) return false;
        if (root >= 0 && !readRootTag(root + 1)) return false;
        fillDefaults();
        return true;
    }

private:
    // false: a partial `<rdf:RDF` ran off the end. Without a root, `root` stays -1.
    bool findRoot(int32_t& root) const {
        bool ranPastEnd = false;
        forEachOpenBracket(bytes_, [&](int32_t p) {
            const Spelled match = spellsAt(bytes_, p, "<rdf:RDF");
            if (match == Spelled::Yes) root = p;
            ranPastEnd = match == Spelled::PastEnd;
            return match == Spelled::No;
        });
        return !ranPastEnd;
    }

    bool readRootTag(int32_t from) {
        for (int32_t p = from; p < bytes_.length; ++p) {
            const uint8_t byte = bytes_.data[p];
            if (byte == '>') return true;
            if (!inDeclaration_) {
                const Spelled declaration = spellsAt(bytes_, p, "xmlns:");
                if (declaration == Spelled::PastEnd) return false;
                if (declaration == Spelled::Yes) {
                    inDeclaration_ = true;
                    p += 4;  // the next position is the `:`, which starts the prefix
                }
            } else if (!inValue_) {
                readPrefixByte(byte);
            } else {
                int32_t closingQuote = -1;
                if (!matchModuleUri(p, closingQuote)) return false;
                if (closingQuote >= 0) {
                    p = closingQuote - 1;  // the scan goes on at the URI's closing quote
                } else if (byte == '"' && ++quotes_ == 2) {
                    endDeclaration();
                }
            }
        }
        return true;
    }

    // Everything between the `:` and the `=` is the prefix, spaces included.
    void readPrefixByte(uint8_t byte) {
        if (!collecting_) {
            if (byte == ':') {
                collecting_ = true;
                prefix_.clear();
            }
        } else if (byte == '=') {
            collecting_ = false;
            inValue_ = true;
            quotes_ = 0;
        } else {
            prefix_.push_back(byte);
        }
    }

    // Tests the modules not yet found against a quoted URI at `p`. On a match the collected prefix
    // becomes the module's and `closingQuote` is set. false: a comparison ran off the end.
    bool matchModuleUri(int32_t p, int32_t& closingQuote) {
        if (bytes_.data[p] != '"') return true;
        for (size_t m = 0; m < kModules.size(); ++m) {
            if (found_[m]) continue;
            const Spelled uri = spellsAt(bytes_, p, kModules[m].quotedUri);
            if (uri == Spelled::PastEnd) return false;
            if (uri == Spelled::Yes) {
                setPrefix(table_.*kModules[m].entry, prefix_);
                found_[m] = true;
                endDeclaration();
                closingQuote = p + static_cast<int32_t>(kModules[m].quotedUri.size()) - 1;
                return true;
            }
        }
        return true;
    }

    void endDeclaration() {
        inDeclaration_ = false;
        collecting_ = false;
        inValue_ = false;
    }

    // The taxonomy entry is left alone: it keeps an earlier file's prefix, or its getter supplies one.
    void fillDefaults() {
        for (const size_t m : {kDublinCore, kSyndication, kContent})
            if (!found_[m]) setPrefix(table_.*kModules[m].entry, kModules[m].defaultPrefix);
    }

    ByteView bytes_;
    NamespacePrefixTable& table_;
    std::array<bool, kModules.size()> found_{};
    bool inDeclaration_ = false;
    bool collecting_ = false;
    bool inValue_ = false;
    int quotes_ = 0;
    std::vector<uint8_t> prefix_;
};

}  // namespace

// An unset prefix (length 0) has the `:` right after `<`.
bool Rss10Namespaces::startsPrefixedTag(ByteView bytes, int32_t pos, std::span<const uint8_t> prefix) {
    const int64_t colon = int64_t{pos} + 1 + static_cast<int64_t>(prefix.size());
    return spellsAt(bytes, pos, "<") == Spelled::Yes && equalsAt(bytes, int64_t{pos} + 1, prefix) == Spelled::Yes &&
           spellsAt(bytes, colon, ":") == Spelled::Yes;
}

bool Rss10Namespaces::parse(ByteView bytes) {
    try {
        return NamespaceScan(bytes, table_).run();
    } catch (...) {
        return false;
    }
}

std::u16string Rss10Namespaces::Fnc_GetDublinCorePrefix() {
    return prefixInUse(table_.dublinCore, kModules[kDublinCore].defaultPrefix);
}

std::u16string Rss10Namespaces::Fnc_GetSyndicationPrefix() {
    return prefixInUse(table_.syndication, kModules[kSyndication].defaultPrefix);
}

std::u16string Rss10Namespaces::Fnc_GetContentPrefix() {
    return prefixInUse(table_.content, kModules[kContent].defaultPrefix);
}

std::u16string Rss10Namespaces::Fnc_GetTaxonomyPrefix() {
    return prefixInUse(table_.taxonomy, kModules[kTaxonomy].defaultPrefix);
}

}  // namespace rssex
