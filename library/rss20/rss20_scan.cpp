#include "rss20/rss20_scan.hpp"

#include <array>
#include <climits>
#include <initializer_list>

#include "scan/markup.hpp"
#include "scan/start_tag.hpp"

namespace rssex::rss20 {

std::optional<int32_t> hourNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    const std::string_view significant = digits.substr(first);
    if (significant.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (const char digit : significant) value = value * 10 + (digit - '0');
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

namespace {

// Inside a start tag only a white byte (where an attribute may start), a double quote or a `>` (where a
// value or the tag may end) can change anything; every other byte is passed over.
constexpr std::array<bool, 256> kTagEventBytes = [] {
    std::array<bool, 256> events{};
    for (const uint8_t byte : {uint8_t{9}, uint8_t{10}, uint8_t{13}, uint8_t{32}, uint8_t{'"'}, uint8_t{'>'}})
        events[byte] = true;
    return events;
}();

int32_t nextTagEvent(ByteView bytes, int32_t from) {
    int32_t q = from;
    while (q < bytes.length && !kTagEventBytes[bytes.data[q]]) ++q;
    return q;
}

// One position of a start tag. The attributes are tried in order, each until its value has ended,
// and the first that starts or ends here settles the position.
void scanAttributesAt(ByteView bytes, int32_t q, std::span<AttributeScan> attributes) {
    for (AttributeScan& attribute : attributes) {
        if (attribute.ended) continue;
        if (attribute.valueStart == kNone) {
            attribute.valueStart = attributeValueStart(bytes, q, attribute.name);
            if (attribute.valueStart != kNone) return;
        } else if (q >= attribute.valueStart && endsAttributeValue(bytes.data[q])) {
            attribute.valueEnd = q - 1;
            attribute.ended = true;
            return;
        }
    }
}

}  // namespace

int32_t scanStartTag(ByteView bytes, int32_t start, std::span<AttributeScan> attributes) {
    for (int32_t q = nextTagEvent(bytes, start); q < bytes.length; q = nextTagEvent(bytes, q + 1)) {
        scanAttributesAt(bytes, q, attributes);
        if (bytes.data[q] == '>') return q;
    }
    return kNone;
}

int32_t contentEnd(ByteView bytes, int32_t from) {
    for (int32_t p = nextLessThan(bytes, from); p != kNone; p = nextLessThan(bytes, p + 1)) {
        if (!spells(bytes, p, "<![CDATA[")) return p;
        p = markup::opaqueEnd(bytes, p);
    }
    return kNone;
}

void removeCdataMarkers(std::u16string& text) {
    // In place: what is kept moves towards the front, never past what is still to be read.
    size_t kept = 0;
    const auto keep = [&](size_t from, size_t count) {
        std::char_traits<char16_t>::move(text.data() + kept, text.data() + from, count);
        kept += count;
    };
    for (size_t at = 0;;) {
        const size_t open = text.find(u"<![CDATA[", at);
        if (open == std::u16string::npos) {
            keep(at, text.size() - at);
            break;
        }
        keep(at, open - at);
        const size_t close = text.find(u"]]>", open + 9);
        if (close == std::u16string::npos) {
            keep(open + 9, text.size() - open - 9);
            break;
        }
        keep(open + 9, close - open - 9);
        at = close + 3;
    }
    text.resize(kept);
}

ContentElement scanContentElement(ByteView bytes, int32_t start, std::string_view attributeName) {
    ContentElement element;
    element.attribute.name = attributeName;
    const int32_t tagEnd = scanStartTag(bytes, start, std::span(&element.attribute, 1));
    if (tagEnd != kNone) {
        element.contentStart = tagEnd + 1;
        const int32_t end = contentEnd(bytes, element.contentStart);
        if (end != kNone) element.contentEnd = end - 1;
    }
    return element;
}

std::u16string attributeText(const Scanner& scan, const AttributeScan& attribute) {
    if (!attribute.ended) return {};
    return attributeValueText(scan, attribute.valueStart, attribute.valueEnd, LineBreaks::Trimmed);
}

std::u16string contentText(const Scanner& scan, const ContentElement& element) {
    if (element.contentEnd == kNone) return {};
    return scan.Fnc_BytesToText(element.contentStart, element.contentEnd);
}

}  // namespace rssex::rss20
