// The byte scanner primitives: element texts, attribute values, tag ends, byte ranges to text, and
// the remembered searches behind them, checked against a plain walk over the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "scan/scanner.hpp"

namespace rssex {
namespace {

// Converting char to uint8_t keeps the bit pattern, so "\x93" arrives as the byte 0x93 whether or
// not plain char is signed.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Widens char by char without decoding, which is right for ASCII only; texts with other characters
// are written as u"" literals instead.
std::u16string widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The content is copied into a vector before it is handed over, so a temporary string may be
// passed. In the element cases newlineFlag set to true turns each kind of line break into CR LF.
Mdl_Rss_Ex libraryWith(std::string_view content, bool newlineFlag = false) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(content), newlineFlag);
    return lib;
}

// Computes an expected position from the test content itself, so editing the content does not
// leave a stale number behind. The needle has to occur in it: a failed find would turn into -1
// plus the offset and look like a real answer.
int32_t at(std::string_view content, std::string_view needle, int32_t offset = 0) {
    return static_cast<int32_t>(content.find(needle)) + offset;
}

// ---- Element text ------------------------------------------------------------------------------------

struct ElementCase {
    const char* label;
    std::string content;
    // The byte position of the last character of the tag name in most cases: 5 is the 'e' of
    // "<title", 4 the 'k' of "<link".
    int32_t start;
    std::u16string name;
    bool newlineFlag;
    // False means that a byte outside the buffer was needed. An end tag that is simply absent
    // still counts as success, with an empty text.
    bool ok;
    std::u16string text;
    // The '<' of the end tag, the '/' of an empty element, or the unchanged start when neither was
    // found.
    int32_t end;
};

// GoogleTest finds this overload through the namespace of ElementCase, so it has to stay beside
// the type; without it a failing case would be shown as raw bytes.
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.content); }

class ElementText : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementText, readsAsTheWalkSays) {
    const ElementCase& c = GetParam();
    Mdl_Rss_Ex lib = libraryWith(c.content, c.newlineFlag);
    // Both out parameters begin with values that no case expects, so the checks below also prove
    // that they are written when the call fails: the text is then empty and the end equals the
    // start.
    std::u16string text = u"stale";
    int32_t end = -99;
    EXPECT_EQ(lib.Fnc_GetElementText(c.start, c.name, text, end), c.ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(end, c.end);
}

// The `</b` inside has to be passed over, since an end tag of another name does not close the
// element.
const std::string kNested = "<description>x <b>y</b> z</description>";
const std::string kTwoBreaks = "<title>\n\nabc\n\n</title>";
// Holds LF, CR and CR LF once each. With the flag set each must become exactly one CR LF, so the
// existing pair must not be doubled.
const std::string kMixedBreaks = "<title>a\nb\rc\r\nd</title>";

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. The name is compared as a prefix, hence `</titles>` closes "title" at 8. The last
// cases separate missing from cut: in "<title>a</x" the 'x' differs before the bytes run out, so
// the call succeeds with nothing found, while in "<title>abc</tit" the comparison itself runs off
// the end and the call fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementText,
    ::testing::Values(
        ElementCase{"plain", "<title>abc</title>", 5, u"title", false, true, u"abc", 10},
        ElementCase{"selfClosing", "<title/>", 5, u"title", false, true, u"", 6},
        ElementCase{"emptyContent", "<title></title>", 5, u"title", false, true, u"", 7},
        ElementCase{"endTagInUpperCase", "<title>A</TITLE>", 5, u"title", false, true, u"A", 8},
        ElementCase{"nameGivenInUpperCase", "<title>A</title>", 5, u"TITLE", false, true, u"A", 8},
        ElementCase{"longerEndTagEndsIt", "<title>A</titles>B</title>", 5, u"title", false, true, u"A", 8},
        ElementCase{"nestedMarkupStays", kNested, 11, u"description", false, true, u"x <b>y</b> z",
                    at(kNested, "</description")},
        ElementCase{"entitiesStay", "<title>a &amp; b</title>", 5, u"title", false, true, u"a &amp; b", 16},
        ElementCase{"cdataStays", "<title><![CDATA[x]]></title>", 5, u"title", false, true, u"<![CDATA[x]]>", 20},
        ElementCase{"spacesStay", "<title> a </title>", 5, u"title", false, true, u" a ", 10},
        ElementCase{"prefixedName", "<dc:title>x</dc:title>", 8, u"dc:title", false, true, u"x", 11},
        ElementCase{"prefixMustMatch", "<dc:title>x</title></dc:title>", 8, u"dc:title", false, true, u"x</title>", 19},
        ElementCase{"oneBreakTrimmedEachEnd", "<title>\nabc\n</title>", 5, u"title", false, true, u"abc", 12},
        ElementCase{"secondBreakKept", kTwoBreaks, 5, u"title", false, true, u"\nabc\n", at(kTwoBreaks, "</")},
        ElementCase{"secondBreakKeptAsCrLf", kTwoBreaks, 5, u"title", true, true, u"\r\nabc\r\n", at(kTwoBreaks, "</")},
        ElementCase{"breaksBecomeCrLf", kMixedBreaks, 5, u"title", true, true, u"a\r\nb\r\nc\r\nd",
                    at(kMixedBreaks, "</")},
        ElementCase{"breaksLeftWithoutFlag", kMixedBreaks, 5, u"title", false, true, u"a\nb\rc\r\nd",
                    at(kMixedBreaks, "</")},
        ElementCase{"slashInAttributeValueIsNoEmptyElement", "<link href=\"a/b\">x</link>", 4, u"link", false, true,
                    u"x", 18},
        ElementCase{"emptyElementWithAttributes", "<link href=\"a/b\" />x</link>", 4, u"link", false, true, u"", 17},
        ElementCase{"missingEndTag", "<title>abc</b> more", 5, u"title", false, true, u"", 5},
        ElementCase{"startTagNeverClosed", "<link rel=\"x\"", 4, u"link", false, true, u"", 4},
        ElementCase{"startPastTheBuffer", "<title>", 40, u"title", false, true, u"", 40},
        ElementCase{"negativeStart", "<title>a</title>", -1, u"title", false, false, u"", -1},
        ElementCase{"endTagCutByTheEnd", "<title>abc</tit", 5, u"title", false, false, u"", 5},
        ElementCase{"lessThanOnTheLastByte", "<title>abc<", 5, u"title", false, false, u"", 5},
        ElementCase{"completeTagBeatsCutOne", "<title>a</title></tit", 5, u"title", false, true, u"a", 8},
        ElementCase{"mismatchBeforeTheEndIsSkipped", "<title>a</x", 5, u"title", false, true, u"", 5}),
    [](const ::testing::TestParamInfo<ElementCase>& info) { return std::string(info.param.label); });

