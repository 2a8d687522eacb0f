// The RSS 2.0 rules: which rule fails first, the code and item number it reports, which outputs keep
// the caller's values, and the RFC 822 date check with its normalised form.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "case_names.hpp"
#include "core/messages.hpp"
#include "rss20/rss20_validator.hpp"
#include "rule_failures.hpp"

namespace rssex {
namespace {

// Narrows each UTF-16 unit to one char, which is exact for ASCII text such as the inputs of these
// tables. A unit above 0xFF would lose its upper bits, so a non-ASCII case would be shown garbled
// in the test output, though the comparison itself would not change.
void printText(std::u16string_view text, std::ostream* os) {
    for (char16_t ch : text) *os << static_cast<char>(ch);
}

// ---- RFC 822 dates --------------------------------------------------------------------------------

struct DateCase {
    // Both members only point at text, so a row must be built from string literals or other text
    // that outlives the test run.
    const char16_t* text;
    const char16_t* normal;  // nullptr: the date fails
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter. Without it a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const DateCase& c, std::ostream* os) { printText(c.text, os); }

class Rfc822Date : public ::testing::TestWithParam<DateCase> {};

// GoogleTest builds the test name from this text and requires names to be unique within one
// instantiation, so two rows of the same table must not map to the same name.
std::string dateName(const ::testing::TestParamInfo<DateCase>& info) { return case_names::fromText(info.param.text); }

TEST_P(Rfc822Date, NormalisesOrFails) {
    // A marker that no row expects as a result. It lets the failure branch tell an output left
    // alone from one that was cleared or half written.
    std::u16string normal = u"untouched";
    // The tables run with this one zone argument, and their rows for dates without a zone expect
    // +0900. Other zone arguments are covered by TheGivenZoneLabelsADateWithoutOne.
    const bool valid = Rss20Validator::Fnc_CheckRFC822Date(GetParam().text, normal, u"");
    if (GetParam().normal) {
        EXPECT_TRUE(valid);
        // Compares the characters, not the pointers, because the left side is a std::u16string.
        // Letter case, padding and spacing must therefore match exactly.
        EXPECT_EQ(normal, GetParam().normal);
    } else {
        EXPECT_FALSE(valid);
        EXPECT_EQ(normal, u"untouched") << "the normal form is written only on success";
    }
}

// The day name in the input is not held against the date: "mon, 2 jan 2005 7:05 GMT" passes and
// comes out as Sun, the real weekday of 2 January 2005. Missing parts are filled in, so 7:05
// becomes 07:05:00 and a date without a time becomes midnight. Hour 24 and 31 February fail; they
// do not roll over to the next day or month.
INSTANTIATE_TEST_SUITE_P(
    Examples, Rfc822Date,
    ::testing::Values(DateCase{u"Sun, 02 Jan 2005 10:20:30 +0900", u"Sun, 02 Jan 2005 10:20:30 +0900"},
                      DateCase{u"mon, 2 jan 2005 7:05 GMT", u"Sun, 02 Jan 2005 07:05:00 GMT"},
                      DateCase{u"Sun, 02 Jan 2005", u"Sun, 02 Jan 2005 00:00:00 +0900"},
                      DateCase{u"2005/01/02", u"Sun, 02 Jan 2005 00:00:00 +0900"},
                      DateCase{u"Wed, 02 Jan 2005 10:20:30 +0000", u"Sun, 02 Jan 2005 10:20:30 +0000"},
                      DateCase{u"Sun, 02 Jan 2005 24:00:00 +0900", nullptr},
                      DateCase{u"Sun, 31 Feb 2005 10:00:00 +0900", nullptr}, DateCase{u"abc", nullptr}),
    dateName);

// Limits sit next to each other here: 29 February passes in 2004 and fails in 2005, and second 60
// is kept as 60 while minute 60 fails. Two-digit years reach both centuries, 99 giving 1999 and 05
// giving 2005. Second 100 fails outright, whereas 23:59:99 in the Rfc822Forms table passes with
// its text unchanged.
INSTANTIATE_TEST_SUITE_P(Edges, Rfc822Date,
                         ::testing::Values(
                             // Locale dates, with "/" or "-", with or without a time.
                             DateCase{u"2005-01-02 10:20:30", u"Sun, 02 Jan 2005 10:20:30 +0900"},
                             DateCase{u"2005/1/2 7:05", u"Sun, 02 Jan 2005 07:05:00 +0900"},
                             DateCase{u" 2004/02/29 ", u"Sun, 29 Feb 2004 00:00:00 +0900"},
                             DateCase{u"2005/02/29", nullptr}, DateCase{u"2005/01/02 24:00", nullptr},
                             // A leap day, a leap second, a two-digit year and one-digit time parts.
                             DateCase{u"Sat, 29 Feb 2004 23:59:60 GMT", u"Sun, 29 Feb 2004 23:59:60 GMT"},
                             DateCase{u"Fri, 02 Jan 99 1:2:3 -0500", u"Sat, 02 Jan 1999 01:02:03 -0500"},
                             DateCase{u"Sun, 02 Jan 05", u"Sun, 02 Jan 2005 00:00:00 +0900"},
                             // The character that ends the minute or the second starts the zone unless it is a space.
                             DateCase{u"Sun, 02 Jan 2005 10:20+0100", u"Sun, 02 Jan 2005 10:20:00 +0100"},
                             DateCase{u"Sun, 02 Jan 2005 10:20:30Z", u"Sun, 02 Jan 2005 10:20:30 Z"},
                             DateCase{u"SUN,02 JAN 2005", u"Sun, 02 Jan 2005 00:00:00 +0900"},
                             // Ranges, missing parts, names that do not match, numbers that do not fit.
                             DateCase{u"Sun, 02 Jan 2005 10:60", nullptr},
                             DateCase{u"Sun, 02 Jan 2005 10:20:100", nullptr}, DateCase{u"Sun, 02 Jam 2005", nullptr},
                             DateCase{u"Sun, 02 Jan", nullptr}, DateCase{u"Sun, 02", nullptr}, DateCase{u"Su", nullptr},
                             DateCase{u"Sun, 0 Jan 2005", nullptr}, DateCase{u"Sun, 99999999999 Jan 2005", nullptr},
                             DateCase{u"Sun, 02 Jan 2005 99999999999:00", nullptr}, DateCase{u"2005-13-40", nullptr}),
                         dateName);

// What feeds write: every form RFC 822 (with RFC 1123's years) allows, white space around the date
// and between its parts.
INSTANTIATE_TEST_SUITE_P(
    Rfc822Forms, Rfc822Date,
    ::testing::Values(DateCase{u"02 Jan 2005 10:00:00 +0900", u"Sun, 02 Jan 2005 10:00:00 +0900"},
                      DateCase{u"2 Jan 05 10:20 EST", u"Sun, 02 Jan 2005 10:20:00 EST"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 UT", u"Sun, 02 Jan 2005 10:20:00 UT"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 EDT", u"Sun, 02 Jan 2005 10:20:00 EDT"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 CST", u"Sun, 02 Jan 2005 10:20:00 CST"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 CDT", u"Sun, 02 Jan 2005 10:20:00 CDT"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 MST", u"Sun, 02 Jan 2005 10:20:00 MST"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 MDT", u"Sun, 02 Jan 2005 10:20:00 MDT"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 PST", u"Sun, 02 Jan 2005 10:20:00 PST"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 pdt", u"Sun, 02 Jan 2005 10:20:00 pdt"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 A", u"Sun, 02 Jan 2005 10:20:00 A"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 K", u"Sun, 02 Jan 2005 10:20:00 K"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 y", u"Sun, 02 Jan 2005 10:20:00 y"},
                      DateCase{u"Sun, 02 Jan 2005 10:20 -1130", u"Sun, 02 Jan 2005 10:20:00 -1130"},
                      DateCase{u"\n  Sun, 02 Jan 2005 10:20:30 +0900\r\n  ", u"Sun, 02 Jan 2005 10:20:30 +0900"},
                      DateCase{u"\t2 Jan 2005 10:20 GMT ", u"Sun, 02 Jan 2005 10:20:00 GMT"},
                      DateCase{u"Sun ,  2   Jan\t2005  10:20:30   GMT", u"Sun, 02 Jan 2005 10:20:30 GMT"},
                      DateCase{u"\r\n2005/01/02\t", u"Sun, 02 Jan 2005 00:00:00 +0900"},
                      // Accepted as before but not read in full: written exactly as given, white space and all.
                      DateCase{u"Mon, 02 Jan 2005 8:56 am PST", u"Mon, 02 Jan 2005 8:56 am PST"},
                      DateCase{u" Mon, 02 Jan 2005 8:56 am PST\n", u" Mon, 02 Jan 2005 8:56 am PST\n"},
                      DateCase{u"Sun, 02 Jan 2005 GMT", u"Sun, 02 Jan 2005 GMT"},
                      DateCase{u"Sun, 02 Jan 2005 10h20", u"Sun, 02 Jan 2005 10h20"},
                      DateCase{u"Sun, 02 Jan 2005 10:20:30 +09:00", u"Sun, 02 Jan 2005 10:20:30 +09:00"},
                      DateCase{u"Sun, 02 Jan 2005 10:20:30 J", u"Sun, 02 Jan 2005 10:20:30 J"},
                      DateCase{u"Sun, 02 Jan 2005 10:20:30 +0900 (JST)", u"Sun, 02 Jan 2005 10:20:30 +0900 (JST)"},
                      DateCase{u"Sunday, 02 Jan 2005 10:20 GMT", u"Sunday, 02 Jan 2005 10:20 GMT"},
                      DateCase{u"Sat, 29 Feb 2004 23:59:99 JST", u"Sat, 29 Feb 2004 23:59:99 JST"},
                      // Without the day name nothing but a date read in full passes.
                      DateCase{u"2 Jan 2005 8:56 am PST", nullptr}, DateCase{u"02 Jan 205 10:20 GMT", nullptr},
                      DateCase{u"02 Jan 2005 10:20 XYZ", nullptr}, DateCase{u"02 Jan 2005 25:00 GMT", nullptr},
                      DateCase{u"32 Jan 2005", nullptr}, DateCase{u"02Jan 2005", nullptr}, DateCase{u"\n \t", nullptr}),
    dateName);

// A plain TEST may share the name Rfc822Date with the parameterised fixture because the
// instantiated suites carry a prefix, as in Examples/Rfc822Date. The third argument is a label and
// converts nothing: 10:20 stays 10:20 whether GMT or another zone is appended.
TEST(Rfc822Date, TheGivenZoneLabelsADateWithoutOne) {
    std::u16string normal;
    // ASSERT is used here since the same string is reused for three dates; going on after a failed
    // call would compare the text left by the one before.
    ASSERT_TRUE(Rss20Validator::Fnc_CheckRFC822Date(u"Sun, 02 Jan 2005 10:20", normal, u"GMT"));
    EXPECT_EQ(normal, u"Sun, 02 Jan 2005 10:20:00 GMT");
    ASSERT_TRUE(Rss20Validator::Fnc_CheckRFC822Date(u"2005/01/02", normal, u"-0500"));
    EXPECT_EQ(normal, u"Sun, 02 Jan 2005 00:00:00 -0500");
    // A zone inside the date wins over the given one, so +0100 stays and GMT is ignored.
    ASSERT_TRUE(Rss20Validator::Fnc_CheckRFC822Date(u"Sun, 02 Jan 2005 10:20 +0100", normal, u"GMT"));
    EXPECT_EQ(normal, u"Sun, 02 Jan 2005 10:20:00 +0100");
}

// The check looks at the five fields together: all blank means there is no cloud, all filled means
// a complete one, and a mixture fails.
TEST(Rss20Cloud, AllOrNothingAfterTrimming) {
    EXPECT_TRUE(Rss20Validator::Fnc_CheckRSS20Cloud({}));
    EXPECT_TRUE(Rss20Validator::Fnc_CheckRSS20Cloud({u" ", u"  ", u"", u" ", u""}));
    EXPECT_TRUE(Rss20Validator::Fnc_CheckRSS20Cloud({u"d", u"80", u"/p", u"r", u"xml-rpc"}));
    // Four fields are filled and the last is a single space. It counts as missing after trimming,
    // so this is an incomplete cloud and not a complete one.
    EXPECT_FALSE(Rss20Validator::Fnc_CheckRSS20Cloud({u"d", u"80", u"/p", u"r", u" "}));
    EXPECT_FALSE(Rss20Validator::Fnc_CheckRSS20Cloud({u"d", u"", u"", u"", u""}));
}

// ---- The document rules --------------------------------------------------------------------------

Typ_RSS20Item validItem(const std::u16string& name) {
    Typ_RSS20Item item;
    // The name only keeps the items apart, so that a document built from several of them has a
    // different title and link in each.
    item.title = u"title " + name;
    item.link = u"http://example.com/" + name;
    item.pubDate = u"Sun, 02 Jan 2005 10:20:30 +0900";
    // The order is url, length, type. The item rules want all three or none, which is why the
    // failing cases blank one or two of them.
    item.enclosure = {u"http://example.com/a.mp3", u"1234", u"audio/mpeg"};
    item.source = {u"source", u"http://example.com/source"};
    // The domain is what brings the category rule into play: with it set, at least one name within
    // the count must be non-blank.
    item.category.domain = u"http://example.com/categories";
    // The blank first name is deliberate. The item passes through "news" alone, so blanking
    // names[1] or lowering nameCount to 1 leaves nothing but blanks and gives code 204.
    item.category.names = {u"", u"news"};
    item.category.nameCount = 2;
    return item;
}

// Every rule holds, and every optional part is filled so that each rule has something to check.
Typ_RSS20Info validDocument() {
    Typ_RSS20Info doc;
    doc.title = u"title";
    doc.link = u"http://example.com/";
    doc.description = u"description";
    // Written in the locale form while lastBuildDate uses the RFC 822 form, so both ways of
    // reading a date are exercised by the valid document.
    doc.pubDate = u"2005/01/02 10:20:30";
    doc.lastBuildDate = u"Sun, 02 Jan 2005 10:20:30 GMT";
    doc.cloud = {u"rpc.example.com", u"80", u"/RPC2", u"notify", u"xml-rpc"};
    // The first three texts are url, title and link, followed by width and height. 88 and 31 lie
    // within the limits of 144 and 400.
    doc.image = {u"http://example.com/i.png", u"image", u"http://example.com/", u"88", u"31", u"an image"};
    doc.textinput = {u"search", u"search the site", u"q", u"http://example.com/search"};
    doc.items = {validItem(u"0"), validItem(u"1"), validItem(u"2"), validItem(u"3")};
    // The count is kept apart from the array and has to be set with it. A count larger than the
    // array makes the check fail without a code, and the item cases rely on index 3 existing.
    doc.itemCount = 4;
    return doc;
}

// Neither value can be mistaken for a result, as the tables expect codes from 111 to 204 and item
// numbers from 0 to 3. The two differ from each other so that swapped outputs would show up as
// well.
constexpr int32_t kCallerCode = -7;
constexpr int32_t kCallerItem = -8;

// The defaults stand for what a caller had in its variables before the call. An output that still
// holds its default afterwards was not written.
struct Outcome {
    bool passed;
    int32_t code = kCallerCode;
    int32_t itemNo = kCallerItem;
};

// Runs one document through a fresh module, so no state carries over between cases. It uses EXPECT
// and not ASSERT because GoogleTest's ASSERT macros return without a value and so need a void
// function.
Outcome check(const Typ_RSS20Info& doc) {
    Mdl_Rss_Ex module;
    EXPECT_TRUE(module.Fnc_SetRSS20Info(doc));
    Outcome outcome{};
    // Both members are passed as outputs while holding the caller's values, which is how the tests
    // can see whether the check wrote to them.
    outcome.passed = module.Fnc_CheckRSS20Info(outcome.code, outcome.itemNo);
    // The dates make this matter: the check reads pubDate in a form that normalises differently,
    // and the stored document must still hold "2005/01/02 10:20:30" afterwards.
    EXPECT_EQ(module.Fnc_GetRSS20Info(), doc) << "the check changed the document";
    // Every case of the tables below also holds the collecting check to the first-failure check.
    testing_support::expectCollectedFirstIsChecked(module, kFormatRss20);
    return outcome;
}

TEST(Rss20Check, AValidDocumentPassesAndKeepsTheCallersOutputs) {
    const Outcome outcome = check(validDocument());
    EXPECT_TRUE(outcome.passed);
    EXPECT_EQ(outcome.code, kCallerCode);
    EXPECT_EQ(outcome.itemNo, kCallerItem);
}

// The one-letter link shows that the rule asks for some text and does not test for the form of a
// URL. Parts left at their defaults count as absent, so their rules do not fail.
TEST(Rss20Check, TitleLinkAndDescriptionAloneAreEnough) {
    Typ_RSS20Info doc;
    doc.title = u"t";
    doc.link = u"l";
    doc.description = u"d";
    EXPECT_TRUE(check(doc).passed);
}

// One row is one edit to the valid document plus the result it must cause. Since everything else
// still holds, the reported code can only come from that edit.
struct RuleCase {
    const char* name;
    std::function<void(Typ_RSS20Info&)> change;
    // nullopt where the caller's value must survive; a code of nullopt: fails without a code.
    std::optional<int32_t> code;
    // The default lets channel rows leave the number out; the test then expects the caller's item
    // number to survive.
    std::optional<int32_t> itemNo = std::nullopt;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class Rss20Rule : public ::testing::TestWithParam<RuleCase> {};

// Each case builds its own valid document, so edits do not add up and the cases can run in any
// order.
TEST_P(Rss20Rule, FailsWithItsCodeAndOnlyItsNumber) {
    Typ_RSS20Info doc = validDocument();
    GetParam().change(doc);
    const Outcome outcome = check(doc);
    EXPECT_FALSE(outcome.passed);
    // value_or turns "no code expected" into the caller's marker, so one comparison covers both a
    // written code and an output that must stay untouched.
    EXPECT_EQ(outcome.code, GetParam().code.value_or(kCallerCode));
    EXPECT_EQ(outcome.itemNo, GetParam().itemNo.value_or(kCallerItem));
    // The window and the command-line tool show the rule's message: a code without one shows nothing.
    if (GetParam().code) {
        EXPECT_NE(messages::ruleMessage(kFormatRss20, outcome.code, 0, 0), u"");
    }
}

// Generic so that it serves both RuleCase and PassingCase tables. Names must be unique within one
// instantiation only: pub_date may appear under both Channel and Items.
auto caseName = [](const auto& info) { return std::string(info.param.name); };

// Several rows pin the order as well as the rule. In channel_before_items, item 0 has lost its
// title and link, which alone gives 200, yet the missing cloud port is reported as 116 because
// channel rules come first. A width of 99999999999 must fail with 118 and not wrap round into the
// range from 1 to 144.
INSTANTIATE_TEST_SUITE_P(
    Channel, Rss20Rule,
    ::testing::Values(RuleCase{"title", [](auto& d) { d.title = u""; }, 111},
                      RuleCase{"link", [](auto& d) { d.link = u""; }, 112},
                      RuleCase{"description", [](auto& d) { d.description = u""; }, 113},
                      RuleCase{"first_failing_rule_wins", [](auto& d) { d.description = d.link = d.title = u""; }, 111},
                      RuleCase{"pub_date", [](auto& d) { d.pubDate = u"yesterday"; }, 114},
                      RuleCase{"last_build_date", [](auto& d) { d.lastBuildDate = u"Sun, 31 Feb 2005"; }, 115},
                      RuleCase{"cloud_with_only_a_domain",
                               [](auto& d) {
                                   // Replaces the whole cloud, so the four other fields of the
                                   // valid document are emptied too and only the domain is left.
                                   d.cloud = {u"rpc.example.com", u"", u"", u"", u""};
                               },
                               116},
                      RuleCase{"cloud_with_a_blank_protocol", [](auto& d) { d.cloud.protocol = u"  "; }, 116},
                      RuleCase{"image_without_link", [](auto& d) { d.image.text3 = u""; }, 117},
                      RuleCase{"image_with_only_a_url", [](auto& d) { d.image.text2 = d.image.text3 = u" "; }, 117},
                      RuleCase{"width_above_144", [](auto& d) { d.image.text4 = u"145"; }, 118},
                      RuleCase{"width_zero", [](auto& d) { d.image.text4 = u"0"; }, 118},
                      RuleCase{"width_no_number", [](auto& d) { d.image.text4 = u"wide"; }, 118},
                      RuleCase{"width_too_large_for_32_bits", [](auto& d) { d.image.text4 = u"99999999999"; }, 118},
                      RuleCase{"height_above_400", [](auto& d) { d.image.text5 = u"401"; }, 119},
                      RuleCase{"height_no_number", [](auto& d) { d.image.text5 = u"tall"; }, 119},
                      RuleCase{"text_input_with_only_a_title",
                               [](auto& d) {
                                   d.textinput = {u"search", u"", u"", u""};
                               },
                               120},
                      RuleCase{"text_input_without_link", [](auto& d) { d.textinput.link = u" "; }, 120},
                      RuleCase{"channel_before_items",
                               [](auto& d) { d.items[0].title = d.items[0].link = u"", d.cloud.port = u""; }, 116}),
    caseName);

// The last number is the zero-based index of the failing item. Blank texts count as missing here:
// a title of one space with an empty link gives 200. In earlier_item_first the bad date of item 1
// is reported as 202 before the incomplete source of item 3, and in item_rules_in_order the
// enclosure rule, 201, comes before the category rule, 204.
INSTANTIATE_TEST_SUITE_P(
    Items, Rss20Rule,
    ::testing::Values(
        // Items 0 to 2 have passed every item rule before item 3 fails.
        RuleCase{"neither_title_nor_link", [](auto& d) { d.items[3].title = u" ", d.items[3].link = u""; }, 200, 3},
        RuleCase{"enclosure_without_length", [](auto& d) { d.items[1].enclosure.text2 = u""; }, 201, 1},
        RuleCase{"enclosure_with_only_a_type",
                 [](auto& d) { d.items[1].enclosure.text1 = d.items[1].enclosure.text2 = u""; }, 201, 1},
        RuleCase{"pub_date", [](auto& d) { d.items[2].pubDate = u"2005-13-40"; }, 202, 2},
        RuleCase{"source_without_url", [](auto& d) { d.items[0].source.text2 = u" "; }, 203, 0},
        RuleCase{"source_without_name", [](auto& d) { d.items[0].source.text1 = u""; }, 203, 0},
        RuleCase{"domain_without_names", [](auto& d) { d.items[2].category.nameCount = 0; }, 204, 2},
        RuleCase{"domain_with_blank_names", [](auto& d) { d.items[2].category.names[1] = u"  "; }, 204, 2},
        RuleCase{"domain_with_a_name_beyond_the_count", [](auto& d) { d.items[2].category.nameCount = 1; }, 204, 2},
        RuleCase{"earlier_item_first", [](auto& d) { d.items[3].source.text1 = u"", d.items[1].pubDate = u"x"; }, 202,
                 1},
        RuleCase{"item_rules_in_order",
                 [](auto& d) { d.items[1].category.nameCount = 0, d.items[1].enclosure.text3 = u""; }, 201, 1}),
    caseName);

// A count the array does not hold must not be read: the check fails without a code.
INSTANTIATE_TEST_SUITE_P(
    CountsBeyondArrays, Rss20Rule,
    ::testing::Values(RuleCase{"item_count", [](auto& d) { d.itemCount = 5; }, std::nullopt},
                      RuleCase{"channel_name_count", [](auto& d) { d.category.nameCount = 1; }, std::nullopt},
                      RuleCase{"item_name_count", [](auto& d) { d.items[3].category.nameCount = 3; }, std::nullopt}),
    caseName);

// Needs no code or number, as a passing check has neither to report.
struct PassingCase {
    const char* name;
    std::function<void(Typ_RSS20Info&)> change;
};

void PrintTo(const PassingCase& c, std::ostream* os) { *os << c.name; }

class Rss20Passing : public ::testing::TestWithParam<PassingCase> {};

// Only the result is compared here, but check also confirms that the document is unchanged after
// the run.
TEST_P(Rss20Passing, StillPasses) {
    Typ_RSS20Info doc = validDocument();
    GetParam().change(doc);
    EXPECT_TRUE(check(doc).passed);
}

// These rows mark where the rules stop. Channel title, link and description may be spaces, unlike
// an item's title and link. The limits 144 and 400 are inclusive, sizes are trimmed before they
// are read, and a blank size counts as not given. Without url, title and link there is no image,
// so a width of "wide" is not looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rss20Passing,
    ::testing::Values(
        PassingCase{"required_texts_of_spaces", [](auto& d) { d.title = d.link = d.description = u" "; }},
        PassingCase{"dates_of_spaces", [](auto& d) { d.pubDate = d.lastBuildDate = u"   "; }},
        PassingCase{"no_cloud", [](auto& d) { d.cloud = {}; }},
        PassingCase{"no_image_whatever_its_size", [](auto& d) { d.image = {u"", u" ", u"", u"wide", u"0", u""}; }},
        PassingCase{"largest_sizes", [](auto& d) { d.image.text4 = u"144", d.image.text5 = u"400"; }},
        PassingCase{"sizes_with_spaces", [](auto& d) { d.image.text4 = u" 144 ", d.image.text5 = u" 1"; }},
        PassingCase{"sizes_blank", [](auto& d) { d.image.text4 = u" ", d.image.text5 = u""; }},
        PassingCase{"no_text_input", [](auto& d) { d.textinput = {}; }},
        PassingCase{"no_items", [](auto& d) { d.items.assignBlank(1), d.itemCount = 0; }},
        PassingCase{"item_with_only_a_link", [](auto& d) { d.items[0].title = u""; }},
        PassingCase{"item_without_enclosure_source_or_date",
                    [](auto& d) { d.items[0].enclosure = {}, d.items[0].source = {}, d.items[0].pubDate = u" "; }},
        PassingCase{"channel_domain_without_names",
                    [](auto& d) {
                        // The order is name count, names, domain. The same state in an item fails
                        // with 204; the channel's own category is not held to that rule.
                        d.category = {0, {}, u"http://example.com/categories"};
                    }},
        PassingCase{"unchecked_fields",
                    [](auto& d) {
                        d.ttl = d.rating = d.docs = u"?";
                        d.items[0].guid = {u"", u"maybe"};
                        // The length has to be present but need not be a number, so any non-blank
                        // text satisfies the enclosure rule.
                        d.items[0].enclosure.text2 = u"long";
                    }}),
    caseName);

// ---- Every failure -------------------------------------------------------------------------------

TEST(Rss20Collect, ListsEveryFaultInTheOrderOfTheCheck) {
    Typ_RSS20Info doc = validDocument();
    doc.description = u"";
    doc.lastBuildDate = u"yesterday";
    doc.image.text1 = u"";     // an incomplete image is one fault:
    doc.image.text4 = u"999";  // its width is not looked at
    // Both must go: an item with only one of them still passes, as item_with_only_a_link shows.
    doc.items[0].title = doc.items[0].link = u"";
    doc.items[1].enclosure.text2 = u"";
    // The second fault in the same item. Collecting goes on after the enclosure fault, so item 1
    // appears twice in the result, as 201 and then 202.
    doc.items[1].pubDate = u"2005-13-01";
    doc.items[3].category.names = {u" "};
    // Has to follow the shortened list: the old count of 2 would exceed the single name left, and
    // a count beyond its array fails without a code instead of giving 204.
    doc.items[3].category.nameCount = 1;
    Mdl_Rss_Ex module;
    ASSERT_TRUE(module.Fnc_SetRSS20Info(doc));
    std::vector<Typ_RuleFailure> failures;
    EXPECT_FALSE(module.Fnc_CollectRSS20Failures(failures));
    // Channel faults come first with no item given, then item faults with their index. Code 118 is
    // absent although the width is 999, and item 2 is absent because nothing in it was changed.
    const std::vector<Typ_RuleFailure> expected = {{113, {}, {}}, {115, {}, {}}, {117, {}, {}}, {200, 0, {}},
                                                   {201, 1, {}},  {202, 1, {}},  {204, 3, {}}};
    // Comparing whole vectors checks the order and also rules out extra entries.
    EXPECT_EQ(failures, expected);
}

}  // namespace
}  // namespace rssex
