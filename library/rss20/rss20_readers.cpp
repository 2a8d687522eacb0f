// The element readers of the RSS 2.0 parser: category, guid, source, cloud, enclosure, skipHours and
// skipDays. Each reads one element from the `<` of its start tag and overwrites its whole field.
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"
#include "rss20/category_names.hpp"
#include "rss20/rss20_parser.hpp"
#include "rss20/rss20_scan.hpp"
#include "scan/start_tag.hpp"

namespace rssex {

using namespace rss20;

namespace {

// The guid and the source: 1 the content, taken as it is apart from one line break at each end; 2 the
// attribute.
bool readTextAndAttribute(const Scanner& scan, int32_t start, std::string_view attributeName, Typ_Text2& field,
                          int32_t& end) {
    return readFromTag(start, end, [&] {
        const ContentElement element = scanContentElement(scan.bytes(), start, attributeName);
        Typ_Text2 value;
        value.text1 = Scanner::Fnc_TrimLineBreaks(contentText(scan, element));
        value.text2 = attributeText(scan, element.attribute);
        field = std::move(value);
        if (element.contentEnd != kNone) end = element.contentEnd;
        return true;
    });
}

// The walk of skipHours and skipDays: from `start` to the end tag `listEnd`, every child that opens
// with `open` while none is open and closes at the next `close`. `child.open()` starts one,
// `child.take(byte)` gets each byte while one is open (the `<` of its `close` too), and
// `child.close()` ends it, answering false to stop the read with a failure. `end` becomes the last
// byte of `listEnd` when that is met; a list that never ends still succeeds, with `end` left alone.
template <typename Child>
bool readChildList(ByteView bytes, int32_t start, std::string_view listEnd, std::string_view open,
                   std::string_view close, Child& child, int32_t& end) {
    bool collecting = false;
    for (int32_t q = start; q < bytes.length; ++q) {
        if (spells(bytes, q, listEnd)) {
            end = q + static_cast<int32_t>(listEnd.size()) - 1;
            return true;
        }
        if (collecting) {
            if (spells(bytes, q, close)) {
                if (!child.close()) return false;
                collecting = false;
            }
            child.take(bytes.data[q]);
        }
        if (!collecting && spells(bytes, q, open)) {
            child.open();
            collecting = true;
        }
    }
    return true;
}

// An hour is the number of the ASCII digits between "<hour>" and "</hour>"; one that makes no number
// fails the read. Hours are set as they are met, so a failure keeps those before it.
struct HourChild {
    std::array<bool, 24>& hours;
    std::string digits;