TEST(ElementTextEncoding, convertsShiftJisContent) {
    // 日本 in code page 932; the trail byte 0x7B is not markup.
    Mdl_Rss_Ex lib = libraryWith("<title>\x93\xfa\x96\x7b</title>");
    std::u16string text;
    int32_t end = 0;
    ASSERT_TRUE(lib.Fnc_GetElementText(5, u"title", text, end));
    EXPECT_EQ(text, u"日本");
    // Positions count bytes, not characters: the two characters fill bytes 7 to 10, so the end tag
    // stands at 11.
    EXPECT_EQ(end, 11);
}

// The same variable serves as start and as end, so the start must have been used for the last time
// before the end is stored.
TEST(ElementTextEncoding, outParametersMayBeTheStartVariable) {
    Mdl_Rss_Ex lib = libraryWith("<title>abc</title>");
    int32_t position = 5;
    std::u16string text;
    ASSERT_TRUE(lib.Fnc_GetElementText(position, u"title", text, position));
    EXPECT_EQ(text, u"abc");
    EXPECT_EQ(position, 10);
}

// ---- Attribute values ----------------------------------------------------------------------------------

struct AttributeCase {
    const char* label;
    std::string content;
    int32_t start;
    bool ok;
    std::u16string text;
    // The last byte of the value, one before the quote or '>' that closes it, unlike the element
    // cases, where the end is the '<' itself. For an empty quoted value this is the opening quote.
    int32_t end;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.content); }

class AttributeValue : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeValue, readsAsTheWalkSays) {
    const AttributeCase& c = GetParam();
    Mdl_Rss_Ex lib = libraryWith(c.content);
    std::u16string text = u"stale";
    int32_t end = -99;
    EXPECT_EQ(lib.Fnc_GetAttributeValue(c.start, text, end), c.ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(end, c.end);
}

const std::string kResource = " rdf:resource=\"items/7\"/>";
const std::string kEmptyResource = " rdf:resource=\"\"/>";
// An apostrophe does not delimit a value here. The value starts at byte 3 with the apostrophe and
// runs to the next double quote, the one that opens the value of b at byte 9, so the end is 8.
const std::string kSingleQuotes = " a='x' b=\"y\">";
// Without quotes a space does not end the value either: it covers bytes 3 to 5, up to the '>' at
// 6.
const std::string kUnquoted = " a=x y>";

// The search for '=' does not stop at a '>': in " a> <b c=\"d\">" it walks on into the next tag
// and returns its value. The end ignores trimming, so in " a=\"\nx\n\"" it is 6, the trailing line
// break, although the text is just "x". An '=' on the last byte fails because the byte after it
// has to be read to look for a quote, whereas a value that is never closed succeeds with an empty
// text and the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeValue,
    ::testing::Values(AttributeCase{"quoted", kResource, 0, true, u"items/7", at(kResource, "7")},
                      AttributeCase{"emptyQuoted", kEmptyResource, 0, true, u"", at(kEmptyResource, "\"")},
                      AttributeCase{"singleQuotesKept", kSingleQuotes, 0, true, u"'x' b=", at(kSingleQuotes, "\"", -1)},
                      AttributeCase{"unquotedRunsToTheTagEnd", kUnquoted, 0, true, u"x y", at(kUnquoted, ">", -1)},
                      AttributeCase{"endsAtTheTagEnd", " a=\"x>", 0, true, u"x", 4},
                      AttributeCase{"lineBreaksTrimmed", " a=\"\nx\n\"", 0, true, u"x", 6},
                      AttributeCase{"searchLeavesTheTag", " a> <b c=\"d\">", 0, true, u"d", 10},
                      AttributeCase{"noEquals", " abc>", 0, true, u"", 0},
                      AttributeCase{"noTerminator", " a=\"xyz", 1, true, u"", 1},
                      AttributeCase{"quoteOnTheLastByte", " a=\"", 1, true, u"", 1},
                      AttributeCase{"equalsOnTheLastByte", " a=", 1, false, u"", 1},
                      AttributeCase{"negativeStart", " a=\"x\"", -3, false, u"", -3},
                      AttributeCase{"startPastTheBuffer", " a=\"x\"", 30, true, u"", 30}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.label); });

// ---- Tag ends, byte ranges, line breaks, white bytes ----------------------------------------------------

