// The rules an RSS 1.0 document must hold before it is written. The first rule that fails decides
// the code of the check; item and subject numbers are reported only by the rules about items and
// subjects, and every output a failure does not concern keeps the caller's value. The collecting
// check lists every broken rule in the same order.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "core/counted_array.hpp"
#include "rss10/rss10_validator.hpp"
#include "rules/rule_sink.hpp"

namespace rssex {

namespace {

using text_rules::isBlank;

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
// One walk over the rules, in the order the check has always tested them, reports every broken rule
// to the sink. Where one fault would otherwise show up as many (a group of fields set in part), the
// walk reports it once.

bool dublinCoreFits(const Typ_DublinCore& dc) { return countFitsArray(dc.subjects, dc.subjectCount); }

// Every counted array the rules read, checked before any rule so none of them reads past an array.
bool countsFitArrays(const Typ_RSS10Info& doc) {
    if (!dublinCoreFits(doc.dublinCore) || !dublinCoreFits(doc.image.dublinCore) ||
        !dublinCoreFits(doc.textinput.dublinCore))
        return false;
    const auto items = entriesInUse(doc.items, doc.itemCount);
    return items && items->forEach([](const Typ_RSS10Item& item) { return dublinCoreFits(item.dublinCore); });
}

// Calls `broken(index)` for each subject in use that has a topic and no value, and for each the array
// does not hold, in order, for as long as it answers true.
template <typename Broken>
void forEachBrokenSubject(const Typ_DublinCore& dc, Broken broken) {
    for (int32_t i = 0; i < dc.subjectCount; ++i) {
        const bool held = static_cast<size_t>(i) < dc.subjects.size();
        if (held) {
            const Typ_DublinCoreSubject& subject = dc.subjects[static_cast<size_t>(i)];
            if (isBlank(subject.topic) || !isBlank(subject.value)) continue;
        }
        if (!broken(i)) return;
    }
}

// Every subject with a topic and no value is a fault of its own: each is fixed on its own line.
void subjectRules(const Typ_DublinCore& dc, Rule code, std::optional<int32_t> itemNo, RuleSink& sink) {
    forEachBrokenSubject(dc, [&](int32_t subjectNo) {
        sink.report(code, itemNo, subjectNo);
        return !sink.satisfied();
    });
}

const std::array<std::u16string_view, 5> kUpdatePeriods = {u"hourly", u"daily", u"weekly", u"monthly", u"yearly"};

void channelRules(const Typ_RSS10Info& doc, RuleSink& sink) {
    if (isBlank(doc.about)) sink.report(Rule::Rss10ChannelAboutMissing);
    if (isBlank(doc.title)) sink.report(Rule::Rss10ChannelTitleMissing);
    if (isBlank(doc.link)) sink.report(Rule::Rss10ChannelLinkMissing);
    if (isBlank(doc.description)) sink.report(Rule::Rss10ChannelDescriptionMissing);
    subjectRules(doc.dublinCore, Rule::Rss10ChannelSubjectInvalid, std::nullopt, sink);
    if (!w3cdtfHolds(doc.dublinCore.date)) sink.report(Rule::Rss10ChannelDateInvalid);
    const Typ_Syndication& sy = doc.syndication;
    if (!isBlank(sy.updatePeriod)) {
        bool allowed = false;
        for (std::u16string_view word : kUpdatePeriods) allowed = allowed || sy.updatePeriod == word;
        if (!allowed) sink.report(Rule::Rss10ChannelUpdatePeriodInvalid);
    }
    if (!isBlank(sy.updateFrequency)) {
        // A number too large for a 32-bit integer is no positive integer either.
        const std::optional<int32_t> frequency = text_rules::roundedInt32(sy.updateFrequency);
        if (!frequency || *frequency <= 0) sink.report(Rule::Rss10ChannelUpdateFrequencyInvalid);
    }
}

void itemRules(const Typ_RSS10Item& item, int32_t itemNo, RuleSink& sink) {
    if (isBlank(item.title)) sink.report(Rule::Rss10ItemTitleMissing, itemNo);
    if (isBlank(item.link)) sink.report(Rule::Rss10ItemLinkMissing, itemNo);
    subjectRules(item.dublinCore, Rule::Rss10ItemSubjectInvalid, itemNo, sink);
    if (!w3cdtfHolds(item.dublinCore.date)) sink.report(Rule::Rss10ItemDateInvalid, itemNo);
}

// All-or-nothing: when some fields are set and some blank, the group is one fault, named by the last
// blank field in the given order (the code the check has always given), not one fault per blank field.
template <size_t N>
void partlySetRule(const std::array<const RecordText*, N>& fields, const std::array<Rule, N>& codes, RuleSink& sink) {
    size_t blankCount = 0;
    Rule lastBlankCode{};
    for (size_t i = 0; i < N; ++i) {
        if (isBlank(*fields[i])) {
            ++blankCount;
            lastBlankCode = codes[i];
        }
    }
    if (blankCount != 0 && blankCount != N) sink.report(lastBlankCode);
}

void imageRules(const Typ_RSS10Image& image, RuleSink& sink) {
    subjectRules(image.dublinCore, Rule::Rss10ImageSubjectInvalid, std::nullopt, sink);
    if (!w3cdtfHolds(image.dublinCore.date)) sink.report(Rule::Rss10ImageDateInvalid);
    partlySetRule<3>({&image.title, &image.url, &image.link},
                     {Rule::Rss10ImageTitleMissing, Rule::Rss10ImageUrlMissing, Rule::Rss10ImageLinkMissing}, sink);
}

void textInputRules(const Typ_RSS10TextInput& input, RuleSink& sink) {
    subjectRules(input.dublinCore, Rule::Rss10TextInputSubjectInvalid, std::nullopt, sink);
    if (!w3cdtfHolds(input.dublinCore.date)) sink.report(Rule::Rss10TextInputDateInvalid);
    partlySetRule<4>({&input.title, &input.description, &input.name, &input.link},
                     {Rule::Rss10TextInputTitleMissing, Rule::Rss10TextInputDescriptionMissing,
                      Rule::Rss10TextInputNameMissing, Rule::Rss10TextInputLinkMissing},
                     sink);
}

// False when a count disagrees with its array: then no rule is walked at all, since none can be read
// safely, and the check fails without a code. Each item is walked completely before the next.
bool walkRules(const Typ_RSS10Info& doc, RuleSink& sink) {
    if (!countsFitArrays(doc)) return false;
    channelRules(doc, sink);
    if (doc.itemCount <= 0) sink.report(Rule::Rss10NoItem);
    int32_t itemNo = 0;
    entriesInUse(doc.items, doc.itemCount)->forEach([&](const Typ_RSS10Item& item) {
        if (sink.satisfied()) return false;
        itemRules(item, itemNo++, sink);
        return true;
    });
    if (sink.satisfied()) return true;
    imageRules(doc.image, sink);
    textInputRules(doc.textinput, sink);
    return true;
}

}  // namespace

bool Rss10Validator::Fnc_CheckDublinCoreSubjects(const Typ_DublinCore& TypPara_DublinCore, int32_t& LngPara_SubjectNo) {
    bool passed = true;
    forEachBrokenSubject(TypPara_DublinCore, [&](int32_t subjectNo) {
        LngPara_SubjectNo = subjectNo;
        passed = false;
        return false;
    });
    return passed;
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
    std::optional<Typ_RuleFailure> first;
    if (checkFirstFailure([&](RuleSink& sink) { return walkRules(document, sink); }, first)) return true;
    if (first) {
        LngPara_ErrorCode = first->code;
        if (first->itemNo) LngPara_ItemNo = *first->itemNo;
        if (first->subjectNo) LngPara_SubjectNo = *first->subjectNo;
    }
    return false;
}

bool Rss10Validator::collect(const Typ_RSS10Info& document, std::vector<Typ_RuleFailure>& TypPara_Failures) {
    return collectFailures([&](RuleSink& sink) { return walkRules(document, sink); }, TypPara_Failures);
}

}  // namespace rssex