    void open() { digits.clear(); }
    void take(uint8_t byte) {
        if (isAsciiDigit(byte)) digits += static_cast<char>(byte);
    }
    bool close() {
        const std::optional<int32_t> hour = hourNumber(digits);
        if (!hour) return false;
        if (*hour <= 23) hours[static_cast<size_t>(*hour)] = true;
        return true;
    }
};

constexpr std::array<std::u16string_view, 7> kDayNames{u"MONDAY", u"TUESDAY",  u"WEDNESDAY", u"THURSDAY",
                                                       u"FRIDAY", u"SATURDAY", u"SUNDAY"};

// The day a day element's text names: compared in upper case after one line break is taken off each
// end, so spaces around the name make it name no day.
std::optional<size_t> dayIndex(const std::string& collected) {
    std::u16string text;
    text.reserve(collected.size());
    for (const char c : collected) {
        const auto byte = static_cast<uint8_t>(c);
        text += static_cast<char16_t>(byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
    }
    const std::u16string name = Scanner::Fnc_TrimLineBreaks(text);
    for (size_t day = 0; day < kDayNames.size(); ++day)
        if (name == kDayNames[day]) return day;
    return std::nullopt;
}

// A day's text is what follows the `>` of "<day>" up to the next `>` or "</day>".
struct DayChild {
    std::array<bool, 7>& days;
    std::string text;
    int greaterSigns = 0;

    void open() {
        text.clear();
        greaterSigns = 0;
    }
    void take(uint8_t byte) {
        if (byte == '>')
            ++greaterSigns;
        else if (greaterSigns == 1)
            text += static_cast<char>(byte);
    }
    bool close() {
        if (const auto day = dayIndex(text)) days[*day] = true;
        text.clear();
        return true;
    }
};

}  // namespace

bool Rss20Parser::Fnc_ReadRSS20Category(const int32_t& LngPara_Start, Typ_RSS20CategoryList& TypPara_Category,
                                        int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readFromTag(start, LngPara_End, [&] {
        const ContentElement element = scanContentElement(scan_.bytes(), start, "domain");
        Typ_RSS20CategoryList category;
        category.domain = attributeText(scan_, element.attribute);
        category.names = categoryNames(scan_, element);
        category.nameCount = static_cast<int32_t>(category.names.size());
        if (category.names.empty()) category.names.emplace_back();  // the one blank entry of an empty list

        TypPara_Category = std::move(category);
        if (element.contentEnd != kNone) LngPara_End = element.contentEnd;
        return true;
    });
}

bool Rss20Parser::Fnc_ReadRSS20Guid(const int32_t& LngPara_Start, Typ_Text2& TypPara_Guid, int32_t& LngPara_End) {
    return readTextAndAttribute(scan_, LngPara_Start, "isPermaLink", TypPara_Guid, LngPara_End);
}

bool Rss20Parser::Fnc_ReadRSS20Source(const int32_t& LngPara_Start, Typ_Text2& TypPara_Source, int32_t& LngPara_End) {
    return readTextAndAttribute(scan_, LngPara_Start, "url", TypPara_Source, LngPara_End);
}

bool Rss20Parser::Fnc_ReadRSS20Cloud(const int32_t& LngPara_Start, Typ_RSS20Cloud& TypPara_Cloud,
                                     int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readFromTag(start, LngPara_End, [&] {
        std::array<AttributeScan, 5> attributes{AttributeScan{"domain"}, AttributeScan{"port"}, AttributeScan{"path"},
                                                AttributeScan{"registerProcedure"}, AttributeScan{"protocol"}};
        const int32_t tagEnd = scanStartTag(scan_.bytes(), start, attributes);
        Typ_RSS20Cloud cloud;
        cloud.domain = attributeText(scan_, attributes[0]);
        cloud.port = attributeText(scan_, attributes[1]);
        cloud.path = attributeText(scan_, attributes[2]);
        cloud.registerProcedure = attributeText(scan_, attributes[3]);
        cloud.protocol = attributeText(scan_, attributes[4]);
        TypPara_Cloud = std::move(cloud);
        if (tagEnd != kNone) LngPara_End = tagEnd;
        return true;
    });
}

bool Rss20Parser::Fnc_ReadRSS20Enclosure(const int32_t& LngPara_Start, Typ_Text3& TypPara_Enclosure,
                                         int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readFromTag(start, LngPara_End, [&] {
        std::array<AttributeScan, 3> attributes{AttributeScan{"url"}, AttributeScan{"length"}, AttributeScan{"type"}};
        const int32_t tagEnd = scanStartTag(scan_.bytes(), start, attributes);
        Typ_Text3 enclosure;
        enclosure.text1 = attributeText(scan_, attributes[0]);
        enclosure.text2 = attributeText(scan_, attributes[1]);
        enclosure.text3 = attributeText(scan_, attributes[2]);
        TypPara_Enclosure = std::move(enclosure);
        if (tagEnd != kNone) LngPara_End = tagEnd;
        return true;
    });
}

bool Rss20Parser::Fnc_ReadRSS20SkipHours(const int32_t& LngPara_Start, std::array<bool, 24>& BlnPara_SkipHours,
                                         int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readFromTag(start, LngPara_End, [&] {
        BlnPara_SkipHours.fill(false);
        HourChild hour{BlnPara_SkipHours, {}};
        return readChildList(scan_.bytes(), start, "</skipHours", "<hour>", "</hour>", hour, LngPara_End);
    });
}

bool Rss20Parser::Fnc_ReadRSS20SkipDays(const int32_t& LngPara_Start, std::array<bool, 7>& BlnPara_SkipDays,
                                        int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readFromTag(start, LngPara_End, [&] {
        BlnPara_SkipDays.fill(false);
        DayChild day{BlnPara_SkipDays, {}, 0};
        return readChildList(scan_.bytes(), start, "</skipDays", "<day>", "</day>", day, LngPara_End);
    });
}

bool Rss20Parser::Fnc_GetArrayBounds(const std::vector<std::u16string>& StrPara_Array, int32_t& LngPara_Count,
                                     int32_t& LngPara_Upper, int32_t& LngPara_Lower, const int16_t& IntPara_Dimension) {
    LngPara_Count = 0;
    LngPara_Upper = 0;
    LngPara_Lower = 0;
    if (IntPara_Dimension != 0 && IntPara_Dimension != 1) return false;
    const auto count = static_cast<int32_t>(std::min<size_t>(StrPara_Array.size(), INT32_MAX));
    LngPara_Count = count;
    LngPara_Upper = count > 0 ? count - 1 : 0;
    return true;
}

}  // namespace rssex