TEST(FindTagEnd, findsTheNextGreaterThanOrKeepsTheStart) {
    Mdl_Rss_Ex lib = libraryWith("<a b=\"c\">d");
    struct Case {
        int32_t start;
        bool ok;
        int32_t end;
    };
    // The one '>' stands at 8. Starts 9, 10 and 500 have none at or after them and get their own
    // position back with success, so a result equal to the start does not prove that a '>' is
    // there. A negative start is the one case that fails.
    for (const Case& c : {Case{0, true, 8}, Case{8, true, 8}, Case{9, true, 9}, Case{10, true, 10},
                          Case{500, true, 500}, Case{-1, false, -1}}) {
        int32_t end = -99;
        EXPECT_EQ(lib.Fnc_FindTagEnd(c.start, end), c.ok) << c.start;
        EXPECT_EQ(end, c.end) << c.start;
    }
}

TEST(BytesToText, convertsInclusiveRangesAndNothingOutside) {
    Mdl_Rss_Ex lib = libraryWith("ab\x82\xa0z");  // あ in code page 932
    // Five bytes give four characters, since bytes 2 and 3 together form one.
    EXPECT_EQ(lib.Fnc_BytesToText(0, 4), u"abあz");
    EXPECT_EQ(lib.Fnc_BytesToText(2, 3), u"あ");
    EXPECT_EQ(lib.Fnc_BytesToText(1, 1), u"b");
    EXPECT_EQ(lib.Fnc_BytesToText(3, 2), u"");  // end = start - 1
    EXPECT_EQ(lib.Fnc_BytesToText(4, 1), u"");
    EXPECT_EQ(lib.Fnc_BytesToText(-1, 2), u"");  // start outside
    EXPECT_EQ(lib.Fnc_BytesToText(5, 6), u"");
    EXPECT_EQ(lib.Fnc_BytesToText(3, 5), u"");  // would read past the last byte
    // In an empty buffer even position 0 lies outside, so the answer is an empty text and not a
    // read.
    EXPECT_EQ(libraryWith("").Fnc_BytesToText(0, 0), u"");
}

