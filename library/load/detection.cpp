// Format and encoding detection: two forward scans over the raw bytes of the file that compare the
// bytes inside tags with fixed ASCII patterns. They work for every supported encoding because every
// pattern is ASCII.
#include <algorithm>
#include <array>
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

}  // namespace

bool Fnc_GetFeedFormat(const FeedBuffer& buffer, int16_t& IntPara_FeedFormat, int16_t& atomRootKind) {
    const std::vector<uint8_t>& raw = buffer.bytes();
    const int32_t rawLength = buffer.length();
    atomRootKind = 0;
    const int32_t length = std::min<int64_t>(rawLength, static_cast<int64_t>(raw.size()));
    const ByteView bytes{raw.data(), length};
    auto at = [&](int32_t pos, std::string_view pattern) { return found(matchAt(bytes, pos, pattern)); };

    bool insideTag = false, declarationSeen = false, rdfTag = false, rdfSeen = false, rssSeen = false;
    bool entrySeen = false, feedSeen = false, atom10Seen = false, atom03Seen = false;
    int16_t result = kFormatNone;
    bool decided = false;
    try {
        for (int32_t p = 0; p < length; ++p) {
            if (p > 3000 && declarationSeen) break;
            const uint8_t byte = raw[static_cast<size_t>(p)];
            if (byte == '<') {
                insideTag = true;
                continue;
            }
            if (byte == '>') {
                insideTag = false;
                rdfTag = false;
                continue;
            }
            if (!insideTag) continue;

            if (at(p, "?xml\x01")) declarationSeen = true;
            if (at(p, "rdf:")) {
                rdfTag = true;
                rdfSeen = true;
            }
            if (rdfTag) {
                if (at(p, "/rss/1.0/")) {
                    result = kFormatRss10;
                    decided = true;
                    break;
                }
                continue;
            }
            if (rssSeen) {
                if (at(p, "\x01version=\"")) {
                    if (at(p + 10, "2")) {
                        if (at(p + 11, ".0\"")) {
                            result = kFormatRss20;
                            decided = true;
                            break;
                        }
                    } else if (at(p + 10, "0.9")) {
                        result = kFormatRss09x;
                        decided = true;
                        break;
                    }
                }
                continue;
            }
            if (at(p, "rss\x01")) rssSeen = true;
            if (!entrySeen && !feedSeen) {
                if (at(p, "entry\x01")) {
                    entrySeen = true;
                    atomRootKind = 2;
                } else if (at(p, "feed\x01")) {
                    feedSeen = true;
                    atomRootKind = 1;
                }
                continue;
            }
            if (!atom10Seen && at(p, "\x01xmlns=\"http://www.w3.org/2005/\x02tom")) atom10Seen = true;
            if (!atom03Seen && at(p, "\x01xmlns=\"http://purl.org/atom/ns#")) atom03Seen = true;
        }
    } catch (const Abandoned&) {
        return false;
    } catch (...) {
        return false;
    }
    if (!decided) result = rdfSeen ? kFormatNone : (atom10Seen || atom03Seen) ? kFormatAtom : kNotAFeed;
    IntPara_FeedFormat = result;
    return true;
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
