// The rules an RSS 1.0 document must hold before it is written. The first rule that fails decides
// the code; item and subject numbers are reported only by the rules about items and subjects, and
// every output a failure does not concern keeps the caller's value.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "core/counted_array.hpp"
#include "rss10/rss10_validator.hpp"

namespace rssex {

namespace {

using text_rules::isBlank;

struct RuleBroken {
    std::optional<Rule> code;  // nullopt: the check failed without a rule of its own
    std::optional<int32_t> itemNo;
    std::optional<int32_t> subjectNo;
};

RuleBroken failWith(Rule code) { return RuleBroken{code, std::nullopt, std::nullopt}; }

// ---- W3CDTF ------------------------------------------------------------------------------------

using date_rules::DateReader;

// The second: digits and "." read as one decimal number below 61 (60 is a leap second).
bool secondHolds(std::u16string_view text) {
    const std::string ascii(text.begin(), text.end());  // digits and "." only
    if (std::count(ascii.begin(), ascii.end(), '.') > 1 || ascii.find_first_of("0123456789") == std::string::npos)
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return false;
    return value >= 0 && value < 61;
}

bool startsZone(char16_t c) { return c == u'Z' || c == u'z' || c == u'+' || c == u'-'; }

// "Z", or a sign, the hour, a separator and the minute, with nothing after it.
bool zoneHolds(std::u16string_view zone) {
    if (zone == u"Z" || zone == u"z") return true;
    DateReader in(zone);
    if (!in.take(u'+') && !in.take(u'-')) return false;
    const std::optional<int> hour = in.number(1, 2);
    if (!hour || *hour > 23 || !in.takeNonDigit()) return false;
    const std::optional<int> minute = in.number(1, 2);
    return minute && *minute <= 59 && in.atEnd();
}

// hh:mm[:ss[.s]] and then the zone, which a time cannot go without. The zone may follow the minute
// directly, and the second directly or after a separator.
bool timeHolds(DateReader& in) {
    const std::optional<int> hour = in.number(1, 2);
    if (!hour || *hour > 23 || !in.takeNonDigit()) return false;
    const std::optional<int> minute = in.number(1, 2);
    if (!minute || *minute > 59) return false;
    if (startsZone(in.next())) return zoneHolds(in.rest());
    if (!in.takeNonDigit() || !secondHolds(in.secondDigits())) return false;
    if (!startsZone(in.next()) && !in.takeNonDigit()) return false;
    return zoneHolds(in.rest());
}

// True when the reader is at the end, or reaches it with one separator; the fields not reached are
// not given.
bool endsAfterSeparator(DateReader& in) { return in.atEnd() || (in.takeNonDigit() && in.atEnd()); }

// YYYY[-MM[-DD[Thh:mm[:ss[.s]]TZD]]] with white space around it, or no text at all. Which character
// separates two fields is not checked, and month, day, hour and minute may have one digit.
bool w3cdtfHolds(std::u16string_view text) {
    if (text.empty()) return true;
    DateReader in(date_rules::trimWhiteSpace(text));
    const std::optional<int> year = in.number(4, 4);
    if (!year) return false;
    if (endsAfterSeparator(in)) return true;
    const std::optional<int> month = in.number(1, 2);
    if (!month || *month < 1 || *month > 12) return false;
    if (endsAfterSeparator(in)) return true;
    const std::optional<int> day = in.number(1, 2);
    if (!day || !date_rules::calendarDate(*year, *month, *day)) return false;
    if (endsAfterSeparator(in)) return true;
    return timeHolds(in);
}

// ---- The document rules ------------------------------------------------------------------------

bool dublinCoreFits(const Typ_DublinCore& dc) { return countFitsArray(dc.subjects, dc.subjectCount); }

// Every counted array the rules read, checked before any rule so none of them reads past an array.
bool countsFitArrays(const Typ_RSS10Info& doc) {
    if (!dublinCoreFits(doc.dublinCore) || !dublinCoreFits(doc.image.dublinCore) ||
        !dublinCoreFits(doc.textinput.dublinCore))
        return false;
    const auto items = entriesInUse(doc.items, doc.itemCount);
    if (!items) return false;
    for (const Typ_RSS10Item& item : *items)
        if (!dublinCoreFits(item.dublinCore)) return false;
    return true;
}

std::optional<RuleBroken> subjectFailure(const Typ_DublinCore& dc, Rule code) {
    int32_t subjectNo = 0;
    if (Rss10Validator::Fnc_CheckDublinCoreSubjects(dc, subjectNo)) return std::nullopt;
    return RuleBroken{code, std::nullopt, subjectNo};
}

const std::array<std::u16string_view, 5> kUpdatePeriods = {u"hourly", u"daily", u"weekly", u"monthly", u"yearly"};

std::optional<RuleBroken> channelFailure(const Typ_RSS10Info& doc) {
    if (isBlank(doc.about)) return failWith(Rule::Rss10ChannelAboutMissing);
    if (isBlank(doc.title)) return failWith(Rule::Rss10ChannelTitleMissing);
    if (isBlank(doc.link)) return failWith(Rule::Rss10ChannelLinkMissing);
    if (isBlank(doc.description)) return failWith(Rule::Rss10ChannelDescriptionMissing);
    if (auto failure = subjectFailure(doc.dublinCore, Rule::Rss10ChannelSubjectInvalid)) return failure;
    if (!w3cdtfHolds(doc.dublinCore.date)) return failWith(Rule::Rss10ChannelDateInvalid);
    const Typ_Syndication& sy = doc.syndication;
    if (!isBlank(sy.updatePeriod)) {
        bool allowed = false;
        for (std::u16string_view word : kUpdatePeriods) allowed = allowed || sy.updatePeriod == word;
        if (!allowed) return failWith(Rule::Rss10ChannelUpdatePeriodInvalid);
    }
    if (!isBlank(sy.updateFrequency)) {
        // A number too large for a 32-bit integer is no positive integer either.
        const std::optional<int32_t> frequency = text_rules::roundedInt32(sy.updateFrequency);
        if (!frequency || *frequency <= 0) return failWith(Rule::Rss10ChannelUpdateFrequencyInvalid);
    }
    return std::nullopt;
}

std::optional<RuleBroken> itemFailure(const Typ_RSS10Item& item) {
    if (isBlank(item.title)) return failWith(Rule::Rss10ItemTitleMissing);
    if (isBlank(item.link)) return failWith(Rule::Rss10ItemLinkMissing);
    if (auto failure = subjectFailure(item.dublinCore, Rule::Rss10ItemSubjectInvalid)) return failure;
    if (!w3cdtfHolds(item.dublinCore.date)) return failWith(Rule::Rss10ItemDateInvalid);
    return std::nullopt;
}

// All-or-nothing: when some fields are set and some blank, the last blank field in the given order
// names the failure.
template <size_t N>
std::optional<RuleBroken> partlySetFailure(const std::array<const std::u16string*, N>& fields,
                                           const std::array<Rule, N>& codes) {
    size_t blankCount = 0;
    Rule lastBlankCode{};
    for (size_t i = 0; i < N; ++i) {
        if (isBlank(*fields[i])) {
            ++blankCount;
            lastBlankCode = codes[i];
        }
    }
    if (blankCount == 0 || blankCount == N) return std::nullopt;
    return failWith(lastBlankCode);
}

std::optional<RuleBroken> firstFailure(const Typ_RSS10Info& doc) {
    if (!countsFitArrays(doc)) return RuleBroken{};
    if (auto failure = channelFailure(doc)) return failure;
    if (doc.itemCount <= 0) return failWith(Rule::Rss10NoItem);
    for (int32_t i = 0; i < doc.itemCount; ++i) {
        if (auto failure = itemFailure(doc.items.at(static_cast<size_t>(i)))) {
            failure->itemNo = i;
            return failure;
        }
    }
    const Typ_RSS10Image& image = doc.image;
    if (auto failure = subjectFailure(image.dublinCore, Rule::Rss10ImageSubjectInvalid)) return failure;
    if (!w3cdtfHolds(image.dublinCore.date)) return failWith(Rule::Rss10ImageDateInvalid);
    if (auto failure = partlySetFailure<3>(
            {&image.title, &image.url, &image.link},
            {Rule::Rss10ImageTitleMissing, Rule::Rss10ImageUrlMissing, Rule::Rss10ImageLinkMissing}))
        return failure;
    const Typ_RSS10TextInput& input = doc.textinput;
    if (auto failure = subjectFailure(input.dublinCore, Rule::Rss10TextInputSubjectInvalid)) return failure;
    if (!w3cdtfHolds(input.dublinCore.date)) return failWith(Rule::Rss10TextInputDateInvalid);
    return partlySetFailure<4>({&input.title, &input.description, &input.name, &input.link},
                               {Rule::Rss10TextInputTitleMissing, Rule::Rss10TextInputDescriptionMissing,
                                Rule::Rss10TextInputNameMissing, Rule::Rss10TextInputLinkMissing});
}

}  // namespace

bool Rss10Validator::Fnc_CheckDublinCoreSubjects(const Typ_DublinCore& TypPara_DublinCore, int32_t& LngPara_SubjectNo) {
    const Typ_DublinCore& dc = TypPara_DublinCore;
    for (int32_t i = 0; i < dc.subjectCount; ++i) {
        if (static_cast<size_t>(i) >= dc.subjects.size()) {
            LngPara_SubjectNo = i;
            return false;
        }
        const Typ_DublinCoreSubject& subject = dc.subjects[static_cast<size_t>(i)];
        if (!isBlank(subject.topic) && isBlank(subject.value)) {
            LngPara_SubjectNo = i;
            return false;
        }
    }
    return true;
}

bool Rss10Validator::Fnc_CheckW3CDTFDate(const std::u16string& StrPara_Date) {
    try {
        return w3cdtfHolds(StrPara_Date);
    } catch (...) {
        return false;
    }
}

bool Rss10Validator::check(const Typ_RSS10Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo,
                           int32_t& LngPara_SubjectNo) {
    try {
        const std::optional<RuleBroken> failure = firstFailure(document);
        if (!failure) return true;
        if (failure->code) LngPara_ErrorCode = static_cast<int32_t>(*failure->code);
        if (failure->itemNo) LngPara_ItemNo = *failure->itemNo;
        if (failure->subjectNo) LngPara_SubjectNo = *failure->subjectNo;
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace rssex