TEST(TrimLineBreaks, removesOneBreakAtEachEndOnly) {
    struct Case {
        std::u16string in, out;
    };
    // CR LF counts as one break, but LF CR as two: in "\n\r" the front takes the LF and the back
    // the CR. For a lone "\r" the front already leaves nothing, and the back has to cope with an
    // empty text. Spaces, tabs and inner breaks stay.
    for (const Case& c :
         {Case{u"\r\nabc\r\n", u"abc"}, Case{u"\nabc\r", u"abc"}, Case{u"\n\nabc\r\r", u"\nabc\r"},
          Case{u"\r\n\r\nabc", u"\r\nabc"}, Case{u"\n\rabc", u"\rabc"}, Case{u"\r", u""}, Case{u"\r\n", u""},
          Case{u"\n\r", u""}, Case{u"", u""}, Case{u" \tabc\t ", u" \tabc\t "}, Case{u"a\r\nb", u"a\r\nb"}})
        EXPECT_EQ(Mdl_Rss_Ex::Fnc_TrimLineBreaks(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(IsWhiteByte, knowsTabLineFeedCarriageReturnAndSpace) {
    // The explicit length takes in all eight bytes: four white ones, then 'x', vertical tab, form
    // feed and 0xA0, which do not count as white.
    Mdl_Rss_Ex lib = libraryWith(std::string("\t\n\r x\v\f\xa0", 8));
    for (int32_t p = 0; p < 4; ++p) EXPECT_TRUE(lib.Fnc_IsWhiteByte(p)) << p;
    for (int32_t p = 4; p < 8; ++p) EXPECT_FALSE(lib.Fnc_IsWhiteByte(p)) << p;
    // Positions outside the buffer, here -1 and the length itself, answer false, so a loop over
    // white bytes ends at either edge by itself.
    EXPECT_FALSE(lib.Fnc_IsWhiteByte(-1));
    EXPECT_FALSE(lib.Fnc_IsWhiteByte(8));
}

// ---- Remembered searches ------------------------------------------------------------------------------------

TEST(ScanIndex, aNewBufferForgetsOldAnswers) {
    // Same length and, after the move, possibly the same storage: only the reset keeps this right.
    Mdl_Rss_Ex lib = libraryWith("<title>a</title>..........");
    std::u16string text;
    int32_t end = 0;
    // Fills the index with answers for this content: the end tag at 8 and the '>' at 6.
    ASSERT_TRUE(lib.Fnc_GetElementText(5, u"title", text, end));
    ASSERT_EQ(end, 8);
    ASSERT_TRUE(lib.Fnc_FindTagEnd(0, end));
    ASSERT_EQ(end, 6);

    // Both contents are 26 bytes long. If the remembered end tag at 8 were still used, the text
    // would come out as "a" instead of all eleven letters.
    lib.setBuffer(bytesOf("<title>abcdefghijk</title>"), false);
    ASSERT_TRUE(lib.Fnc_GetElementText(5, u"title", text, end));
    EXPECT_EQ(text, u"abcdefghijk");
    EXPECT_EQ(end, 18);
    ASSERT_TRUE(lib.Fnc_FindTagEnd(0, end));
    EXPECT_EQ(end, 6);
}

TEST(ScanIndex, namesThatDifferOnlyInCaseShareAnswers) {
    Mdl_Rss_Ex lib = libraryWith("<a><title>x</TITLE>");
    std::u16string text;
    int32_t end = 0;
    ASSERT_TRUE(lib.Fnc_GetElementText(1, u"TITLE", text, end));
    EXPECT_EQ(end, 11);
    // Start 9 is the '>' of the start tag itself. Looking on from byte 10 meets the '<' at 11
    // before another '>', so the content start has to be taken from byte 9, giving the text at
    // byte 10.
    ASSERT_TRUE(lib.Fnc_GetElementText(9, u"title", text, end));
    EXPECT_EQ(text, u"x");
    EXPECT_EQ(end, 11);
    ASSERT_TRUE(lib.Fnc_GetElementText(9, u"titl", text, end));  // a different name, its own answer
    EXPECT_EQ(end, 11);
}

TEST(ScanIndex, nextByteAnswersForwardAndBackwardQueries) {
    FeedBuffer buffer;
    buffer.replace(bytesOf("ab<cd<ef"), false);
    const Scanner lib(buffer);
    // Teaches the index that no '<' stands in bytes 3 and 4 and that one stands at 5. The
    // following queries begin before, inside and after that stretch.
    EXPECT_EQ(lib.nextByte(3, '<'), 5);
    EXPECT_EQ(lib.nextByte(0, '<'), 2);  // before the remembered stretch
    EXPECT_EQ(lib.nextByte(2, '<'), 2);
    EXPECT_EQ(lib.nextByte(4, '<'), 5);
    EXPECT_EQ(lib.nextByte(6, '<'), -1);
    // Asked right after the miss from 6: a remembered "none" holds from 6 onwards and must not be
    // applied to an earlier start.
    EXPECT_EQ(lib.nextByte(5, '<'), 5);
    // Position 8 is the length of the buffer. It counts as a search over nothing, and a negative
    // start likewise gives -1.
    EXPECT_EQ(lib.nextByte(8, '<'), -1);
    EXPECT_EQ(lib.nextByte(-1, '<'), -1);
    EXPECT_EQ(lib.nextByte(0, 'z'), -1);
}

TEST(ScanIndex, answersStayRightWhenTheNameTableIsRebuilt) {
    // Far more end-tag names than the index keeps; the byte searches learned before must survive.
    FeedBuffer buffer;
    buffer.replace(bytesOf("<a>x</n7><b>y</n700>=</n1>"), false);
    const Scanner scan(buffer);
    ScanIndex& index = scan.index();
    // These two answers are learned before the names are asked for; the checks after the loops ask
    // the same searches again from other starts.
    ASSERT_EQ(scan.nextByte(0, '='), 20);
    ASSERT_EQ(index.nextSlashOrGreater(scan.bytes(), 0), 2);
    // The second round asks for each name again after the table has been rebuilt, so both newly
    // learned and relearned answers are compared.
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 1200; ++n) {
            const EndTagSearch found = index.nextEndTag(scan.bytes(), 0, "n" + std::to_string(n));
            // Names match as prefixes, so n70 and n700 both find `</n700>` at 13. n7 would match
            // there too, but `</n7>` at 4 comes first. n1 finds the last tag at 21, and n10 fails
            // on the '>' behind the 1.
            const int32_t expected = n == 7 ? 4 : (n == 70 || n == 700) ? 13 : n == 1 ? 21 : -1;
            ASSERT_EQ(found.position, expected) << "round " << round << ", name n" << n;
            ASSERT_EQ(found.outcome, expected < 0 ? EndTagSearch::Outcome::Missing : EndTagSearch::Outcome::Found);
        }
    }
    EXPECT_EQ(scan.nextByte(3, '='), 20);
    EXPECT_EQ(index.nextSlashOrGreater(scan.bytes(), 5), 5);
    EXPECT_EQ(index.nextQuoteOrGreater(scan.bytes(), 9), 11);
}

// Searches for a set of bytes answer from every start as a test of each byte would, near and far
// from the hit, for each set the scans use and for white space with its four members.
TEST(ScanIndex, nextInClassesFindsTheFirstMemberNearAndFar) {
    // The members stand at 100, 141, 142, 213, 247, 248 and 254, separated by runs both shorter
    // and much longer than a machine word. The 50 bytes at the end hold no member, so a search
    // that starts among them must answer -1.
    std::string text = std::string(100, 'a') + "/" + std::string(40, 'b') + ">\"" + std::string(70, 'c') + "\t" +
                       std::string(33, 'd') + "'=" + std::string(5, 'e') + "<" + std::string(50, 'f');
    FeedBuffer buffer;
    buffer.replace(bytesOf(text), false);
    const Scanner scan(buffer);
    using namespace byte_class;
    // The five sets share one index and some share members, such as '>' in the first two, so an
    // answer remembered for one set must not be given for another.
    for (const ByteClasses classes :
         {ByteClasses(kSlash | kGreaterThan), ByteClasses(kQuote | kGreaterThan), ByteClasses(kWhite),
          ByteClasses(kApostrophe | kLessThan), ByteClasses(kEquals)}) {
        // Every start, growing and then from the end backwards, so that both kinds of remembered
        // stretch are asked.
        std::vector<int32_t> starts;
        for (int32_t from = 0; from < static_cast<int32_t>(text.size()); ++from) starts.push_back(from);
        for (int32_t from = static_cast<int32_t>(text.size()) - 1; from >= 0; from -= 7) starts.push_back(from);
        for (const int32_t from : starts) {
            int32_t expected = -1;
            for (int32_t p = from; p < static_cast<int32_t>(text.size()) && expected < 0; ++p)
                if (isInClasses(static_cast<uint8_t>(text[p]), classes)) expected = p;
            ASSERT_EQ(scan.index().nextInClasses(scan.bytes(), from, classes), expected)
                << "classes " << int{classes} << " from " << from;
        }
    }
}

// An end-tag search looks only at the `<` that a `/` follows or that ends the buffer, reading words:
// from every start, wherever the end tag stands in a word, it answers as a walk over every `<` does
// (the first `</a` in either case, or the first `<` whose comparison runs off the end).
TEST(ScanIndex, endTagSearchesAnswerAsAWalkOverEveryLessThan) {
    // The pieces join into end tags across their borders, for instance "<" + "/" + "x", and hold
    // the wanted name in both cases as well as the near miss `</b>`.
    const std::string pieces[] = {"x", "<b", "/", "b/", "</b>", "<a", "</A>", "</a>", "<"};
    // The fixed seed and the plain use of % instead of a library distribution make every run test
    // the same texts, so a failure can be repeated.
    std::mt19937 random(1912);
    for (int trial = 0; trial < 400; ++trial) {
        std::string text;
        const size_t size = random() % 40;
        while (text.size() < size) text += pieces[random() % std::size(pieces)];
        // A third of the texts get "<", "</" or "</a" appended. The first two make the comparison
        // run past the end, while the third is already a full match because nothing after the name
        // is looked at.
        if (random() % 3 == 0) text += std::string("</a").substr(0, random() % 3 + 1);  // cut at the end
        const auto n = static_cast<int32_t>(text.size());
        for (int32_t from = 0; from < n; ++from) {
            // Relies on a default EndTagSearch meaning Missing with a negative position: the loop
            // below runs only while the position is negative.
            EndTagSearch expected;
            for (int32_t p = from; p < n && expected.position < 0; ++p) {
                if (text[p] != '<') continue;
                // A byte beyond the end is no mismatch. With '<' as the last byte neither this
                // test nor the next one rejects it, and the outcome is RanPastEnd at p.
                if (p + 1 < n && text[p + 1] != '/') continue;
                if (p + 2 < n && (text[p + 2] | 0x20) != 'a') continue;
                expected = {p + 2 < n ? EndTagSearch::Outcome::Found : EndTagSearch::Outcome::RanPastEnd, p};
            }
            // A new buffer for each start begins with an empty index, so the search itself is
            // tested and not an answer remembered from the previous start.
            FeedBuffer buffer;
            buffer.replace(bytesOf(text), false);
            const Scanner scan(buffer);
            const EndTagSearch found = scan.index().nextEndTag(scan.bytes(), from, "a");
            ASSERT_EQ(found.outcome, expected.outcome) << text << " from " << from;
            if (expected.outcome != EndTagSearch::Outcome::Missing) {
                ASSERT_EQ(found.position, expected.position) << text << " from " << from;
            }
        }
    }
}

// An end-tag search looks at every `<` that may open the end tag or run past the end of the buffer,
// eight bytes at a time past the first: from every start, inputs dense with `<`, `/` and partial end
// tags give the answer of a plain walk, wherever the deciding `<` falls in a word.
TEST(ScanIndex, endTagSearchAgreesWithAPlainWalk) {
    const std::string_view fragments[] = {"<x", "<", "/", "x", "</b", "</a", "</A", "a", "<x/", "</", "ab"};
    // Compares the three bytes of "</a" at each '<' and settles at the first one that either
    // matches in full or runs out of bytes. In "x</" the '<' at 1 matches two bytes and then needs
    // byte 3, so the answer is RanPastEnd at 1.
    const auto plain = [](const std::string& text, int32_t from) {
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t p = from; p < length; ++p) {
            if (text[p] != '<') continue;
            for (int32_t i = 0; i < 3; ++i) {
                if (p + i >= length) return EndTagSearch{EndTagSearch::Outcome::RanPastEnd, p};
                // Only the third byte is folded to lower case; '<' and '/' must match exactly.
                if ((text[p + i] | (i == 2 ? 0x20 : 0)) != "</a"[i]) break;
                if (i == 2) return EndTagSearch{EndTagSearch::Outcome::Found, p};
            }
        }
        return EndTagSearch{EndTagSearch::Outcome::Missing, -1};
    };
    std::mt19937 random(5);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        for (size_t count = random() % 24; count > 0; --count) text += fragments[random() % std::size(fragments)];
        for (int32_t from = 0; from < static_cast<int32_t>(text.size()); ++from) {
            FeedBuffer buffer;  // nothing remembered: the search itself answers
            buffer.replace(bytesOf(text), false);
            const Scanner scan(buffer);
            const EndTagSearch found = scan.index().nextEndTag(scan.bytes(), from, "a");
            const EndTagSearch expected = plain(text, from);
            ASSERT_EQ(found.position, expected.position) << text << " from " << from;
            ASSERT_EQ(found.outcome, expected.outcome) << text << " from " << from;
        }
    }
}

