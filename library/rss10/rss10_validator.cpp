// The rules an RSS 1.0 document must hold before it is written. The first rule that fails decides
// the code; item and subject numbers are reported only by the rules about items and subjects, and
// every output a failure does not concern keeps the caller's value.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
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

// A field of at most `maxDigits` digits (at least one) whose value lies in [low, high].
std::optional<int> fieldValue(std::u16string_view digits, size_t maxDigits, int low, int high) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char16_t c : digits) value = value * 10 + (c - u'0');
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The second: digits and "." read as one decimal number from 0 to 99.99.
bool secondHolds(std::u16string_view text) {
    const std::string ascii(text.begin(), text.end());  // digits and "." only
    if (std::count(ascii.begin(), ascii.end(), '.') > 1 || ascii.find_first_of("0123456789") == std::string::npos)
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return false;
    return value >= 0 && value <= 99.99;
}

// The fields of the date, each checked when it ends: year to minute are ended by any non-digit,
// the second (digits and ".") by anything else.
class W3cdtfFields {
public:
    enum Field { Year, Month, Day, Hour, Minute, Second };

    bool end(Field field, std::u16string_view digits) {
        switch (field) {
            case Year:
                if (digits.size() != 4) return false;
                year_ = fieldValue(digits, 4, 0, 9999);
                return year_.has_value();
            case Month: month_ = fieldValue(digits, 2, 1, 12); return month_.has_value();
            case Day: {
                const std::optional<int> day = fieldValue(digits, 2, 1, 31);
                if (!day || !year_ || !month_) return false;
                using namespace std::chrono;
                return year_month_day{year{*year_}, month{static_cast<unsigned>(*month_)},
                                      std::chrono::day{static_cast<unsigned>(*day)}}
                    .ok();
            }
            case Hour: hourGiven_ = fieldValue(digits, 2, 0, 23).has_value(); return hourGiven_;
            case Minute: minuteGiven_ = fieldValue(digits, 2, 0, 59).has_value(); return minuteGiven_;
            case Second: return secondHolds(digits);
        }
        return false;
    }

    bool hourWithoutMinute() const { return hourGiven_ && !minuteGiven_; }

private:
    std::optional<int> year_;
    std::optional<int> month_;
    bool hourGiven_ = false;
    bool minuteGiven_ = false;
};

// The zone after the second: empty, "Z", "z", or a sign with hour and minute. Zone text that starts
// with anything else is not examined.
bool zoneHolds(std::u16string_view zone) {
    if (zone.empty() || zone == u"Z" || zone == u"z") return true;
    if (zone.front() != u'+' && zone.front() != u'-') return true;
    std::u16string hour;
    std::u16string minute;
    bool inMinute = false;
    bool hourGiven = false;
    bool minuteGiven = false;
    for (char16_t c : zone.substr(1)) {
        if (!inMinute) {
            if (isAsciiDigit(c)) {
                hour.push_back(c);
                continue;
            }
            if (!fieldValue(hour, 2, 0, 23)) return false;
            hourGiven = true;
            inMinute = true;
        } else {
            // The minute is not ended by what follows it: each non-digit checks it again.
            if (isAsciiDigit(c)) {
                minute.push_back(c);
                continue;
            }
            if (!fieldValue(minute, 2, 0, 59)) return false;
            minuteGiven = true;
        }
    }
    if (inMinute && !minute.empty()) {
        if (!fieldValue(minute, 2, 0, 59)) return false;
        minuteGiven = true;
    } else if (!inMinute && !hour.empty()) {
        if (!fieldValue(hour, 2, 0, 23)) return false;
        hourGiven = true;
    }
    return !hourGiven || minuteGiven;
}

bool w3cdtfHolds(std::u16string_view text) {
    W3cdtfFields fields;
    auto field = W3cdtfFields::Year;
    std::u16string current;
    std::u16string_view zone;
    bool inZone = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool belongs = isAsciiDigit(c) || (field == W3cdtfFields::Second && c == u'.');
        if (belongs) {
            current.push_back(c);
            continue;
        }
        if (!fields.end(field, current)) return false;
        current.clear();
        if (field == W3cdtfFields::Second) {
            zone = text.substr(i);
            inZone = true;
            break;
        }
        field = static_cast<W3cdtfFields::Field>(field + 1);
    }
    // A field that received nothing before the end of the text counts as not given.
    if (!inZone && !current.empty() && !fields.end(field, current)) return false;
    if (!zoneHolds(zone)) return false;
    return !fields.hourWithoutMinute();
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

bool dateHolds(const std::u16string& date) { return date.empty() || w3cdtfHolds(date); }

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
    if (!dateHolds(doc.dublinCore.date)) return failWith(Rule::Rss10ChannelDateInvalid);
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
    if (!dateHolds(item.dublinCore.date)) return failWith(Rule::Rss10ItemDateInvalid);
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
    if (!dateHolds(image.dublinCore.date)) return failWith(Rule::Rss10ImageDateInvalid);
    if (auto failure = partlySetFailure<3>(
            {&image.title, &image.url, &image.link},
            {Rule::Rss10ImageTitleMissing, Rule::Rss10ImageUrlMissing, Rule::Rss10ImageLinkMissing}))
        return failure;
    const Typ_RSS10TextInput& input = doc.textinput;
    if (auto failure = subjectFailure(input.dublinCore, Rule::Rss10TextInputSubjectInvalid)) return failure;
    if (!dateHolds(input.dublinCore.date)) return failWith(Rule::Rss10TextInputDateInvalid);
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
