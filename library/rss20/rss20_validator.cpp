// The rules an RSS 2.0 document must hold before it is written, and the RFC 822 date check whose
// normalised form the writer stores. The first rule that fails decides the code of the check; the
// item number is reported only by the item rules. The collecting check lists every broken rule in the
// same order.
#include <array>
#include <charconv>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/counted_array.hpp"
#include "rss20/rss20_validator.hpp"
#include "rules/rule_sink.hpp"

namespace rssex {

namespace {

using text_rules::isBlank;

// ---- Dates -------------------------------------------------------------------------------------

using date_rules::calendarDate;
using date_rules::DateReader;

constexpr std::array<std::u16string_view, 7> kDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr std::array<std::u16string_view, 12> kMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr std::array<std::u16string_view, 10> kZoneNames = {u"UT",  u"GMT", u"EST", u"EDT", u"CST",
                                                            u"CDT", u"MST", u"MDT", u"PST", u"PDT"};

char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Index of `text` among `names`, compared in ASCII upper case.
template <size_t N>
std::optional<size_t> nameIndex(std::u16string_view text, const std::array<std::u16string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        const std::u16string_view name = names[i];
        if (text.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k) same = asciiUpper(text[k]) == asciiUpper(name[k]);
        if (same) return i;
    }
    return std::nullopt;
}

// Decimal digits as a 32-bit value; nullopt when they do not fit.
std::optional<int32_t> digitsValue(std::u16string_view digits) {
    if (digits.empty()) return std::nullopt;
    const std::string ascii(digits.begin(), digits.end());
    int32_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

std::u16string twoDigits(int value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

std::u16string fourDigits(int value) { return twoDigits(value / 100) + twoDigits(value % 100); }

struct DateTime {
    std::chrono::year_month_day date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

std::u16string rfc822Form(const DateTime& when, std::u16string_view zone) {
    using namespace std::chrono;
    const unsigned weekdayIndex = weekday{sys_days{when.date}}.c_encoding();  // 0 is Sunday
    std::u16string text(kDayNames[weekdayIndex]);
    text += u", ";
    text += twoDigits(static_cast<int>(static_cast<unsigned>(when.date.day())));
    text += u' ';
    text += kMonthNames[static_cast<unsigned>(when.date.month()) - 1];
    text += u' ';
    text += fourDigits(static_cast<int>(when.date.year()));
    text += u' ';
    text += twoDigits(when.hour) + u':' + twoDigits(when.minute) + u':' + twoDigits(when.second);
    text += u' ';
    text += zone;
    return text;
}

// hh:mm[:ss], each part of one or two digits; the second may be a leap second.
std::optional<DateTime> readTime(DateReader& in, DateTime when) {
    const std::optional<int> hour = in.number(1, 2);
    if (!hour || *hour > 23 || !in.take(u':')) return std::nullopt;
    const std::optional<int> minute = in.number(1, 2);
    if (!minute || *minute > 59) return std::nullopt;
    std::optional<int> second = 0;
    if (in.take(u':')) second = in.number(1, 2);
    if (!second || *second > 60) return std::nullopt;
    when.hour = *hour;
    when.minute = *minute;
    when.second = *second;
    return when;
}

// A numeric date as the regional date recognition reads it: year/month/day (or with "-"), four-digit
// year, with an optional hour:minute[:second] after white space. Nothing with a zone.
std::optional<DateTime> readLocaleDate(std::u16string_view text) {
    DateReader in(text);
    const std::optional<int> year = in.number(4, 4);
    const char16_t separator = in.next();
    if (!year || (separator != u'/' && separator != u'-')) return std::nullopt;
    in.take(separator);
    const std::optional<int> month = in.number(1, 2);
    if (!month || !in.take(separator)) return std::nullopt;
    const std::optional<int> day = in.number(1, 2);
    if (!day) return std::nullopt;
    const auto date = calendarDate(*year, *month, *day);
    if (!date) return std::nullopt;
    if (in.atEnd()) return DateTime{*date};
    if (!in.skipWhiteSpace()) return std::nullopt;
    const std::optional<DateTime> when = readTime(in, DateTime{*date});
    if (!when || !in.atEnd()) return std::nullopt;
    return when;
}

// A year of two digits falls in 1930 to 2029; longer years stand as written, from 100 to 9999.
std::optional<int> fullYear(std::u16string_view digits) {
    const std::optional<int32_t> value = digitsValue(digits);
    if (!value) return std::nullopt;
    if (digits.size() <= 2) return *value < 30 ? 2000 + *value : 1900 + *value;
    if (*value < 100 || *value > 9999) return std::nullopt;
    return *value;
}

// UT, GMT, the six North American zones, a military letter (any but J), or +hhmm / -hhmm.
bool isRfc822Zone(std::u16string_view zone) {
    if (nameIndex(zone, kZoneNames)) return true;
    if (zone.size() == 1) {
        const char16_t letter = asciiUpper(zone.front());
        return letter >= u'A' && letter <= u'Z' && letter != u'J';
    }
    DateReader in(zone);
    if (!in.take(u'+') && !in.take(u'-')) return false;
    const std::optional<int> offset = in.number(4, 4);
    return offset && *offset / 100 <= 23 && *offset % 100 <= 59;
}

struct Rfc822Date {
    DateTime when;
    std::u16string_view zone;  // empty when the date has none
};

// A date in full as RFC 822 (with RFC 1123's four-digit years) writes it: [day-name ","] day month
// year [hh:mm[:ss] [zone]], names in any case, parts apart by any run of white space. Beyond the
// standard, the time may come without its zone, its parts with one digit, and the zone may follow it
// without a space; the day name may be wrong (the normal form names the right one).
std::optional<Rfc822Date> readRfc822(std::u16string_view text) {
    DateReader in(text);
    if (const std::u16string_view dayName = in.letters(); !dayName.empty()) {
        const bool spaced = in.skipWhiteSpace();
        if (!nameIndex(dayName, kDayNames) || !(in.take(u',') || spaced)) return std::nullopt;
        in.skipWhiteSpace();
    }
    const std::optional<int> day = in.number(1, 2);
    if (!day || !in.skipWhiteSpace()) return std::nullopt;
    const std::optional<size_t> month = nameIndex(in.letters(), kMonthNames);
    if (!month || !in.skipWhiteSpace()) return std::nullopt;
    const std::optional<std::u16string_view> yearDigits = in.digits(2, 4);
    if (!yearDigits || yearDigits->size() == 3) return std::nullopt;
    const std::optional<int> year = fullYear(*yearDigits);
    const auto date = year ? calendarDate(*year, static_cast<int>(*month) + 1, *day) : std::nullopt;
    if (!date) return std::nullopt;
    if (in.atEnd()) return Rfc822Date{DateTime{*date}, {}};
    if (!in.skipWhiteSpace()) return std::nullopt;
    const std::optional<DateTime> when = readTime(in, DateTime{*date});
    if (!when) return std::nullopt;
    in.skipWhiteSpace();
    const std::u16string_view zone = in.rest();
    if (!zone.empty() && !isRfc822Zone(zone)) return std::nullopt;
    return Rfc822Date{*when, zone};
}

// ---- Dates the check has always let through --------------------------------------------------------
// The first reading of RFC 822 dates: it requires a day name and skips whatever precedes a number,
// so it lets through texts such as "Mon, 02 Jan 2005 8:56 am PST" that readRfc822 does not read in
// full. They stay accepted (a feed that could be written still can) but are written as they are.

struct LooseReading {
    bool dayNameFound = false;
    std::optional<size_t> month;
    std::u16string day, year, hour, minute, second;
};

LooseReading readLoosely(std::u16string_view text) {
    enum class State { DayName, Day, MonthName, Year, Hour, Minute, Second, Zone };
    LooseReading reading;
    State state = State::DayName;
    std::u16string collected;
    auto numberOf = [&](State s) -> std::u16string& {
        switch (s) {
            case State::Day: return reading.day;
            case State::Year: return reading.year;
            case State::Hour: return reading.hour;
            case State::Minute: return reading.minute;
            default: return reading.second;
        }
    };
    for (const char16_t c : text) {
        switch (state) {
            case State::DayName:
                collected.push_back(c);
                if (collected.size() < 3) break;
                if (!nameIndex(collected, kDayNames)) return reading;
                reading.dayNameFound = true;
                collected.clear();
                state = State::Day;
                break;
            case State::MonthName:
                collected.push_back(c);
                if (collected.size() < 3) break;
                reading.month = nameIndex(collected, kMonthNames);
                if (!reading.month) return reading;
                collected.clear();
                state = State::Year;
                break;
            case State::Zone: return reading;  // the zone is never looked at
            default: {
                // A number: anything before its first digit is skipped; the first non-digit after the
                // digits ends it.
                std::u16string& digits = numberOf(state);
                if (isAsciiDigit(c)) {
                    digits.push_back(c);
                    break;
                }
                if (digits.empty()) break;
                switch (state) {
                    case State::Day: state = State::MonthName; break;
                    case State::Year: state = State::Hour; break;
                    case State::Hour: state = State::Minute; break;
                    case State::Minute: state = c == u':' ? State::Second : State::Zone; break;
                    default: state = State::Zone; break;
                }
            }
        }
    }
    return reading;
}

// A time part: "00" when no digits were read, else its value within [0, high].
std::optional<int> timePart(std::u16string_view digits, int high) {
    if (digits.empty()) return 0;
    const std::optional<int32_t> value = digitsValue(digits);
    if (!value || *value > high) return std::nullopt;
    return *value;
}

bool passesLooseReading(std::u16string_view text) {
    const LooseReading reading = readLoosely(text);
    if (!reading.dayNameFound || reading.day.empty() || !reading.month || reading.year.empty()) return false;
    const std::optional<int32_t> day = digitsValue(reading.day);
    const std::optional<int> year = fullYear(reading.year);
    return timePart(reading.second, 99) && timePart(reading.minute, 59) && timePart(reading.hour, 23) && year && day &&
           *day <= 31 && calendarDate(*year, static_cast<int>(*reading.month) + 1, *day);
}

// ---- The date check ------------------------------------------------------------------------------

std::u16string_view zoneOr(std::u16string_view zone, std::u16string_view fallback) {
    if (!zone.empty()) return zone;
    return fallback.empty() ? std::u16string_view(u"+0900") : fallback;
}

// What the writer stores for an accepted date: the normal form of a date read in full, else the text
// exactly as given, so that no part it could not read is changed or lost. nullopt: the date fails.
std::optional<std::u16string> normalisedDate(std::u16string_view date, std::u16string_view defaultZone) {
    const std::u16string_view trimmed = date_rules::trimWhiteSpace(date);
    if (const auto local = readLocaleDate(trimmed)) return rfc822Form(*local, zoneOr({}, defaultZone));
    if (const auto rfc822 = readRfc822(trimmed)) return rfc822Form(rfc822->when, zoneOr(rfc822->zone, defaultZone));
    if (passesLooseReading(trimmed)) return std::u16string(date);
    return std::nullopt;
}

bool dateHolds(const std::u16string& date) {
    if (isBlank(date)) return true;
    std::u16string ignored;
    return Rss20Validator::Fnc_CheckRFC822Date(date, ignored, u"");
}

// ---- The document rules ------------------------------------------------------------------------
// One walk over the rules, in the order the check has always tested them, reports every broken rule
// to the sink.

// Every counted array, checked before any rule so that neither the rules nor the writer that runs
// them first ever read past an array.
bool countsFitArrays(const Typ_RSS20Info& doc) {
    if (!countFitsArray(doc.category.names, doc.category.nameCount)) return false;
    const auto items = entriesInUse(doc.items, doc.itemCount);
    return items && items->forEach([](const Typ_RSS20Item& item) {
        return countFitsArray(item.category.names, item.category.nameCount);
    });
}

int blankCount(std::initializer_list<const RecordText*> fields) {
    int count = 0;
    for (const RecordText* field : fields) count += isBlank(*field) ? 1 : 0;
    return count;
}

// Blank, or a whole number from 1 to `high` (a text that is no number fails as well).
bool sizeHolds(const std::u16string& text, int32_t high) {
    if (isBlank(text)) return true;
    const std::optional<int32_t> value = text_rules::roundedInt32(text);
    return value && *value >= 1 && *value <= high;
}

void channelRules(const Typ_RSS20Info& doc, RuleSink& sink) {
    // The channel's three required texts are tested untrimmed: a text of spaces is set.
    if (doc.title.empty()) sink.report(Rule::Rss20ChannelTitleMissing);
    if (doc.link.empty()) sink.report(Rule::Rss20ChannelLinkMissing);
    if (doc.description.empty()) sink.report(Rule::Rss20ChannelDescriptionMissing);
    if (!dateHolds(doc.pubDate)) sink.report(Rule::Rss20ChannelPubDateInvalid);
    if (!dateHolds(doc.lastBuildDate)) sink.report(Rule::Rss20ChannelLastBuildDateInvalid);
    if (!Rss20Validator::Fnc_CheckRSS20Cloud(doc.cloud)) sink.report(Rule::Rss20CloudIncomplete);
    const Typ_Text6& image = doc.image;  // 1 url, 2 title, 3 link, 4 width, 5 height
    const int imageBlanks = blankCount({&image.text1, &image.text2, &image.text3});
    if (imageBlanks == 1 || imageBlanks == 2) sink.report(Rule::Rss20ImageIncomplete);
    // Width and height belong to a complete image: an incomplete one is reported once, as incomplete.
    if (imageBlanks == 0) {
        if (!sizeHolds(image.text4, 144)) sink.report(Rule::Rss20ImageWidthInvalid);
        if (!sizeHolds(image.text5, 400)) sink.report(Rule::Rss20ImageHeightInvalid);
    }
    const Typ_RSS20TextInput& input = doc.textinput;
    const int inputBlanks = blankCount({&input.title, &input.description, &input.name, &input.link});
    if (inputBlanks != 0 && inputBlanks != 4) sink.report(Rule::Rss20TextInputIncomplete);
}

void itemRules(const Typ_RSS20Item& item, int32_t itemNo, RuleSink& sink) {
    if (isBlank(item.title) && isBlank(item.link)) sink.report(Rule::Rss20ItemTitleAndLinkMissing, itemNo);
    const int enclosureBlanks = blankCount({&item.enclosure.text1, &item.enclosure.text2, &item.enclosure.text3});
    if (enclosureBlanks != 0 && enclosureBlanks != 3) sink.report(Rule::Rss20ItemEnclosureIncomplete, itemNo);
    if (!dateHolds(item.pubDate)) sink.report(Rule::Rss20ItemPubDateInvalid, itemNo);
    if (isBlank(item.source.text1) != isBlank(item.source.text2)) sink.report(Rule::Rss20ItemSourceIncomplete, itemNo);
    if (!isBlank(item.category.domain)) {
        const auto names = entriesInUse(item.category.names, item.category.nameCount).value();
        bool named = false;
        for (const RecordText& name : names) named = named || !isBlank(name);
        if (!named) sink.report(Rule::Rss20ItemCategoryNameMissing, itemNo);
    }
}

// False when a count disagrees with its array: then no rule is walked at all, since none can be read
// safely, and the check fails without a code. Each item is walked completely before the next.
bool walkRules(const Typ_RSS20Info& doc, RuleSink& sink) {
    if (!countsFitArrays(doc)) return false;
    channelRules(doc, sink);
    int32_t itemNo = 0;
    entriesInUse(doc.items, doc.itemCount)->forEach([&](const Typ_RSS20Item& item) {
        if (sink.satisfied()) return false;
        itemRules(item, itemNo++, sink);
        return true;
    });
    return true;
}

}  // namespace

bool Rss20Validator::Fnc_CheckRFC822Date(const std::u16string& StrPara_Date, std::u16string& StrPara_NormalDate,
                                         const std::u16string& StrPara_Zone) {
    try {
        std::optional<std::u16string> normal = normalisedDate(StrPara_Date, StrPara_Zone);
        if (!normal) return false;
        StrPara_NormalDate = std::move(*normal);
        return true;
    } catch (...) {
        return false;
    }
}

bool Rss20Validator::Fnc_CheckRSS20Cloud(const Typ_RSS20Cloud& TypPara_Cloud) {
    const Typ_RSS20Cloud& cloud = TypPara_Cloud;
    const int blanks = blankCount({&cloud.domain, &cloud.port, &cloud.path, &cloud.registerProcedure, &cloud.protocol});
    return blanks == 0 || blanks == 5;
}

bool Rss20Validator::check(const Typ_RSS20Info& document, int32_t& LngPara_ErrorCode, int32_t& LngPara_ItemNo) {
    std::optional<Typ_RuleFailure> first;
    if (checkFirstFailure([&](RuleSink& sink) { return walkRules(document, sink); }, first)) return true;
    if (first) {
        LngPara_ErrorCode = first->code;
        if (first->itemNo) LngPara_ItemNo = *first->itemNo;
    }
    return false;
}

bool Rss20Validator::collect(const Typ_RSS20Info& document, std::vector<Typ_RuleFailure>& TypPara_Failures) {
    return collectFailures([&](RuleSink& sink) { return walkRules(document, sink); }, TypPara_Failures);
}

}  // namespace rssex