// A walk's end-tag names keep their place in the index only while it means the same: a rebuilt name
// table, a new buffer and another buffer's index each make them look it up again.
TEST(ScanIndex, endTagNamesLookTheirPlaceUpAgainWhenItChanges) {
    FeedBuffer buffer;
    buffer.replace(bytesOf("<a>x</b>y</a>"), false);
    const Scanner scan(buffer);
    // The same object is used to the end of the test, because the place it remembers from one call
    // is what the later calls could wrongly reuse.
    EndTagName name("a");
    std::u16string text;
    int32_t end = 0;
    ASSERT_TRUE(scan.Fnc_GetElementText(1, name, text, end));
    EXPECT_EQ(text, u"x</b>y");
    EXPECT_EQ(end, 9);

    // The first name of a new table takes the slot this name had.
    for (int n = 0; n < 1200; ++n) scan.index().nextEndTag(scan.bytes(), 0, "n" + std::to_string(n));
    ASSERT_TRUE(scan.Fnc_GetElementText(1, name, text, end));
    EXPECT_EQ(text, u"x</b>y");
    EXPECT_EQ(end, 9);

    // The scanner is not rebuilt: it works on the buffer it was given and has to see the new
    // content and the emptied index.
    buffer.replace(bytesOf("<b>z</b><a>w</a>"), false);
    // Asking for "b" first gives the first slot to another name. Reading the old place unchecked
    // would return the answer for `</b`, not for `</a`.
    ASSERT_EQ(scan.index().nextEndTag(scan.bytes(), 0, "b").position, 4);  // now the first name again
    ASSERT_TRUE(scan.Fnc_GetElementText(9, name, text, end));
    EXPECT_EQ(text, u"w");
    EXPECT_EQ(end, 12);

    FeedBuffer other;
    other.replace(bytesOf("<q>v</q><a>u</A>"), false);
    const Scanner otherScan(other);
    ASSERT_EQ(otherScan.index().nextEndTag(otherScan.bytes(), 0, "q").position, 4);
    // Both buffers have the same layout and the same end, 12, so it is the text "u" instead of "w"
    // that shows which buffer answered.
    ASSERT_TRUE(otherScan.Fnc_GetElementText(9, name, text, end));
    EXPECT_EQ(text, u"u");
    EXPECT_EQ(end, 12);
}

