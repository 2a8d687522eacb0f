// Format and encoding detection: two forward scans over the raw bytes of the file that compare the
// bytes inside tags with fixed ASCII patterns. They work for every supported encoding because every
// pattern is ASCII. The format scan reads markup only: comments, processing instructions, the DOCTYPE
// and CDATA sections are passed over whole.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/codes.hpp"
#include "load/detection.hpp"
#include "scan/byte_match.hpp"
#include "scan/white_space.hpp"

namespace rssex {
namespace {

// In a pattern, these stand for a class of bytes instead of themselves.
constexpr uint8_t kAnyWhite = 0x01;       // tab, LF, CR or space
constexpr uint8_t kUpperOrLowerA = 0x02;  // 'A' or 'a'
constexpr uint8_t kSeparator = 0x03;      // '_' or '-'

// The answer for a file that is neither RSS nor Atom; no format has this code.
constexpr int16_t kNotAFeed = -1;

// What a pattern byte of the detection scans matches: a wildcard its class, any other byte itself,
// ASCII letters in either case only when `foldLetters`.
struct WithWildcards {
    bool foldLetters = false;
    bool operator()(uint8_t byte, uint8_t patternByte) const {
        switch (patternByte) {
            case kAnyWhite: return isWhiteByte(byte);
            case kUpperOrLowerA: return asciiMatches(byte, 'A');
            case kSeparator: return byte == '_' || byte == '-';
            default: return foldLetters ? asciiMatches(byte, patternByte) : byte == patternByte;
        }
    }
};

// Running off the end of the buffer while every byte so far matched is a partial match at the very
// end, which abandons a scan.
Spelled matchAt(ByteView bytes, int32_t pos, std::string_view pattern, bool foldLetters = false) {
    return compareAt(bytes, pos, pattern, WithWildcards{foldLetters});
}

struct Abandoned {};

// The scans treat a partial match at the very end as the end of the scan.
bool found(Spelled match) {
    if (match == Spelled::PastEnd) throw Abandoned{};
    return match == Spelled::Yes;
}

// ---- Markup that holds no element ---------------------------------------------------------------------

bool opensWith(ByteView bytes, int32_t pos, std::string_view pattern) {
    return matchAt(bytes, pos, pattern) == Spelled::Yes;
}

// The position after the first `terminator` at or after `from`; the end of the buffer when there is none.
int32_t endAfter(ByteView bytes, int32_t from, std::string_view terminator) {
    const uint8_t* end = bytes.data + bytes.length;
    const uint8_t* hit =
        std::search(bytes.data + std::min(from, bytes.length), end, terminator.begin(), terminator.end());
    return hit == end ? bytes.length : static_cast<int32_t>(hit - bytes.data) + static_cast<int32_t>(terminator.size());
}

// The end of a `<!` declaration such as the DOCTYPE: its `>` outside quoted text and outside the internal
// subset `[...]`, where comments and processing instructions may hold any byte and are passed whole.
int32_t declarationEnd(ByteView bytes, int32_t from) {
    bool inSubset = false;
    for (int32_t p = from; p < bytes.length; ++p) {
        const uint8_t byte = bytes.data[p];
        if (byte == '"' || byte == '\'') {
            p = endAfter(bytes, p + 1, std::string_view(reinterpret_cast<const char*>(&byte), 1)) - 1;
        } else if (inSubset && opensWith(bytes, p, "<!--")) {
            p = endAfter(bytes, p + 4, "-->") - 1;
        } else if (inSubset && opensWith(bytes, p, "<?")) {
            p = endAfter(bytes, p + 2, "?>") - 1;
        } else if (byte == '[' || byte == ']') {
            inSubset = byte == '[';
        } else if (byte == '>' && !inSubset) {
            return p + 1;
        }
    }
    return bytes.length;
}

// Comments, CDATA sections, declarations and processing instructions: their words never decide the
// format. The XML declaration is passed over too; only that it was there counts.
struct PassedOver {
    int32_t end;  // the position after it
    bool xmlDeclaration;
};

std::optional<PassedOver> passedOverAt(ByteView bytes, int32_t pos) {
    if (opensWith(bytes, pos, "<!--")) return PassedOver{endAfter(bytes, pos + 4, "-->"), false};
    if (opensWith(bytes, pos, "<![CDATA[")) return PassedOver{endAfter(bytes, pos + 9, "]]>"), false};
    if (opensWith(bytes, pos, "<!")) return PassedOver{declarationEnd(bytes, pos + 2), false};
    if (opensWith(bytes, pos, "<?"))
        return PassedOver{endAfter(bytes, pos + 2, "?>"), opensWith(bytes, pos, "<?xml\x01")};
    return std::nullopt;
}

// ---- The format scan ------------------------------------------------------------------------------------

// What the version attribute of an `rss` start tag says.
enum class RssVersion : uint8_t { Absent, Rss20, Rss09x, Other };

// One forward scan over the tags of the buffer. RSS 2.0 and 0.9x are told by the version attribute of
// the `rss` element (an `rss` root without one is RSS 2.0), RSS 1.0 by its namespace in a tag that
// also holds `rdf:`, Atom by its namespace once the root element is `feed` or `entry`.
class FormatScan {
public:
    explicit FormatScan(ByteView bytes) : bytes_(bytes) {}

