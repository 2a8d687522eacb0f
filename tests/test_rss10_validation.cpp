// The RSS 1.0 rules: which rule fails first, the code and numbers it reports, which outputs keep the
// caller's values, and the W3CDTF date and subject checks.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "case_names.hpp"
#include "core/messages.hpp"
#include "rss10/rss10_validator.hpp"
#include "rule_failures.hpp"

namespace rssex {
namespace {

// ---- W3CDTF dates ------------------------------------------------------------------------------

struct DateCase {
    // The text must end with a null character and must not be null, because the printer below
    // builds a string view straight from the pointer. String literals satisfy both and outlive
    // every test.
    const char16_t* text;
    bool passes;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as DateCase. Without it, a failing case would not print its date as readable text.
void PrintTo(const DateCase& c, std::ostream* os) {
    // Each UTF-16 unit is cut down to one char, which is lossless only for ASCII. A case with
    // other characters would still run but print wrongly.
    for (char16_t ch : std::u16string_view(c.text)) *os << static_cast<char>(ch);
}

class W3cdtfDate : public ::testing::TestWithParam<DateCase> {};

// GoogleTest accepts only letters, digits and underscores in a case name and needs each name to be
// unique within one instantiation, so the raw date, with its colons and slashes, cannot serve as
// the name.
std::string dateName(const ::testing::TestParamInfo<DateCase>& info) { return case_names::fromText(info.param.text); }

// One body serves every date table below. A new date needs only a new DateCase in one of them.
TEST_P(W3cdtfDate, PassesOrFailsAsTheFieldRulesSay) {
    EXPECT_EQ(Rss10Validator::Fnc_CheckW3CDTFDate(GetParam().text), GetParam().passes);
}

// Some texts break two rules at once: 2004-02-30T00:00 has an impossible day and also a time
// without a zone. The date-only 2004-02-30 beside it pins the day rule alone. In the same way,
// 2004-05-06T07:08 fails and the same text with Z passes, which isolates the zone rule.
INSTANTIATE_TEST_SUITE_P(
    Examples, W3cdtfDate,
    ::testing::Values(DateCase{u"2004", true}, DateCase{u"2004-05-06", true}, DateCase{u"2004/05/06", true},
                      DateCase{u"2004-05-06T07:08", false}, DateCase{u"2004-05-06T07:08Z", true},
                      DateCase{u"2004-05-06T07:08:09+09:00", true}, DateCase{u"2004-05-06T07:08:09.5Z", true},
                      DateCase{u"2004-05-06T07:08:61Z", false}, DateCase{u"2004-13", false},
                      DateCase{u"04-05-06", false}, DateCase{u"2004-13-01", false},
                      DateCase{u"2004-02-30T00:00", false}, DateCase{u"2004-02-30", false},
                      DateCase{u"2004-05-06T07:08:09+09:75", false}, DateCase{u"2004-05-06T07", false},
                      DateCase{u"2004-05-06T07:08:09+0900", false}),
    dateName);

// For leap years, 2000 is divisible by 400 and has a 29 February, while 1900 is divisible by 100
// only and has none. For seconds, 60.999 is below 61 and passes, while 99.99 is not. A bare T
// after the day passes because no hour follows it, but once an hour is given the minute must
// follow.
INSTANTIATE_TEST_SUITE_P(
    Edges, W3cdtfDate,
    ::testing::Values(
        // Calendar: leap years count, and the day is checked against its own month and year.
        DateCase{u"2004-02-29", true}, DateCase{u"2005-02-29", false}, DateCase{u"2000-02-29", true},
        DateCase{u"1900-02-29", false}, DateCase{u"2004-04-31", false},
        // Field widths and ranges.
        DateCase{u"20045", false}, DateCase{u"2004-005", false}, DateCase{u"2004-00", false},
        DateCase{u"2004-05-06T24:00", false}, DateCase{u"2004-05-06T23:60", false},
        // A field ended before any digit fails; a field that receives nothing at the end is not given.
        DateCase{u"2004--06", false}, DateCase{u"2004-05-06T", true}, DateCase{u"2004-05-06T07:", false},
        DateCase{u"2004-", true},
        // The second is one decimal number below 61.
        DateCase{u"2004-05-06T07:08:60.999Z", true}, DateCase{u"2004-05-06T07:08:99.99Z", false},
        DateCase{u"2004-05-06T07:08:100", false}, DateCase{u"2004-05-06T07:08:9.9.9", false},
        DateCase{u"2004-05-06T07:08:.", false}, DateCase{u"2004-05-06T07:08:+09:00", false},
        // Zones: "Z" or a signed hour and minute, the last thing in the date.
        DateCase{u"2004-05-06T07:08:09z", true}, DateCase{u"2004-05-06T07:08:09-23:59", true},
        DateCase{u"2004-05-06T07:08:09+24:00", false}, DateCase{u"2004-05-06T07:08:09+09", false},
        DateCase{u"2004-05-06T07:08:09+09:", false}, DateCase{u"2004-05-06T07:08:09JST", false},
        DateCase{u"2004-05-06T07:08:09 +09:00", true}, DateCase{u"2004-05-06T07:08:09+09:00x", false},
        DateCase{u"2004-05-06T07:08:09Z 1", false}),
    dateName);

// Every W3CDTF form, white space around it, and values no date can have.
INSTANTIATE_TEST_SUITE_P(
    W3cdtfForms, W3cdtfDate,
    ::testing::Values(DateCase{u"2004-05", true}, DateCase{u"2004-05-06T07:08-05:00", true},
                      DateCase{u"2004-05-06T07:08:09.123456789+09:00", true}, DateCase{u"2004-05-06T23:59:60Z", true},
                      DateCase{u"\n  2004-05-06T07:08:09Z\r\n  ", true}, DateCase{u"\t2004-05\t", true},
                      DateCase{u" 2004", true}, DateCase{u"", true},
                      // A time without its zone.
                      DateCase{u"2004-05-06T07:08:09", false}, DateCase{u"2004-05-06T07:08:09.5", false},
                      DateCase{u"2004-05-06T07:08:09 ", false},
                      // Impossible values, and white space only.
                      DateCase{u"2004-13-01T07:08Z", false}, DateCase{u"2004-05-06T24:00Z", false},
                      DateCase{u"2004-05-06T07:60Z", false}, DateCase{u"2004-05-06T07:08:61Z", false},
                      DateCase{u"2004-05-06T07:08+09:60", false}, DateCase{u"\r\n", false}),
    dateName);

// ---- Subjects ------------------------------------------------------------------------------------

Typ_DublinCore dublinCoreWith(std::initializer_list<Typ_DublinCoreSubject> subjects) {
    Typ_DublinCore dc;
    // The subjects are given as value first and topic second, an order that every brace list in
    // these tests relies on.
    dc.subjects = subjects;
    // The count is stored apart from the array, and the rules go by the count. Setting it here
    // keeps the two in step; tests that want a mismatch overwrite it afterwards.
    dc.subjectCount = static_cast<int32_t>(dc.subjects.size());
    return dc;
}

TEST(DublinCoreSubjects, ATopicWithoutAValueFailsWithItsIndex) {
    // The value -5 can be no index, so finding it unchanged after the passing calls shows that
    // success leaves the output alone.
    int32_t subjectNo = -5;
    EXPECT_TRUE(Rss10Validator::Fnc_CheckDublinCoreSubjects(dublinCoreWith({}), subjectNo));
    // These are the three harmless combinations: neither value nor topic, both of them, and a
    // value without a topic.
    EXPECT_TRUE(Rss10Validator::Fnc_CheckDublinCoreSubjects(
        dublinCoreWith({{u"", u""}, {u"value", u"http://topic"}, {u"plain", u""}}), subjectNo));
    EXPECT_EQ(subjectNo, -5);

    // Subjects 1 and 2 both have a topic without a usable value, since a value of spaces counts as
    // missing. The scan stops at the first, so the index is 1, counted from zero.
    EXPECT_FALSE(Rss10Validator::Fnc_CheckDublinCoreSubjects(
        dublinCoreWith({{u"a", u""}, {u"  ", u"http://topic"}, {u"", u"http://other"}}), subjectNo));
    EXPECT_EQ(subjectNo, 1);

    // A topic of spaces is no topic.
    EXPECT_TRUE(Rss10Validator::Fnc_CheckDublinCoreSubjects(dublinCoreWith({{u"", u"   "}}), subjectNo));
}

TEST(DublinCoreSubjects, OnlyTheSubjectsInUseAreChecked) {
    Typ_DublinCore dc = dublinCoreWith({{u"a", u""}, {u"", u"http://topic"}});
    // The array still holds two subjects, but the faulty one at index 1 now lies outside the count
    // and must be ignored.
    dc.subjectCount = 1;
    int32_t subjectNo = -1;
    EXPECT_TRUE(Rss10Validator::Fnc_CheckDublinCoreSubjects(dc, subjectNo));
}

TEST(DublinCoreSubjects, ACountBeyondTheArrayFailsAtTheFirstMissingSubject) {
    Typ_DublinCore dc = dublinCoreWith({{u"a", u""}});
    // The array holds one subject and the count claims three. Index 0 is sound, so index 1 is the
    // first that cannot be read and is the one reported.
    dc.subjectCount = 3;
    int32_t subjectNo = -1;
    EXPECT_FALSE(Rss10Validator::Fnc_CheckDublinCoreSubjects(dc, subjectNo));
    EXPECT_EQ(subjectNo, 1);
}

// ---- The document rules --------------------------------------------------------------------------

Typ_RSS10Item validItem(const std::u16string& name) {
    // The name makes each item's title and link distinct. No description is set, since the rules
    // do not ask for one in an item.
    Typ_RSS10Item item;
    item.title = u"title " + name;
    item.link = u"http://example.com/" + name;
    // This assignment replaces the whole Dublin Core part, so it has to come before the date; the
    // other way round, the date would be lost. The one subject is also what makes a count of 2
    // overrun the array in a later case.
    item.dublinCore = dublinCoreWith({{u"subject", u"http://topic"}});
    item.dublinCore.date = u"2004-05-06";
    return item;
}

// Every rule holds, and every optional part is filled so that each rule has something to check.
Typ_RSS10Info validDocument() {
    // Both parameterized document tests start from this document and change it, so it must break
    // no rule itself: any fault here would show up in all of their cases.
    Typ_RSS10Info doc;
    doc.about = u"http://example.com/rss";
    doc.title = u"title";
    doc.link = u"http://example.com/";
    doc.description = u"description";
    // The second subject is blank and therefore harmless. It gives the channel case an index 1 to
    // overwrite, which proves that the reported number is not just a default of zero.
    doc.dublinCore = dublinCoreWith({{u"a", u"http://topic"}, {u"", u""}});
    doc.dublinCore.date = u"2004-05-06T07:08:09+09:00";
    // The three values are the update period, the frequency and the base. The first two have rules
    // of their own; the base may hold any text.
    doc.syndication = {u"daily", u"2", u"2000-01-01T12:00+00:00"};
    doc.image.title = u"image";
    doc.image.url = u"http://example.com/image.png";
    doc.image.link = u"http://example.com/";
    // The image gets a date but no subjects, so the cases that need image subjects bring their
    // own.
    doc.image.dublinCore.date = u"2004";
    doc.textinput.title = u"search";
    doc.textinput.description = u"search the site";
    doc.textinput.name = u"q";
    doc.textinput.link = u"http://example.com/search";
    doc.items = {validItem(u"0"), validItem(u"1"), validItem(u"2")};
    // The count must match the list above. A larger one makes the check fail without a code, and a
    // smaller one hides the last items from the rules.
    doc.itemCount = 3;
    return doc;
}

// The three start values are negative, so they cannot be mistaken for a rule code or an index, and
// they differ from each other, so a mix-up between the outputs would show.
constexpr int32_t kCallerCode = -7;
constexpr int32_t kCallerItem = -8;
constexpr int32_t kCallerSubject = -9;

// The defaults play the part of the caller's variables before the call. An output that still holds
// its default afterwards was not written.
struct Outcome {
    bool passed;
    int32_t code = kCallerCode;
    int32_t itemNo = kCallerItem;
    int32_t subjectNo = kCallerSubject;
};

// Runs one document through a fresh module, so no state passes from one case to the next. The
// expectations inside are non-fatal: a failure is recorded and the outcome is still returned to
// the caller.
Outcome check(const Typ_RSS10Info& doc) {
    Mdl_Rss_Ex module;
    EXPECT_TRUE(module.Fnc_SetRSS10Info(doc));
    // The empty braces matter for the passed flag, which has no default of its own and starts as
    // false here, while the numbers take their defaults.
    Outcome outcome{};
    outcome.passed = module.Fnc_CheckRSS10Info(outcome.code, outcome.itemNo, outcome.subjectNo);
    // The module must hand back a document equal to the one set, so a check that trimmed or
    // normalized a field in place would be caught.
    EXPECT_EQ(module.Fnc_GetRSS10Info(), doc) << "the check changed the document";
    // Every case of the tables below also holds the collecting check to the first-failure check.
    testing_support::expectCollectedFirstIsChecked(module, kFormatRss10);
    return outcome;
}

TEST(Rss10Check, AValidDocumentPassesAndKeepsTheCallersOutputs) {
    const Outcome outcome = check(validDocument());
    EXPECT_TRUE(outcome.passed);
    EXPECT_EQ(outcome.code, kCallerCode);
    EXPECT_EQ(outcome.itemNo, kCallerItem);
    EXPECT_EQ(outcome.subjectNo, kCallerSubject);
}

// One way to break a valid document, with the code and numbers that must result. Item and subject
// numbers default to absent, so a row names only those its rule reports.
struct RuleCase {
    const char* name;
    // The change edits the document in place. The generic lambdas in the tables are turned into
    // this one signature, which lets rows with different lambdas share a table.
    std::function<void(Typ_RSS10Info&)> change;
    // nullopt where the caller's value must survive; a code of nullopt: fails without a code.
    std::optional<int32_t> code;
    std::optional<int32_t> itemNo = std::nullopt;
    std::optional<int32_t> subjectNo = std::nullopt;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class Rss10Rule : public ::testing::TestWithParam<RuleCase> {};

// Every row starts from a fresh valid document, so its change is the only source of the failure.
TEST_P(Rss10Rule, FailsWithItsCodeAndOnlyItsNumbers) {
    Typ_RSS10Info doc = validDocument();
    GetParam().change(doc);
    const Outcome outcome = check(doc);
    EXPECT_FALSE(outcome.passed);
    // An absent expectation turns into the start value, so one comparison covers both cases: the
    // output was set to this number, or it was left untouched.
    EXPECT_EQ(outcome.code, GetParam().code.value_or(kCallerCode));
    EXPECT_EQ(outcome.itemNo, GetParam().itemNo.value_or(kCallerItem));
    EXPECT_EQ(outcome.subjectNo, GetParam().subjectNo.value_or(kCallerSubject));
    // The window and the command-line tool show the rule's message: a code without one shows nothing.
    if (GetParam().code) {
        // Only the presence of a text is tested here, not its wording.
        EXPECT_NE(messages::ruleMessage(kFormatRss10, outcome.code, 0, 0), u"");
    }
}

// The smallest faulty subject: the value is empty and the topic is set. The cases reuse it
// wherever a subject rule has to fail.
const Typ_DublinCoreSubject kTopicWithoutValue{u"", u"http://topic"};

// The frequency is rounded half to even before it is judged: 0.5 becomes 0 and fails like a plain
// zero, and 2147483647.5 becomes 2147483648, one more than a signed 32-bit number can hold. Blanks
// are not treated alike: a date of one space fails with 17, though an empty date passes. An item
// count of zero or less gives 21, even if the array holds an entry.
INSTANTIATE_TEST_SUITE_P(
    Channel, Rss10Rule,
    ::testing::Values(
        RuleCase{"about_of_spaces", [](auto& d) { d.about = u"  "; }, 11},
        RuleCase{"title", [](auto& d) { d.title = u""; }, 12}, RuleCase{"link", [](auto& d) { d.link = u" "; }, 13},
        RuleCase{"description", [](auto& d) { d.description = u""; }, 14},
        RuleCase{"first_failing_rule_wins", [](auto& d) { d.description = d.title = d.about = u""; }, 11},
        RuleCase{"channel_subject", [](auto& d) { d.dublinCore.subjects[1] = kTopicWithoutValue; }, 16, std::nullopt,
                 1},
        RuleCase{"date_of_one_space", [](auto& d) { d.dublinCore.date = u" "; }, 17},
        RuleCase{"date_not_w3cdtf", [](auto& d) { d.dublinCore.date = u"06/05/2004"; }, 17},
        RuleCase{"period_in_other_case", [](auto& d) { d.syndication.updatePeriod = u"Daily"; }, 18},
        RuleCase{"period_with_a_leading_space", [](auto& d) { d.syndication.updatePeriod = u" daily"; }, 18},
        RuleCase{"frequency_zero", [](auto& d) { d.syndication.updateFrequency = u"0"; }, 19},
        RuleCase{"frequency_negative", [](auto& d) { d.syndication.updateFrequency = u"-2"; }, 19},
        RuleCase{"frequency_rounding_half_to_even_zero", [](auto& d) { d.syndication.updateFrequency = u"0.5"; }, 19},
        RuleCase{"frequency_no_number", [](auto& d) { d.syndication.updateFrequency = u"often"; }, 19},
        RuleCase{"frequency_too_large_for_32_bits", [](auto& d) { d.syndication.updateFrequency = u"3000000000"; }, 19},
        RuleCase{"frequency_rounding_past_32_bits", [](auto& d) { d.syndication.updateFrequency = u"2147483647.5"; },
                 19},
        RuleCase{"no_item", [](auto& d) { d.items.clear(), d.itemCount = 0; }, 21},
        RuleCase{"only_the_blank_entry_of_no_items", [](auto& d) { d.items.assignBlank(1), d.itemCount = 0; }, 21},
        RuleCase{"negative_item_count", [](auto& d) { d.itemCount = -1; }, 21}),
    [](const auto& info) { return std::string(info.param.name); });

// The item number is the zero-based position in the list. When items 0 and 2 are both faulty, item
// 0 is reported with 22, although the fault in item 2 was made first.
INSTANTIATE_TEST_SUITE_P(
    Items, Rss10Rule,
    ::testing::Values(
        RuleCase{"title", [](auto& d) { d.items[1].title = u" "; }, 22, 1},
        RuleCase{"link", [](auto& d) { d.items[2].link = u""; }, 23, 2},
        RuleCase{"subject",
                 [](auto& d) {
                     // Adding the subject is not enough: the count has to rise to 2 as well, or
                     // the new subject at index 1 would be out of use and the document would pass.
                     d.items[1].dublinCore.subjects.push_back(kTopicWithoutValue),
                         d.items[1].dublinCore.subjectCount = 2;
                 },
                 25, 1, 1},
        RuleCase{"date", [](auto& d) { d.items[0].dublinCore.date = u"2004-02-30"; }, 26, 0},
        // Each item is checked completely before the next.
        RuleCase{"earlier_item_first", [](auto& d) { d.items[2].link = u"", d.items[0].title = u""; }, 22, 0},
        RuleCase{"item_rules_in_order", [](auto& d) { d.items[1].link = u"", d.items[1].dublinCore.date = u"x"; }, 23,
                 1},
        // Item rules come before the image and text input rules.
        RuleCase{"items_before_image", [](auto& d) { d.image.link = u"", d.items[2].title = u""; }, 22, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// An image or text input with one field set needs all of its fields, and the code names the last
// one missing. For the image, 31 is the title, 32 the URL and 33 the link: with only a link, title
// and URL are missing and 32 is reported; with only a title, it is 33. For the text input, 41 to
// 44 stand for title, description, name and link, so a lone title gives 44 and a lone link 43.
INSTANTIATE_TEST_SUITE_P(
    ImageAndTextInput, Rss10Rule,
    ::testing::Values(
        RuleCase{"image_subject",
                 [](auto& d) {
                     // Replacing the whole part also drops the image's date, which does no harm
                     // because an empty date passes. The faulty subject comes second, so the
                     // expected subject number is 1.
                     d.image.dublinCore = dublinCoreWith({{u"a", u""}, kTopicWithoutValue});
                 },
                 34, std::nullopt, 1},
        RuleCase{"image_date", [](auto& d) { d.image.dublinCore.date = u"2004-13"; }, 35},
        RuleCase{"image_without_link", [](auto& d) { d.image.link = u""; }, 33},
        RuleCase{"image_with_only_a_link", [](auto& d) { d.image.title = d.image.url = u""; }, 32},
        RuleCase{"image_with_only_a_title", [](auto& d) { d.image.url = d.image.link = u" "; }, 33},
        RuleCase{"image_without_title", [](auto& d) { d.image.title = u""; }, 31},
        // Subjects and dates of an image or text input are checked even when nothing else is set.
        RuleCase{"empty_image_subject",
                 [](auto& d) { d.image = {}, d.image.dublinCore = dublinCoreWith({kTopicWithoutValue}); }, 34,
                 std::nullopt, 0},
        RuleCase{"empty_text_input_date", [](auto& d) { d.textinput = {}, d.textinput.dublinCore.date = u" "; }, 46},
        RuleCase{"text_input_subject", [](auto& d) { d.textinput.dublinCore = dublinCoreWith({kTopicWithoutValue}); },
                 45, std::nullopt, 0},
        RuleCase{"text_input_with_only_a_title",
                 [](auto& d) { d.textinput.description = d.textinput.name = d.textinput.link = u""; }, 44},
        RuleCase{"text_input_with_description_and_name", [](auto& d) { d.textinput.title = d.textinput.link = u""; },
                 44},
        RuleCase{"text_input_with_only_a_link",
                 [](auto& d) { d.textinput.title = d.textinput.description = d.textinput.name = u""; }, 43},
        RuleCase{"text_input_without_description", [](auto& d) { d.textinput.description = u""; }, 42},
        RuleCase{"text_input_without_title", [](auto& d) { d.textinput.title = u""; }, 41},
        RuleCase{"image_before_text_input", [](auto& d) { d.textinput.title = d.image.title = u""; }, 31}),
    [](const auto& info) { return std::string(info.param.name); });

// A count the array does not hold must not be read: the check fails without a code.
INSTANTIATE_TEST_SUITE_P(
    CountsBeyondArrays, Rss10Rule,
    ::testing::Values(
        RuleCase{"item_count", [](auto& d) { d.itemCount = 4; }, std::nullopt},
        RuleCase{"channel_subject_count", [](auto& d) { d.dublinCore.subjectCount = 3; }, std::nullopt},
        RuleCase{"item_subject_count", [](auto& d) { d.items[2].dublinCore.subjectCount = 2; }, std::nullopt},
        RuleCase{"text_input_subject_count", [](auto& d) { d.textinput.dublinCore.subjectCount = 1; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of RuleCase for changes that must not break any rule. It needs no expected
// numbers.
struct PassingCase {
    const char* name;
    std::function<void(Typ_RSS10Info&)> change;
};

void PrintTo(const PassingCase& c, std::ostream* os) { *os << c.name; }

class Rss10Passing : public ::testing::TestWithParam<PassingCase> {};

TEST_P(Rss10Passing, StillPasses) {
    Typ_RSS10Info doc = validDocument();
    GetParam().change(doc);
    // The helper's own expectations run here too, so each passing case also shows that the check
    // leaves the document unchanged.
    EXPECT_TRUE(check(doc).passed);
}

// These rows mark the accepted side of the limits: 2.4 and 1.5 both round to 2, 1e1 with spaces
// around it reads as 10, and 2147483647 is the largest signed 32-bit number. An image whose three
// fields are all spaces counts as no image, so none of them is missed. The blank fourth item
// passes because the count stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rss10Passing,
    ::testing::Values(
        PassingCase{"empty_date", [](auto& d) { d.dublinCore.date = u""; }},
        PassingCase{"period_of_spaces", [](auto& d) { d.syndication.updatePeriod = u"   "; }},
        PassingCase{"every_period_word", [](auto& d) { d.syndication.updatePeriod = u"yearly"; }},
        PassingCase{"frequency_of_spaces", [](auto& d) { d.syndication.updateFrequency = u"  "; }},
        PassingCase{"frequency_rounding_down_to_2", [](auto& d) { d.syndication.updateFrequency = u"2.4"; }},
        PassingCase{"frequency_half_to_even_2", [](auto& d) { d.syndication.updateFrequency = u"1.5"; }},
        PassingCase{"frequency_with_exponent_and_spaces", [](auto& d) { d.syndication.updateFrequency = u" 1e1 "; }},
        PassingCase{"frequency_largest_32_bit", [](auto& d) { d.syndication.updateFrequency = u"2147483647"; }},
        PassingCase{"subject_with_neither_topic_nor_value",
                    [](auto& d) {
                        // A blank subject is the only one left, and it is in use because the
                        // helper sets the count to 1.
                        d.dublinCore = dublinCoreWith({{u"", u""}});
                    }},
        PassingCase{"no_image", [](auto& d) { d.image = {}; }},
        PassingCase{"image_of_spaces", [](auto& d) { d.image.title = d.image.url = d.image.link = u" "; }},
        PassingCase{"no_text_input", [](auto& d) { d.textinput = {}; }},
        PassingCase{"items_beyond_the_count_are_not_checked", [](auto& d) { d.items.push_back({}); }},
        PassingCase{"unchecked_fields",
                    [](auto& d) {
                        // An item's description and encoded content may both be empty, whereas an
                        // empty channel description fails with 14.
                        d.items[0].description = d.items[0].content.encoded = u"";
                        // The base is not read as a date here, so a plain word passes although the
                        // valid document holds a W3CDTF value.
                        d.syndication.updateBase = u"whenever";
                        d.textinput.about = u"";
                        d.dublinCore.language = u"?";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Every failure -------------------------------------------------------------------------------

std::vector<Typ_RuleFailure> collected(const Typ_RSS10Info& doc) {
    Mdl_Rss_Ex module;
    EXPECT_TRUE(module.Fnc_SetRSS10Info(doc));
    std::vector<Typ_RuleFailure> failures;
    EXPECT_FALSE(module.Fnc_CollectRSS10Failures(failures));
    return failures;
}

// Faults are spread over the channel, all three items, the image and the text input, so the result
// shows both that the collector goes on after a fault and that it keeps the order of the rules.
TEST(Rss10Collect, ListsEveryFaultInTheOrderOfTheCheck) {
    Typ_RSS10Info doc = validDocument();
    doc.title = u"";
    doc.items[0].title = u"";
    // Subjects 0 and 2 are faulty and give two entries, 25 with subject 0 and 25 with subject 2,
    // where the first-failure check would report only one. The item's date is dropped by the
    // assignment, and an empty date adds no fault.
    doc.items[1].dublinCore = dublinCoreWith({kTopicWithoutValue, {u"a", u""}, kTopicWithoutValue});
    // Item 2 breaks three rules with this line and the next, and each gets its own entry: 22 for
    // the title, 23 for the link and 26 for the date.
    doc.items[2].title = doc.items[2].link = u"";
    doc.items[2].dublinCore.date = u"2004-02-30";
    doc.image.title = doc.image.url = u"";  // one fault of the group, named as the check names it
    doc.textinput.dublinCore.date = u" ";
    // Each entry is code, item, subject, and empty braces mean that the number does not apply.
    // This differs from the first-failure check, which leaves the caller's value in place instead.
    const std::vector<Typ_RuleFailure> expected = {
        {12, {}, {}}, {22, 0, {}}, {25, 1, 0},   {25, 1, 2},   {22, 2, {}},
        {23, 2, {}},  {26, 2, {}}, {32, {}, {}}, {46, {}, {}},
    };
    // Comparing whole vectors tests the order and the number of entries as well as their contents,
    // so an extra or repeated fault fails too.
    EXPECT_EQ(collected(doc), expected);
}

TEST(Rss10Collect, NoItemIsOneFaultAndTheRestIsStillChecked) {
    Typ_RSS10Info doc = validDocument();
    doc.items.clear();
    // The count has to be cleared together with the list. Left at 3, it would claim items the
    // array does not hold, which is a different failure from having no items.
    doc.itemCount = 0;
    // The image rules come after the item rules, so the 35 in the result proves that the collector
    // does not stop at the missing items.
    doc.image.dublinCore.date = u"2004-13";
    const std::vector<Typ_RuleFailure> expected = {{21, {}, {}}, {35, {}, {}}};
    EXPECT_EQ(collected(doc), expected);
}

}  // namespace
}  // namespace rssex