// The recognizers compare eight bytes at a time where the buffer allows; the answer must be the one
// byte by byte gives: letters in either case, every other byte exactly (also one that differs from
// the pattern's only in the bit that tells the cases of letters apart), nothing past the end.
TEST(SpellsAt, packedPatternsAnswerAsTheComparisonByteByByte) {
    // Two patterns are shorter than eight bytes, the other four between eight and sixteen, so a
    // comparison by words has to deal with a partial word in each of them.
    const std::string_view patterns[] = {"<a",         "<title",         "</skipHours",
                                         "rdf:about=", "</contributor>", "<lastBuildDate>"};
    // Among these are '<', '/', ':' and '=' with bit 0x20 flipped, for example 0x1C for '<', and
    // the characters next to the letter ranges. Folding case on every byte would wrongly accept
    // some of them.
    const std::string swaps = "<>/:=\x1c\x1a\x0f\x1d@[`{ ";
    std::mt19937 random(20261216);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (const std::string_view pattern : patterns) {
        const PackedPattern packed = packedPattern(pattern);
        for (int trial = 0; trial < 300; ++trial) {
            // The pattern at a random place in a buffer of up to 40 bytes, letters in random case,
            // now and then one byte swapped.
            std::string text(pick(20), '.');
            for (const char c : pattern) {
                const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
                // The coin is tossed for letters only; other bytes go in unchanged, because
                // flipping their case bit would make a different character.
                text += letter && pick(2) ? static_cast<char>(c ^ 0x20) : c;
            }
            if (pick(3) == 0) text[pick(text.size())] = swaps[pick(swaps.size())];
            // Flipping bit 0x20 keeps the match when it hits a letter of the pattern and must
            // break it when it hits another byte of the pattern.
            if (pick(3) == 0) text[pick(text.size())] ^= 0x20;
            text += std::string(pick(20), '.');
            const std::vector<uint8_t> bytes = bytesOf(text);
            // The view only points into the vector, which therefore has to live through all the
            // comparisons below.
            const ByteView view{bytes.data(), static_cast<int32_t>(bytes.size())};
            // Runs from one before the buffer to one past its last byte, and the dots after the
            // pattern may be missing altogether, so patterns cut off by the end are covered too.
            for (int64_t pos = -1; pos <= view.length; ++pos)
                ASSERT_EQ(spellsAt(view, pos, pattern, packed), spellsAt(view, pos, pattern))
                    << pattern << " in " << text << " at " << pos;
        }
    }
}

// The search for `<` reads words before it calls memchr; from every start, in buffers of every length
// up to past two words, it must give the first `<` (never one past the end, nor a byte that is `<`
// but for one bit).
TEST(NextLessThan, findsTheFirstFromEveryStartAsAByteWalkWould) {
    const std::string near = "=;|\xbc";  // `<` with one bit changed
    std::mt19937 random(16122026);
    for (int trial = 0; trial < 400; ++trial) {
        std::string text(random() % 40, 'a');
        for (char& byte : text) {
            if (random() % 4 == 0) byte = near[random() % near.size()];
            // The random value can itself be '<', so the first hit may come before the one planted
            // below. The expected position is therefore searched for, not taken from the planting.
            if (random() % 8 == 0) byte = static_cast<char>(random() % 256);
        }
        // The test for an empty text also guards the modulo, which would otherwise divide by zero.
        // About a third of the texts get no planted '<', which leaves many searches without a hit.
        if (!text.empty() && random() % 3 != 0) text[random() % text.size()] = '<';
        const std::vector<uint8_t> bytes = bytesOf(text);
        const ByteView view{bytes.data(), static_cast<int32_t>(bytes.size())};
        for (int32_t from = -1; from <= view.length; ++from) {
            int32_t expected = -1;
            // A negative start must give -1 even if the buffer holds a '<', so the loop does not
            // run for it; the max merely keeps the index valid.
            for (int32_t p = std::max(from, 0); p < view.length && expected < 0 && from >= 0; ++p)
                if (bytes[static_cast<size_t>(p)] == '<') expected = p;
            ASSERT_EQ(nextLessThan(view, from), expected) << text << " from " << from;
        }
    }
}