    // Runs the scan; throws Abandoned on a partial match at the very end.
    void run() {
        for (int32_t p = 0; p < bytes_.length && decided_ == kFormatNone; ++p) {
            if (p > 3000 && declarationSeen_) break;
            const uint8_t byte = bytes_.data[p];
            if (byte == '<') {
                if (const std::optional<PassedOver> passed = passedOverAt(bytes_, p)) {
                    declarationSeen_ = declarationSeen_ || passed->xmlDeclaration;
                    p = passed->end - 1;
                } else {
                    openTag(p);
                }
            } else if (byte == '>') {
                closeTag();
            } else if (insideTag_) {
                lookAt(p);
            }
        }
    }

    // The format code, or 0 when undecided, -1 when the buffer holds no feed.
    int16_t format() const {
        if (decided_ != kFormatNone) return decided_;
        return rdfSeen_ ? kFormatNone : (atom10Seen_ || atom03Seen_) ? kFormatAtom : kNotAFeed;
    }
    // 1 when the root element is `feed`, 2 when it is `entry`, 0 otherwise.
    int16_t atomRootKind() const { return atomRootKind_; }

private:
    bool at(int32_t pos, std::string_view pattern) const { return found(matchAt(bytes_, pos, pattern)); }

    // The tag opened by the `<` at pos is named `name`.
    bool named(int32_t pos, std::string_view name) const {
        if (!at(pos + 1, name)) return false;
        const int32_t after = pos + 1 + static_cast<int32_t>(name.size());
        if (after >= bytes_.length) throw Abandoned{};
        const uint8_t byte = bytes_.data[after];
        return isWhiteByte(byte) || byte == '>' || byte == '/';
    }

    void openTag(int32_t pos) {
        insideTag_ = true;
        const bool startTag = pos + 1 < bytes_.length && bytes_.data[pos + 1] != '/';
        rssTag_ = startTag && named(pos, "rss");
        rootTag_ = startTag && !rootSeen_;
        rssVersionSeen_ = false;
        if (!rootTag_) return;
        rootSeen_ = true;
        atomRootKind_ = named(pos, "feed") ? 1 : named(pos, "entry") ? 2 : 0;
    }

    void closeTag() {
        if (rssTag_ && rootTag_ && !rssVersionSeen_) decided_ = kFormatRss20;
        insideTag_ = rdfTag_ = rssTag_ = rootTag_ = false;
    }

    void lookAt(int32_t pos) {
        if (at(pos, "rdf:")) rdfTag_ = rdfSeen_ = true;
        if (rdfTag_) {
            if (at(pos, "/rss/1.0/")) decided_ = kFormatRss10;
            return;
        }
        if (rssTag_ && !rssVersionSeen_) {
            switch (rssVersionAt(pos)) {
                case RssVersion::Absent: break;
                case RssVersion::Rss20: decided_ = kFormatRss20; return;
                case RssVersion::Rss09x: decided_ = kFormatRss09x; return;
                case RssVersion::Other: rssVersionSeen_ = true; return;
            }
        }
        if (atomRootKind_ == 0) return;
        if (!atom10Seen_ && at(pos, "\x01xmlns=\"http://www.w3.org/2005/\x02tom")) atom10Seen_ = true;
        if (!atom03Seen_ && at(pos, "\x01xmlns=\"http://purl.org/atom/ns#")) atom03Seen_ = true;
    }

    // A version attribute starting with the white byte at pos: `version`, `=` with any white around it,
    // and a value in double or single quotes.
    RssVersion rssVersionAt(int32_t pos) const {
        if (!at(pos, "\x01version")) return RssVersion::Absent;
        int32_t p = skipWhite(pos + 8);
        if (bytes_.data[p] != '=') return RssVersion::Absent;
        p = skipWhite(p + 1);
        const char quote = static_cast<char>(bytes_.data[p]);
        if (quote != '"' && quote != '\'') return RssVersion::Other;
        const std::array<char, 4> rss20{'2', '.', '0', quote};
        if (at(p + 1, std::string_view(rss20.data(), rss20.size()))) return RssVersion::Rss20;
        if (at(p + 1, "0.9")) return RssVersion::Rss09x;
        return RssVersion::Other;
    }

    // The first byte at or after pos that is not white; running off the end is a partial match.
    int32_t skipWhite(int32_t pos) const {
        while (pos < bytes_.length && isWhiteByte(bytes_.data[pos])) ++pos;
        if (pos >= bytes_.length) throw Abandoned{};
        return pos;
    }

