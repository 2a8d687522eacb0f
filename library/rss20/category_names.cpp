/*
 * Turns the content of a category element into its list of names. categoryNames first tries to
 * split the raw bytes, converting one part at a time, and turns the whole content into text only
 * when the bytes cannot be split reliably. Both routes trim the value, count its slashes and hand
 * splitNames a function that delivers the parts in order.
 */
#include "rss20/category_names.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text.hpp"
#include "load/host.hpp"

namespace rssex::rss20 {

namespace {

// The value split at "/": a value without one as it stands, else each part trimmed of spaces. The
// list is sized once from the number of slashes and the length of the value less its slashes (a unit
// comes from a byte or more): a category of millions of names must not hold them twice while its list
// grows.
template <typename Parts>
TextList splitNames(size_t slashCount, size_t length, Parts&& forEachPart) {
    TextList names;
    if (slashCount == 0) {
        forEachPart([&](std::u16string_view value) {
            if (!value.empty()) names.push_back(value);
        });
        return names;
    }
    // The count must match the slashes in the value: `a/ b//c` has 7 units and 3 slashes, so 4
    // names and 4 units are reserved, though the empty part is then dropped.
    names.reserve(slashCount + 1, length - slashCount);
    forEachPart([&](std::u16string_view part) {
        if (const std::u16string_view name = trimSpaces(part); !name.empty()) names.push_back(name);
    });
    return names;
}

}  // namespace

TextList categoryNames(const Scanner& scan, const ContentElement& element) {
    if (element.contentEnd == kNone) return {};
    // An empty list is a final answer; only nullopt leads to the text route.
    if (auto names = categoryNamesFromBytes(scan, element.contentStart, element.contentEnd)) return std::move(*names);
    return categoryNamesFromText(scan, element.contentStart, element.contentEnd);
}

std::optional<TextList> categoryNamesFromBytes(const Scanner& scan, int32_t first, int32_t last) {
    const ByteView bytes = scan.bytes();
    if (first < 0 || last >= bytes.length || first > last) return TextList{};
    const uint8_t* begin = bytes.data + first;
    const uint8_t* end = bytes.data + last + 1;

    size_t slashCount = 0;
    for (const uint8_t* at = begin; at < end; ++at) {
        // A `<` may open a CDATA marker, which only the text route removes.
        if (*at == '<') return std::nullopt;
        if (*at == '/') ++slashCount;
        // Steps over the second byte of a pair, which could itself look like a lead byte. Below
        // 0x40 it is no valid second byte and might be a real slash.
        if (host::isCp932LeadByte(*at) && ++at < end && *at < 0x40) return std::nullopt;
    }

    const std::string_view value = withoutOuterLineBreaks(
        trimSpaces(std::string_view(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin))));
    if (value.empty()) return TextList{};
    begin = reinterpret_cast<const uint8_t*>(value.data());
    end = begin + value.size();

    const auto position = [&](const uint8_t* at) { return static_cast<int32_t>(at - bytes.data); };
    return splitNames(slashCount, value.size(), [&](auto&& take) {
        for (const uint8_t* from = begin;;) {
            const auto* slash = static_cast<const uint8_t*>(std::memchr(from, '/', static_cast<size_t>(end - from)));
            const uint8_t* partEnd = slash ? slash : end;
            // `last` is inclusive, hence the minus one.
            take(scan.Fnc_BytesToText(position(from), position(partEnd) - 1));
            if (!slash) break;
            from = slash + 1;
        }
    });
}

TextList categoryNamesFromText(const Scanner& scan, int32_t first, int32_t last) {
    std::u16string content = scan.Fnc_BytesToText(first, last);
    // Done before trimming, so that spaces just inside the markers go too.
    removeCdataMarkers(content);
    const std::u16string_view value = withoutOuterLineBreaks(trimSpaces(content));
    const auto slashCount = static_cast<size_t>(std::count(value.begin(), value.end(), u'/'));
    return splitNames(slashCount, value.size(), [&](auto&& take) {
        for (size_t from = 0;;) {
            const size_t slash = value.find(u'/', from);
            take(value.substr(from, slash == std::u16string_view::npos ? slash : slash - from));
            if (slash == std::u16string_view::npos) break;
            from = slash + 1;
        }
    });
}

}  // namespace rssex::rss20