// ---- The same primitives as a plain walk, for comparison -------------------------------------------------

// Each function follows the walk step by step over the bytes, with no shortcut; texts stay bytes
// (the generated inputs are ASCII, where the conversion changes nothing).
struct PlainResult {
    bool ok;
    std::string text;
    int32_t end;
    bool operator==(const PlainResult&) const = default;
};

// The expected byte decides: a letter matches in either case, any other character, such as the ':'
// of a prefix, must be identical.
bool plainLetterMatch(char actual, char expected) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const bool letter = (expected >= 'a' && expected <= 'z') || (expected >= 'A' && expected <= 'Z');
    return letter ? lower(actual) == lower(expected) : actual == expected;
}

std::string plainTrim(std::string text) {
    // CR LF is tried before the single characters, otherwise only its CR would go. The back is
    // examined after the front has been cut, so the text may be empty by then.
    if (text.starts_with("\r\n"))
        text.erase(0, 2);
    else if (!text.empty() && (text[0] == '\r' || text[0] == '\n'))
        text.erase(0, 1);
    if (text.ends_with("\r\n"))
        text.erase(text.size() - 2);
    else if (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Goes once from left to right and never looks at what it has inserted, so replacing "\n" by
// "\r\n" ends. The searched text must not be empty, since the position would then stand still.
std::string plainReplaceAll(std::string text, const std::string& from, const std::string& to) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A range that reaches beyond the last byte would be cut short by substr, where Fnc_BytesToText
// returns nothing. The two walks do not ask for one, because their ends lie before a byte they
// have found.
std::string plainBytesToText(const std::string& buf, int32_t start, int32_t end) {
    if (end - start + 1 <= 0) return "";
    if (start < 0 || start >= static_cast<int32_t>(buf.size())) return "";
    return buf.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1));
}

// Thrown by byteAt in the walks below for any read outside the buffer. The catch turns it into the
// failure result: false, an empty text and the unchanged start.
struct PastEnd {};

PlainResult plainElementText(const std::string& buf, int32_t start, const std::string& name, bool newlineFlag) {
    const int32_t length = static_cast<int32_t>(buf.size());
    auto byteAt = [&](int32_t p) {
        if (p < 0 || p >= length) throw PastEnd{};
        return buf[static_cast<size_t>(p)];
    };
    try {
        std::optional<int32_t> contentStart;
        // Zero stands for "no end tag found". The content starts at 1 or later, so the range then
        // has no length and the text is empty.
        int32_t contentEnd = 0;
        int32_t end = start;
        // The start tag's `>`, quoted values passed over; none when a `<` or the end comes first.
        std::optional<int32_t> tagEnd;
        for (int32_t p = start + 1; start >= 0 && p < length; ++p) {
            const char c = buf[static_cast<size_t>(p)];
            if (c == '<') break;
            if (c == '>') {
                tagEnd = p;
                break;
            }
            if (c == '"' || c == '\'') {
                // Jumps to the matching quote so that a '>' or '/' inside a value is ignored. If
                // the quote is never closed, no tag end is set and the simpler walk below decides.
                const size_t close = buf.find(c, static_cast<size_t>(p) + 1);
                if (close == std::string::npos) break;
                p = static_cast<int32_t>(close);
            }
        }
        // A negative start skips the loop above and stays negative here, so the first byteAt
        // throws and the call fails.
        int32_t from = start;
        // Only a '/' directly before the '>' makes an empty element. In "<link href=\"a/b\">" that
        // byte is a quote, so the content is read.
        if (tagEnd && buf[static_cast<size_t>(*tagEnd - 1)] == '/') return {true, "", *tagEnd - 1};
        if (tagEnd) {
            contentStart = *tagEnd + 1;
            from = *tagEnd + 1;
        }
        for (int32_t p = from; p <= length - 1; ++p) {
            // Fallback without a known tag end: from the start byte itself, quotes ignored, the
            // first '/' ends the element with an empty text, and the first '>' opens the content.
            if (!contentStart) {
                if (byteAt(p) == '/') {
                    end = p;
                    break;
                }
                if (byteAt(p) == '>') contentStart = p + 1;
                continue;
            }
            // The second byte is read only after a '<', so a '<' on the last byte throws, while
            // any other last byte just ends the walk.
            if (byteAt(p) != '<' || byteAt(p + 1) != '/') continue;
            bool all = true;
            // Stops at the first difference: "</x" at the very end is a plain mismatch for
            // "title", but "</tit" runs out of bytes and throws. An empty name compares nothing
            // and matches any "</".
            for (size_t i = 0; i < name.size() && all; ++i)
                all = plainLetterMatch(byteAt(p + 2 + static_cast<int32_t>(i)), name[i]);
            if (all) {
                contentEnd = p - 1;
                end = p;
                break;
            }
        }
        if (!contentStart) return {true, "", end};
        std::string text = plainBytesToText(buf, *contentStart, contentEnd);
        if (newlineFlag) {
            // Everything is first reduced to LF and then expanded, so "a\nb\rc\r\nd" becomes
            // "a\nb\nc\nd" and then has three CR LF pairs, with none doubled.
            text = plainReplaceAll(text, "\r\n", "\n");
            text = plainReplaceAll(text, "\r", "\n");
            text = plainReplaceAll(text, "\n", "\r\n");
        }
        // Trimming comes after the conversion and changes the text alone; the end still points at
        // the end tag.
        return {true, plainTrim(text), end};
    } catch (PastEnd) {
        return {false, "", start};
    }
}