    ByteView bytes_;
    bool declarationSeen_ = false, insideTag_ = false, rootSeen_ = false;
    bool rootTag_ = false, rssTag_ = false, rssVersionSeen_ = false, rdfTag_ = false, rdfSeen_ = false;
    bool atom10Seen_ = false, atom03Seen_ = false;
    int16_t atomRootKind_ = 0;
    int16_t decided_ = kFormatNone;  // stays 0 while no tag decided the format
};

}  // namespace

bool Fnc_GetFeedFormat(const FeedBuffer& buffer, int16_t& IntPara_FeedFormat, int16_t& atomRootKind) {
    const std::vector<uint8_t>& raw = buffer.bytes();
    const int32_t length = std::min<int64_t>(buffer.length(), static_cast<int64_t>(raw.size()));
    FormatScan scan(ByteView{raw.data(), length});
    bool completed = true;
    try {
        scan.run();
    } catch (...) {
        completed = false;  // an abandoned scan leaves the format as it was
    }
    atomRootKind = scan.atomRootKind();
    if (completed) IntPara_FeedFormat = scan.format();
    return completed;
}

namespace {

// The value of the encoding attribute of the XML declaration: from the byte after `encoding=` up to
// the `>` that ends the declaration's tag (or the end of the buffer). The declaration is the first
// tag holding `?xml` and a white byte; `encoding=` must follow a white byte inside that same tag.
struct EncodingValue {
    int32_t start = -1;  // -1: no encoding attribute
    int32_t end = -1;
};

EncodingValue findEncodingValue(const std::vector<uint8_t>& buffer, int32_t length) {
    const ByteView bytes{buffer.data(), length};
    auto at = [&](int32_t pos, std::string_view pattern) { return found(matchAt(bytes, pos, pattern)); };
    EncodingValue value;
    bool insideTag = false, declarationSeen = false;
    try {
        for (int32_t p = 0; p < length; ++p) {
            const uint8_t byte = buffer[static_cast<size_t>(p)];
            if (byte == '<') {
                insideTag = true;
                continue;
            }
            if (byte == '>') {
                insideTag = false;
                if (declarationSeen) break;  // the encoding is named in the declaration's own tag
                continue;
            }
            if (!insideTag) continue;
            if (!declarationSeen) {
                if (at(p, "?xml\x01")) declarationSeen = true;
            } else if (value.start < 0 && at(p,
                                             "\x01"
                                             "encoding=")) {
                value.start = p + 10;
            }
        }
    } catch (const Abandoned&) {
        return {};  // a partial match at the very end abandons the scan
    }
    if (value.start < 0) return {};
    value.end = value.start;
    while (value.end < length && buffer[static_cast<size_t>(value.end)] != '>') ++value.end;
    return value;
}

}  // namespace

int32_t Fnc_GetEncodingKind(const FeedBuffer& buffer) { return encodingKindOf(buffer.bytes(), buffer.length()); }

int32_t encodingKindOf(const std::vector<uint8_t>& raw, int32_t rawLength) {
    struct Name {
        std::string_view pattern;
        int32_t kind;
    };
    static constexpr std::array<Name, 5> kNames{{
        {"UTF\x03"
         "8",
         kEncodingUtf8},
        {"SHIFT\x03JIS", kEncodingShiftJis},
        {"X\x03SJIS", kEncodingShiftJis},
        {"EUC\x03JP", kEncodingEucJp},
        {"ISO\x03"
         "2022\x03JP",
         kEncodingIso2022Jp},
    }};
    try {
        const int32_t length = std::min<int64_t>(rawLength, static_cast<int64_t>(raw.size()));
        const EncodingValue value = findEncodingValue(raw, length);
        // Every position up to the end of the tag is tried, so the opening quote (single or double)
        // needs no special handling and nothing after the name is examined.
        for (int32_t p = value.start; p >= 0 && p < value.end; ++p) {
            for (const Name& name : kNames)
                if (found(matchAt(ByteView{raw.data(), length}, p, name.pattern, true))) return name.kind;
        }
    } catch (...) {
        // an abandoned scan names no encoding
    }
    return kEncodingUtf8;
}

std::string declaredEncodingName(const FeedBuffer& buffer) {
    const std::vector<uint8_t>& raw = buffer.bytes();
    const int32_t rawLength = buffer.length();
    const int32_t length = std::min<int64_t>(rawLength, static_cast<int64_t>(raw.size()));
    const EncodingValue value = findEncodingValue(raw, length);
    if (value.start < 0) return {};
    int32_t p = value.start;
    if (p < value.end && (raw[static_cast<size_t>(p)] == '"' || raw[static_cast<size_t>(p)] == '\'')) ++p;
    std::string name;
    for (; p < value.end; ++p) {
        const char c = static_cast<char>(raw[static_cast<size_t>(p)]);
        const bool nameCharacter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '_' || c == '.' || c == ':' || c == '+';
        if (!nameCharacter) break;
        name += c;
    }
    return name;
}

}  // namespace rssex