PlainResult plainAttributeValue(const std::string& buf, int32_t start) {
    const int32_t length = static_cast<int32_t>(buf.size());
    auto byteAt = [&](int32_t p) {
        if (p < 0 || p >= length) throw PastEnd{};
        return buf[static_cast<size_t>(p)];
    };
    try {
        std::optional<int32_t> valueStart;
        int32_t valueEnd = 0;
        for (int32_t p = start; p <= length - 1; ++p) {
            if (!valueStart) {
                // The opening double quote is skipped by starting two bytes on. An '=' on the last
                // byte throws here, because the byte after it is needed.
                if (byteAt(p) == '=') valueStart = byteAt(p + 1) == '"' ? p + 2 : p + 1;
                continue;
            }
            // Passes over the opening quote, which would otherwise be taken for the closing one
            // and leave every quoted value empty.
            if (p < *valueStart) continue;
            if (byteAt(p) == '"' || byteAt(p) == '>') {
                valueEnd = p - 1;
                break;
            }
        }
        const std::string text = valueStart ? plainTrim(plainBytesToText(buf, *valueStart, valueEnd)) : "";
        // Zero means that no terminator was found. A real end of 0 needs the '=' at byte 0 and
        // therefore start 0, where both branches give the same answer.
        return {true, text, valueEnd != 0 ? valueEnd : start};
    } catch (PastEnd) {
        return {false, "", start};
    }
}

PlainResult plainFindTagEnd(const std::string& buf, int32_t start) {
    const int32_t length = static_cast<int32_t>(buf.size());
    // Tested before the negative start; in an empty buffer 0 is already past the end and succeeds,
    // while -1 still fails.
    if (start > length - 1) return {true, "", start};
    if (start < 0) return {false, "", start};
    for (int32_t p = start; p < length; ++p)
        if (buf[static_cast<size_t>(p)] == '>') return {true, "", p};
    return {true, "", start};
}

int32_t plainNextByte(const std::string& buf, int32_t from, char byte) {
    if (from < 0) return -1;
    for (int32_t p = from; p < static_cast<int32_t>(buf.size()); ++p)
        if (buf[static_cast<size_t>(p)] == byte) return p;
    return -1;
}

std::string narrow(const std::u16string& text) { return {text.begin(), text.end()}; }

// Random mixtures of markup, letters of a few names and line breaks; on each, one library object
// answers a long series of interleaved queries that mostly move forward and sometimes jump back,
// so the remembered answers are reused, extended backwards and replaced.
TEST(ScannerAgreesWithPlainWalk, onGeneratedInputs) {
    // Repeated characters raise their share, so tags, cut tags and quotes turn up often in short
    // texts. The letters are those of the names below in both cases, plus 'x'.
    const std::string alphabet = "<<<//>>=\"\"tiTeIlx\r\n ";
    // These include two spellings of one name, names that are prefixes of others, and the empty
    // name. The alphabet has no ':', so "x:t" can only be missing or be cut off by the end.
    const std::vector<std::string> names = {"ti", "TI", "tit", "title", "t", "", "x:t"};
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };

    for (int round = 0; round < 4000; ++round) {
        std::string buf;
        const int32_t length = pick(48);
        for (int32_t i = 0; i < length; ++i)
            buf += alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
        const bool newlineFlag = pick(2) == 1;
        FeedBuffer buffer;
        buffer.replace(bytesOf(buf), newlineFlag);
        const Scanner lib(buffer);  // the primitives and the forward searches share one scan index

        int32_t position = pick(4) - 1;
        for (int query = 0; query < 40; ++query) {
            // Seven times in eight the position moves by -1 to 4 bytes; otherwise it jumps back by
            // 15 to 20.
            position += pick(6) - (pick(8) == 0 ? 20 : 1);
            // The lower limit keeps a few negative starts in play. Beyond two past the end, the
            // position returns to a random place in the buffer, so the series does not stay
            // outside it.
            if (position < -2) position = -2;
            if (position > length + 2) position = pick(length + 1);
            SCOPED_TRACE("buffer \"" + buf + "\" at " + std::to_string(position));

            std::u16string text;
            int32_t end = 0;
            switch (pick(4)) {
                case 0: {
                    const std::string& name = names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
                    const bool ok = lib.Fnc_GetElementText(position, widen(name), text, end);
                    // All three results are compared, also after a failure, where the text must be
                    // empty and the end equal to the start.
                    ASSERT_EQ((PlainResult{ok, narrow(text), end}), plainElementText(buf, position, name, newlineFlag))
                        << "element " << name;
                    break;
                }
                case 1: {
                    const bool ok = lib.Fnc_GetAttributeValue(position, text, end);
                    ASSERT_EQ((PlainResult{ok, narrow(text), end}), plainAttributeValue(buf, position)) << "attribute";
                    break;
                }
                case 2: {
                    const bool ok = lib.Fnc_FindTagEnd(position, end);
                    ASSERT_EQ((PlainResult{ok, "", end}), plainFindTagEnd(buf, position)) << "tag end";
                    break;
                }
                default: {
                    // The six characters include 't', which is not markup, so the search is also
                    // tried for a byte that has no special role.
                    const char byte = "<>/=\"t"[pick(6)];
                    ASSERT_EQ(lib.nextByte(position, static_cast<uint8_t>(byte)), plainNextByte(buf, position, byte))
                        << "next " << byte;
                }
            }
        }
    }
}

}  // namespace
}  // namespace rssex
