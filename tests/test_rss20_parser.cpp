// The RSS 2.0 parser: what a walk over inline feeds puts into the document, the element readers on
// their own, and the parser's shortcuts (jumping from `<` to `<`, finding reader ends by remembered
// searches, running each reader once per field) checked against a plain position-by-position walk
// on many generated inputs.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "rss20/category_names.hpp"
#include "rss20/rss20_parser.hpp"
#include "scan/markup.hpp"
#include "workbench.hpp"

namespace rssex {
namespace {

// Copies the characters as raw bytes without converting them, so the hex escapes in the feeds
// below arrive in the buffer as exactly those bytes, and an empty text gives an empty buffer.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string utf8(std::u16string_view text) { return host::utf16ToUtf8(text); }

std::vector<std::string> utf8(const TextList& texts) {
    std::vector<std::string> result;
    for (const auto& text : texts) result.push_back(utf8(text));
    return result;
}

// Runs one feed through a fresh library object, so nothing from an earlier feed can leak into the
// result. The success check is an EXPECT because gtest's ASSERT macros return without a value and
// cannot be used in a function that returns a document; after a failure the document is still
// handed back and checked.
Typ_RSS20Info parse(std::string_view xml, bool newlineFlag = false) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(xml), newlineFlag);
    EXPECT_TRUE(lib.Fnc_ParseRSS20());
    return lib.Fnc_GetRSS20Info();
}

// Turns an array of flags into the ascending list of positions that are set, so a failed
// comparison prints the hours or days concerned instead of a row of booleans. No flag set gives an
// empty list.
std::vector<int> setIndexes(const auto& flags) {
    std::vector<int> set;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) set.push_back(static_cast<int>(i));
    return set;
}

// ---- Whole documents ---------------------------------------------------------------------------------

struct DocumentCase {
    // Also becomes the suffix of the test's name in the instantiation below, so it has to be
    // unique within the table and a valid gtest name, made of letters and digits.
    const char* label;
    std::string xml;
    // Gets the finished document. An ASSERT that fails in here leaves this function alone, which
    // is enough because the test does nothing after calling it.
    std::function<void(const Typ_RSS20Info&)> check;
};

// A whole document is too long for a failure report; the label finds the row.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

class Rss20Document : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(Rss20Document, holdsWhatTheWalkRead) { GetParam().check(parse(GetParam().xml)); }

const DocumentCase kDocumentCases[] = {
    {"channelAndItemTitlesStayApart", "<rss><channel><title>A</title><item><title>B</title></item></channel></rss>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(utf8(d.title), "A");
         ASSERT_EQ(d.itemCount, 1);
         EXPECT_EQ(utf8(d.items.at(0).title), "B");
     }},
    {"itemWithAttributesIsAnItem",
     "<channel><title>C</title><item xml:lang=\"en\"><title>T</title></item><item/><item\n>"
     "<title>U</title></item ></channel>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(utf8(d.title), "C");
         // Three start tags count: one with an attribute, one that closes itself and one with a
         // line break before its greater sign. The self-closing one uses up index 1 but opens
         // nothing, so it stays blank and the title U lands at index 2.
         EXPECT_EQ(d.itemCount, 3);
         EXPECT_EQ(utf8(d.items.at(0).title), "T");
         EXPECT_EQ(d.items.at(1), Typ_RSS20Item{});
         EXPECT_EQ(utf8(d.items.at(2).title), "U");
     }},
    {"itemsAfterTheChannelAndInsideTextsAreCountedButBlank",
     "<channel><description>a <item> b</description><item><title>1</title></item></channel>"
     "<item><title>late</title></item>",
     [](const Typ_RSS20Info& d) {
         // The count covers the whole buffer, while the walk takes the description as one text and
         // stops at the end of the channel. So three starts are counted, but the walk meets just
         // one of them, and that one fills index 0; the blanks are left over at the end rather
         // than at the place of the uncollected tags.
         ASSERT_EQ(d.itemCount, 3);
         ASSERT_EQ(d.items.size(), 3u);
         EXPECT_EQ(utf8(d.description), "a <item> b");
         EXPECT_EQ(utf8(d.items[0].title), "1");
         EXPECT_EQ(d.items[1], Typ_RSS20Item{});
         EXPECT_EQ(d.items[2], Typ_RSS20Item{});
     }},
    {"withoutChannelOnlyTheItemCountIsSet", "<rss><title>x</title><item><title>y</title></item></rss>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(d.title, u"");
         // The count does not wait for a channel to open, the filling does. That is why one item
         // exists here and is blank.
         EXPECT_EQ(d.itemCount, 1);
         EXPECT_EQ(d.items.at(0), Typ_RSS20Item{});
     }},
    {"imageAndTextinputKeepTheirOwnElements",
     "<channel><image><url>u</url><title>I</title><link>l</link><width>88</width><height>31</height>"
     "<description>d</description></image><textInput><title>S</title><description>sd</description>"
     "<name>q</name><link>sl</link></textInput><title>C</title></channel>",
     [](const Typ_RSS20Info& d) {
         // The members stand in the order url, title, link, width, height, description, as the
         // plain walk further down assigns them.
         EXPECT_EQ(d.image, (Typ_Text6{u"u", u"I", u"l", u"88", u"31", u"d"}));
         EXPECT_EQ(d.textinput, (Typ_RSS20TextInput{u"S", u"sd", u"q", u"sl"}));
         EXPECT_EQ(utf8(d.title), "C");
     }},
    {"openItemHidesChannelElements", "<channel><item><language>ja</language><title>t</title></item></channel>",
     [](const Typ_RSS20Info& d) {
         // An open item takes its own elements and passes over others, so the language is lost to
         // the channel as well, while the title after it still reaches the item.
         EXPECT_EQ(d.language, u"");
         EXPECT_EQ(utf8(d.items.at(0).title), "t");
     }},
    {"openImageStillSeesItemStartButNotChannelElements",
     "<channel><image><language>ja</language><item><title>t</title></item></image></channel>",
     [](const Typ_RSS20Info& d) {
         // The walk looks for an item start before it tries the image's elements. The item
         // therefore opens inside the image, and from then on the title belongs to the item, which
         // leaves the image's title, text2, blank.
         EXPECT_EQ(d.language, u"");
         EXPECT_EQ(d.image.text2, u"");
         EXPECT_EQ(utf8(d.items.at(0).title), "t");
     }},
    {"everythingAfterTheChannelEndIsIgnored", "<channel><title>a</title></channel><channel><title>b</title>",
     [](const Typ_RSS20Info& d) { EXPECT_EQ(utf8(d.title), "a"); }},
    {"laterElementReplacesEarlier",
     "<channel><title>a</title><title>b</title><item><category>X</category><category>Y</category></item>"
     "</channel>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(utf8(d.title), "b");
         // A second category replaces the whole list instead of adding to it, so the count is 1
         // and not 2.
         EXPECT_EQ(d.items.at(0).category.nameCount, 1);
         EXPECT_EQ(utf8(d.items.at(0).category.names), std::vector<std::string>{"Y"});
     }},
    {"allItemElements",
     "<channel><item><title>t</title><link>l</link><description>d</description><author>a</author>"
     "<category domain=\"dm\">A/B</category><comments>c</comments>"
     "<enclosure url=\"u\" length=\"12\" type=\"audio/mpeg\"/><guid isPermaLink=\"false\">id-1</guid>"
     "<pubDate>p</pubDate><source url=\"s\">Name</source></item></channel>",
     [](const Typ_RSS20Info& d) {
         const Typ_RSS20Item& i = d.items.at(0);
         // Joins six fields in a fixed order, one letter each, so a single comparison shows which
         // field is blank or has taken another's text.
         EXPECT_EQ(
             utf8(i.title) + utf8(i.link) + utf8(i.description) + utf8(i.author) + utf8(i.comments) + utf8(i.pubDate),
             "tldacp");
         EXPECT_EQ(i.category.domain, u"dm");
         EXPECT_EQ(utf8(i.category.names), (std::vector<std::string>{"A", "B"}));
         EXPECT_EQ(i.enclosure, (Typ_Text3{u"u", u"12", u"audio/mpeg"}));
         // For guid and source the first text is the element's content and the second its
         // attribute.
         EXPECT_EQ(i.guid, (Typ_Text2{u"id-1", u"false"}));
         EXPECT_EQ(i.source, (Typ_Text2{u"Name", u"s"}));
     }},
    {"textsKeepEntitiesAndCdata",
     "<channel><title>Tom &amp; Jerry</title><description><![CDATA[<b>x</b>]]></description></channel>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(utf8(d.title), "Tom &amp; Jerry");
         EXPECT_EQ(utf8(d.description), "<![CDATA[<b>x</b>]]>");
     }},
    {"skipHoursAndDays",
     "<channel><skipHours><hour>0</hour><hour> 2 3 </hour><hour>24</hour><hour>007</hour></skipHours>"
     "<skipDays><day>Sunday</day><day>SATURDAY</day><day>monday</day><day> Friday</day>"
     "<day>\r\nTuesday\r\n</day></skipDays></channel>",
     [](const Typ_RSS20Info& d) {
         // Blanks between digits are skipped, so " 2 3 " reads as 23, and leading zeros do not
         // matter, so 007 reads as 7. The 24 adds no index of its own and, unlike an hour without
         // digits, does not stop the reader, since the 007 after it is still taken.
         EXPECT_EQ(setIndexes(d.skipHours), (std::vector<int>{0, 7, 23}));
         // Sunday is index 0 and Saturday 6, in either case of letters. A leading blank is
         // tolerated, as Friday shows, but a name wrapped in line breaks is not matched: Tuesday
         // would be index 2 and is missing.
         EXPECT_EQ(setIndexes(d.skipDays), (std::vector<int>{0, 1, 5, 6}));
     }},
    {"hourWithoutDigitsStopsTheHoursButNotTheWalk",
     "<channel><skipHours><hour>5</hour><hour>x</hour><hour>7</hour></skipHours><ttl>60</ttl></channel>",
     [](const Typ_RSS20Info& d) {
         // The hour read before the bad one stays set and the one after it is never reached. The
         // reader's failure does not end the parse, so the ttl that follows is still read.
         EXPECT_EQ(setIndexes(d.skipHours), std::vector<int>{5});
         EXPECT_EQ(d.ttl, u"60");
     }},
    {"hourBeyond32BitsStopsTheHours",
     "<channel><skipHours><hour>1</hour><hour>2147483648</hour><hour>2</hour></skipHours></channel>",
     [](const Typ_RSS20Info& d) { EXPECT_EQ(setIndexes(d.skipHours), std::vector<int>{1}); }},
    {"channelCategoryAndCloud",
     "<channel><category domain=\"d\"></category><cloud protocol=\"x\" port=\"\" path=\"/p\" "
     "registerProcedure=\"r\" domain=\"dm\" /></channel>",
     [](const Typ_RSS20Info& d) {
         // An empty category has a count of 0, yet its list holds one blank entry. Code that uses
         // the names has to go by the count, not by the size of the list.
         EXPECT_EQ(d.category.nameCount, 0);
         EXPECT_EQ(d.category.names, TextList{u""});
         EXPECT_EQ(d.category.domain, u"d");
         // The members are in the order domain, port, path, registerProcedure, protocol, whatever
         // the order of the attributes in the tag. An attribute with an empty value reads the same
         // as one that is absent.
         EXPECT_EQ(d.cloud, (Typ_RSS20Cloud{u"dm", u"", u"/p", u"r", u"x"}));
     }},
    {"rss091ReadsLikeRss20",
     "<?xml version=\"1.0\"?><rss version=\"0.91\"><channel><title>T</title><link>L</link>"
     "<description>D</description><language>en-us</language><rating>r</rating><image><title>I</title>"
     "<url>U</url><link>IL</link></image><item><title>it</title><link>il</link></item></channel></rss>",
     [](const Typ_RSS20Info& d) {
         EXPECT_EQ(utf8(d.title) + utf8(d.link) + utf8(d.description) + utf8(d.language) + utf8(d.rating), "TLDen-usr");
         // Title comes before url in this feed, but the fields are filled by element name, so the
         // url is still first. The three elements the feed lacks stay blank.
         EXPECT_EQ(d.image, (Typ_Text6{u"U", u"I", u"IL", u"", u"", u""}));
         EXPECT_EQ(d.itemCount, 1);
         EXPECT_EQ(utf8(d.items.at(0).link), "il");
     }},
};

INSTANTIATE_TEST_SUITE_P(Walk, Rss20Document, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A skipHours reader that fails lets the walk read what stands inside it; one that reaches its end tag
// takes the walk past it. Whether it fails is told from the hours without running it, also for a
// reader that starts inside an hour opened before it and converts only the digits after its own.
TEST(Rss20Parse, walkReadsInsideASkipHoursOnlyWhenItsReaderFails) {
    // Long enough to keep the digits far from the tags around them. With the padding on both sides
    // the single 9 must still be found; with the padding alone there is no digit and the reader
    // must fail.
    const std::string padding(40, '.');
    const struct {
        std::string channel;
        // Tells whether the reader succeeded: an empty title means the walk jumped past the end of
        // the skipHours, T means the reader failed and the walk went in. For example 2147483648 is
        // one above the largest 32-bit signed value and fails, while 2147483647 behind a run of
        // zeros does not, so the length of the digits alone decides nothing.
        const char16_t* title;
    } cases[] = {
        {"<skipHours><hour>7</hour><title>T</title></skipHours>", u""},
        {"<skipHours><hour>2147483648</hour><title>T</title></skipHours>", u"T"},
        {"<skipHours><hour>000000000002147483647</hour><title>T</title></skipHours>", u""},
        {"<skipHours><hour>" + padding + "9" + padding + "</hour><title>T</title></skipHours>", u""},
        {"<skipHours><hour>" + padding + "</hour><title>T</title></skipHours>", u"T"},
        {"<hour>99999999999<skipHours><hour>7</hour><title>T</title></skipHours>", u""},
        {"<hour>7<skipHours><hour>99999999999</hour><title>T</title></skipHours>", u"T"},
        {"<hour>7" + padding + "<skipHours><hour>" + padding + "</hour><title>T</title></skipHours>", u"T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse("<channel>" + c.channel + "</channel>", false).title, c.title) << c.channel;
}

// Item start tags are counted in either case and wherever they stand in the words the count reads,
// but not inside comments, processing instructions or CDATA sections, nor tags that only begin so.
TEST(Rss20Parse, itemsAreCountedOutsideOpaqueSectionsWhereverTheyStand) {
    // The ten paddings shift the tags one byte at a time, so that a start tag falls on each offset
    // of a word of up to eight bytes and also across the border between two words.
    for (size_t pad = 0; pad <= 9; ++pad) {
        // The three that count are the upper-case one, the one right after the x tag and the
        // mixed-case one at the end. The starts inside the comment, the processing instruction and
        // the CDATA section are hidden, and the i and items tags have other names.
        const std::string xml = "<rss><channel>" + std::string(pad, ' ') +
                                "<ITEM/><!-- <item/> --><x><item/><?pi <item/> ?><i/><![CDATA[<item/>]]><items/>"
                                "<Item>t</Item></channel>";
        EXPECT_EQ(parse(xml).itemCount, 3) << pad;
    }
}

TEST(Rss20Parse, newlineFlagNormalisesElementTextsButNotReaderValues) {
    const std::string xml =
        "<channel><title>\na\nb\rc\n</title><item><guid>\nx\ny\n</guid><category>\nA\nB\n</category></item>"
        "</channel>";
    const Typ_RSS20Info withFlag = parse(xml, true);
    // One line break is dropped at each end of the text, then the lone line feed and the lone
    // carriage return inside both become a CR LF pair. Without the flag, below, the outer breaks
    // are still dropped but the inner ones stay as they were.
    EXPECT_EQ(withFlag.title, u"a\r\nb\r\nc");
    EXPECT_EQ(withFlag.items.at(0).guid.text1, u"x\ny");
    // A line break does not separate names, so A and B stay together as one name.
    EXPECT_EQ(withFlag.items.at(0).category.names, TextList{u"A\nB"});
    EXPECT_EQ(parse(xml, false).title, u"a\nb\rc");
}

TEST(Rss20Parse, secondParseStartsFromAnEmptyDocument) {
    // One object is used for both parses on purpose: the second feed has no language, days or
    // items, so whatever the first one set would show up if the document were not cleared.
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf("<channel><language>ja</language><skipDays><day>Monday</day></skipDays>"
                          "<item></item><item></item></channel>"),
                  false);
    ASSERT_TRUE(lib.Fnc_ParseRSS20());
    ASSERT_EQ(lib.Fnc_GetRSS20Info().itemCount, 2);
    lib.setBuffer(bytesOf("<channel><title>t</title></channel>"), false);
    ASSERT_TRUE(lib.Fnc_ParseRSS20());
    const Typ_RSS20Info d = lib.Fnc_GetRSS20Info();
    EXPECT_EQ(d.language, u"");
    EXPECT_EQ(setIndexes(d.skipDays), std::vector<int>{});
    EXPECT_EQ(d.itemCount, 0);
    // The list keeps one blank item even when none was counted, so its size must not be taken for
    // the number of items.
    EXPECT_EQ(d.items.size(), 1u);
}

TEST(Rss20Parse, leavesTheOtherDocumentsAlone) {
    Mdl_Rss_Ex lib;
    Typ_RSS10Info rss10;
    rss10.title = u"kept";
    ASSERT_TRUE(lib.Fnc_SetRSS10Info(rss10));
    lib.setBuffer(bytesOf("<channel><title>t</title></channel>"), false);
    ASSERT_TRUE(lib.Fnc_ParseRSS20());
    EXPECT_EQ(lib.Fnc_GetRSS10Info().title, u"kept");
}

TEST(Rss20Parse, emptyAndTruncatedBuffersGiveEmptyDocuments) {
    // Each feed is cut off at a different point: before a tag, inside a tag name, after a start
    // tag, inside an open item and inside an attribute. The parse must still report success, which
    // parse() checks, and must not keep a half-read value.
    for (const char* xml : {"", "<", "<channel", "<channel><title>", "<channel><item>", "<channel><category dom"}) {
        SCOPED_TRACE(xml);
        const Typ_RSS20Info d = parse(xml);
        EXPECT_EQ(d.title, u"");
        EXPECT_EQ(d.category.domain, u"");
        EXPECT_GE(d.items.size(), 1u);
    }
}

// ---- Element readers on their own ----------------------------------------------------------------

struct ReaderFixture {
    // Must be declared before the parser, which is made from it while the members are being
    // initialised. The buffer is set afterwards, in the constructor body, so the parser has to
    // work on what the workbench holds at the time of a call.
    testing_support::Workbench lib;
    Rss20Parser parser = lib.rss20Parser();
    std::string xml;
    explicit ReaderFixture(std::string text) : xml(std::move(text)) { lib.setBuffer(bytesOf(xml), false); }
    // Gives the position of the first match, which is the same in the text and in the buffer since
    // the bytes are copied unchanged. The needle has to occur: a failed search turns into -1
    // before the offset is added, which could pass for a real expected value.
    int32_t at(std::string_view needle, int32_t offset = 0) const {
        return static_cast<int32_t>(xml.find(needle)) + offset;
    }
};

struct CategoryCase {
    const char* label;
    // Holds the bytes as they stand in the buffer, Shift_JIS where they are not ASCII, while the
    // expected names are UTF-8.
    std::string xml;
    std::vector<std::string> names;
    int32_t nameCount;
    std::string domain;
    std::string endBefore;  // End is the byte before the first match of this; empty: End stays at 0
};

void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.xml); }

class CategoryReader : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryReader, splitsTheValueAtSlashes) {
    const CategoryCase& c = GetParam();
    ReaderFixture f(c.xml);
    Typ_RSS20CategoryList category;
    // A leftover name and an end of -1 prove that the reader overwrites both, even for a tag it
    // cannot finish, where the list becomes one blank name and the end becomes the start position
    // 0.
    category.names = {u"stale"};
    int32_t end = -1;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Category(0, category, end));
    EXPECT_EQ(utf8(category.names), c.names);
    EXPECT_EQ(category.nameCount, c.nameCount);
    EXPECT_EQ(utf8(category.domain), c.domain);
    EXPECT_EQ(end, c.endBefore.empty() ? 0 : f.at(c.endBefore, -1));
}

// Outer spaces go first and then one line break at each end, and the spaces that this exposes
// stay: two spaces, break, A, space, break, space becomes "A ". CDATA markers are removed before
// the split, so the C before an empty section and the D after it join to CD. A value without
// double quotes runs to the greater sign, which keeps single quotes as part of it. A self-closing
// tag has no content of its own, so the gap up to the next tag is read as its name.
INSTANTIATE_TEST_SUITE_P(
    Values, CategoryReader,
    ::testing::Values(
        CategoryCase{"oneName", "<category>News</category>", {"News"}, 1, "", "</"},
        CategoryCase{"domainAndParts", "<category domain=\"d\">A/B</category>", {"A", "B"}, 2, "d", "</"},
        CategoryCase{"blankPartsDropped", "<category>A/ /B/</category>", {"A", "B"}, 2, "", "</"},
        CategoryCase{"onlySlashes", "<category>/ /</category>", {""}, 0, "", "</"},
        CategoryCase{"shiftJisNames",
                     "<category>\x93\xfa\x96\x7b / \x8c\xea</category>",
                     {"\xe6\x97\xa5\xe6\x9c\xac", "\xe8\xaa\x9e"},
                     2,
                     "",
                     "</"},
        CategoryCase{"spacesTrimmedThenOneBreak", "<category>  \nA \n </category>", {"A "}, 1, "", "</"},
        CategoryCase{"emptyDomainValue", "<category domain=\"\">x</category>", {"x"}, 1, "", "</"},
        CategoryCase{"singleQuotesKept", "<category domain='d'>x</category>", {"x"}, 1, "'d'", "</"},
        CategoryCase{"unquotedValueRunsToGreater", "<category domain=a b>x</category>", {"x"}, 1, "a b", "</"},
        CategoryCase{"spaceBeforeEqualsIsNoAttribute", "<category domain =\"d\">x</category>", {"x"}, 1, "", "</"},
        CategoryCase{"attributeNameAnyCase", "<category DOMAIN=\"d\">x</category>", {"x"}, 1, "d", "</"},
        CategoryCase{"cdataMarkersDropped",
                     "<category><![CDATA[A/B]]>/C<![CDATA[]]>D</category>",
                     {"A", "B", "CD"},
                     3,
                     "",
                     "</"},
        CategoryCase{"cdataAmidText", "<category>x<![CDATA[ y ]]> / z</category>", {"x y", "z"}, 2, "", "</"},
        CategoryCase{"contentEndsAtNestedTag", "<category>a<b>c</b></category>", {"a"}, 1, "", "<b>"},
        CategoryCase{"emptyElementTakesTheGapAfterIt", "<category domain=\"d\"/>\t<next>", {"\t"}, 1, "d", "<next>"},
        CategoryCase{"noGreaterSign", "<category domain=\"d\" ", {""}, 0, "d", ""},
        CategoryCase{"noLessThanAfterTheTag", "<category domain=\"d\">A/B", {""}, 0, "d", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The names are split where they stand in the buffer unless the bytes could read otherwise than
// their text; both ways must agree on every content, Shift_JIS characters and stand-ins included.
TEST(Rss20CategoryNames, splitInTheBufferAgreesWithTheWholeText) {
    // Chosen for the places where bytes and characters can part ways. The lone \x81 is a Shift_JIS
    // lead byte that may join with whatever piece comes next, such as a letter, and \x81\x5c ends
    // in a byte that would be a backslash on its own. The CDATA markers come singly, so sections
    // may stay open or end without having begun.
    const std::vector<std::string> pieces{
        "a",    " ",    "/",    "\r", "\n",        "\r\n", "\x93\xfa\x96\x7b", "\x81\x5c",
        "\x81", "\xb1", "\xff", "?",  "<![CDATA[", "]]>",  "<![cdata[x/y]]>"};
    // The fixed seed makes a failure repeatable on the same standard library.
    std::mt19937 random(12);
    int splitInBuffer = 0;
    for (int run = 0; run < 3000; ++run) {
        std::string content;
        for (int n = std::uniform_int_distribution(0, 12)(random); n > 0; --n)
            content += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        const std::string xml = "<category>" + content + "</category>";
        SCOPED_TRACE(::testing::PrintToString(xml));
        // Has to be filled from the finished xml, since it records byte positions in the buffer,
        // with the opening tag included, and not positions within the content.
        OriginalCharacters standIns;  // every '?' stands for a character the code page lacks
        for (size_t at = xml.find('?'); at != std::string::npos; at = xml.find('?', at + 1))
            standIns.add(at, U'\u00e9');
        testing_support::Workbench lib;
        lib.buffer.replace(bytesOf(xml), false, std::move(standIns));
        const Scanner scan = lib.scanner();
        const rss20::ContentElement element = rss20::scanContentElement(scan.bytes(), 0, "domain");
        if (element.contentEnd == rss20::kNone) continue;
        // No value means that the bytes could not be split in place and the names must come from
        // the whole text instead.
        const auto fromBytes = rss20::categoryNamesFromBytes(scan, element.contentStart, element.contentEnd);
        const bool readable = content.find('<') == std::string::npos && content.find("\x81/") == std::string::npos &&
                              content.find("\x81\r") == std::string::npos &&
                              content.find("\x81\n") == std::string::npos &&
                              content.find("\x81 ") == std::string::npos && content.find("\x81?") == std::string::npos;
        if (readable) {
            EXPECT_TRUE(fromBytes.has_value());
        }
        if (!fromBytes) continue;
        ++splitInBuffer;
        EXPECT_EQ(utf8(*fromBytes), utf8(rss20::categoryNamesFromText(scan, element.contentStart, element.contentEnd)));
    }
    // Guards against a test that passes by comparing nothing: if the split in the buffer gave up
    // nearly always, the loop would skip its comparison and still succeed.
    EXPECT_GT(splitInBuffer, 500);
}

TEST(Rss20Readers, guidAndSourceKeepTheirTextUntrimmed) {
    ReaderFixture f("<guid isPermaLink=\"true\">\r\n id \r\n</guid><source url=\"http://s/\"> A/B </source>");
    Typ_Text2 guid, source;
    int32_t end = 0;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Guid(0, guid, end));
    // One line break goes at each end, but the blanks inside them stay, unlike in a category,
    // where blanks are trimmed.
    EXPECT_EQ(guid, (Typ_Text2{u" id ", u"true"}));
    EXPECT_EQ(end, f.at("</guid>", -1));
    // The start and the returned end are both positions in the buffer, not in the element, so a
    // second element can be read from the same fixture. The slash in the source's content does not
    // split it.
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Source(f.at("<source"), source, end));
    EXPECT_EQ(source, (Typ_Text2{u" A/B ", u"http://s/"}));
    EXPECT_EQ(end, f.at("</source>", -1));
}

TEST(Rss20Readers, cloudAndEnclosureReadTheStartTagOnly) {
    ReaderFixture f(
        "<cloud domain=\"d\" port=\"80\" path=\"/p\" registerProcedure=\"r\" protocol=\"x\" />"
        "<enclosure type=\"t\" url=\"u\" length=\"1\">ignored</enclosure>");
    Typ_RSS20Cloud cloud;
    Typ_Text3 enclosure;
    int32_t end = 0;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Cloud(0, cloud, end));
    EXPECT_EQ(cloud, (Typ_RSS20Cloud{u"d", u"80", u"/p", u"r", u"x"}));
    // The end is the greater sign itself, one byte after the slash. For the enclosure as well it
    // is the greater sign of the start tag, so the content after it is left for the walk to go
    // through.
    EXPECT_EQ(end, f.at("/>", 1));
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Enclosure(f.at("<enclosure"), enclosure, end));
    EXPECT_EQ(enclosure, (Typ_Text3{u"u", u"1", u"t"}));
    EXPECT_EQ(end, f.at(">ignored"));
}

TEST(Rss20Readers, aGreaterSignEndsOnlyTheFirstOpenValue) {
    // Unquoted values run on over the blanks; at the `>` the first open value ends and the tag with
    // it, so the second never ends and stays empty.
    ReaderFixture f("<cloud domain=a port=b>");
    Typ_RSS20Cloud cloud;
    int32_t end = 0;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Cloud(0, cloud, end));
    EXPECT_EQ(cloud.domain, u"a port=b");
    EXPECT_EQ(cloud.port, u"");
    EXPECT_EQ(end, f.at(">"));
}

TEST(Rss20Readers, startTagWithoutEndKeepsTheStart) {
    ReaderFixture f("<enclosure url=\"u\" length=\"3");
    Typ_Text3 enclosure;
    int32_t end = -1;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20Enclosure(0, enclosure, end));
    // The url is complete at its closing quote and is kept, although the tag never ends. The
    // length was still open when the buffer ran out, so it stays blank instead of giving 3.
    EXPECT_EQ(enclosure, (Typ_Text3{u"u", u"", u""}));
    EXPECT_EQ(end, 0);
}

TEST(Rss20Readers, skipHoursEndsAtItsEndTagAndFailsOnABadHour) {
    ReaderFixture good("<skipHours><hour>1</hour><HOUR>2</HOUR></SKIPHOURS>");
    std::array<bool, 24> hours{};
    // An hour set beforehand must be gone after the read, which shows that the reader clears the
    // array instead of adding to it.
    hours[9] = true;
    int32_t end = 0;
    ASSERT_TRUE(good.parser.Fnc_ReadRSS20SkipHours(0, hours, end));
    EXPECT_EQ(setIndexes(hours), (std::vector<int>{1, 2}));
    // Offset 10 is the last letter of the end tag's name, so the walk goes on at the greater sign.
    // The hours and the end tag are recognised in any case.
    EXPECT_EQ(end, good.at("</SKIPHOURS>", 10));

    ReaderFixture bad("<skipHours><hour>3</hour><hour></hour></skipHours>");
    // A failure keeps the hours read before the bad one and puts the end back to the start,
    // replacing the end left by the reader above. That lets the walk continue inside the element.
    EXPECT_FALSE(bad.parser.Fnc_ReadRSS20SkipHours(0, hours, end));
    EXPECT_EQ(setIndexes(hours), std::vector<int>{3});
    EXPECT_EQ(end, 0);

    ReaderFixture open("<skipHours><hour>4</hour>");
    // A missing end tag is no failure: the hours count and the call succeeds, but the end stays at
    // the start because there is nothing to jump past.
    EXPECT_TRUE(open.parser.Fnc_ReadRSS20SkipHours(0, hours, end));
    EXPECT_EQ(setIndexes(hours), std::vector<int>{4});
    EXPECT_EQ(end, 0);
}

TEST(Rss20Readers, skipDaysTakesTheTextUpToTheNextGreaterSign) {
    ReaderFixture f(
        "<skipDays><day>Wednesday</day><day>Thu<b>rsday</day><day>Friday>x</day><day>sunday</day>"
        "</skipDays>");
    std::array<bool, 7> days{};
    int32_t end = 0;
    ASSERT_TRUE(f.parser.Fnc_ReadRSS20SkipDays(0, days, end));
    EXPECT_EQ(setIndexes(days), (std::vector<int>{2, 4, 6}));
    // As with the hours, the end is the last letter of the end tag's name and not its greater
    // sign.
    EXPECT_EQ(end, f.at("</skipDays>", 9));
}

TEST(Rss20Readers, arrayBounds) {
    int32_t count = -1, upper = -1, lower = -1;
    // An empty list gives zeros for all three values, so its upper bound of 0 looks the same as
    // that of a list with one entry, and the count has to tell them apart. Three names give a
    // count of 3 and bounds from 0 to 2. A last argument of 2 is refused, and the refusal sets the
    // values back to 0 rather than leaving the previous ones.
    EXPECT_TRUE(Rss20Parser::Fnc_GetArrayBounds({}, count, upper, lower, 0));
    EXPECT_EQ(std::vector<int32_t>({count, upper, lower}), std::vector<int32_t>({0, 0, 0}));
    EXPECT_TRUE(Rss20Parser::Fnc_GetArrayBounds({u"a", u"b", u"c"}, count, upper, lower, 1));
    EXPECT_EQ(std::vector<int32_t>({count, upper, lower}), std::vector<int32_t>({3, 2, 0}));
    EXPECT_FALSE(Rss20Parser::Fnc_GetArrayBounds({u"a", u"b", u"c"}, count, upper, lower, 2));
    EXPECT_EQ(std::vector<int32_t>({count, upper, lower}), std::vector<int32_t>({0, 0, 0}));
}

// ---- The parser against a plain walk -------------------------------------------------------------
//
// The walk exactly as the rules tell it: every position in turn, every reader run at every element it
// takes, its field overwritten each time, the walk going on after the reader's end.

class PlainWalk {
public:
    // The members are initialised in the order of their declaration, so the readers are made from
    // the workbench before it has its buffer, which the body then supplies. The extents are built
    // on a view into the library's own buffer, so the library must outlive this object and keep
    // its buffer unchanged until the walk is done.
    explicit PlainWalk(Mdl_Rss_Ex& lib)
        : lib_(lib), readers_(bench_.rss20Parser()), extents_(ByteView{lib.buffer().data(), lib.bufferLength()}) {
        bench_.setBuffer(lib.buffer(), lib.newlineFlag());
    }

    // Makes two passes, one to count the items and size the list, one to fill the fields. The
    // state flags and the document are not reset at the start, so an object serves for one run.
    Typ_RSS20Info run() {
        const int32_t length = lib_.bufferLength();
        int32_t items = 0;
        for (int32_t p = 0; p <= length - 1; ++p) {
            // The end found is the last byte of the section, and the loop's increment then steps
            // past it. Item starts inside comments and CDATA sections are hidden from the count
            // this way.
            if (const int32_t opaque = markup::opaqueEnd(bytes(), p); opaque >= 0)
                p = opaque;
            else if (itemStartEnd(p) >= 0)
                ++items;
        }
        doc_.itemCount = items;
        // At least one blank item is made even for a count of 0, as the parser does, or the two
        // documents would differ for feeds without items.
        doc_.items.assignBlank(static_cast<size_t>(std::max(items, 1)));

        // Here q is the last byte used up, and each round goes on right after it; a step that
        // takes nothing leaves q at p and moves on by one byte. The order of the branches is the
        // rule itself: the channel's end stops the walk even inside an open item, an item start is
        // seen inside an open image or text input, and an open image hides a text input's start
        // but not the other way round.
        for (int32_t p = 0; p <= length - 1;) {
            int32_t q = p;
            if (const int32_t opaque = markup::opaqueEnd(bytes(), p); opaque >= 0) {
                q = opaque;
            } else if (!inChannel_) {
                if (lib_.Fnc_IsTagChannel(p, kOpeningTag)) inChannel_ = true;
            } else if (lib_.Fnc_IsTagChannel(p, kClosingTag)) {
                break;
            } else if (inItem_) {
                // An item start the count did not see (inside a CDATA section that a text reader
                // jumped into) fills no item of the array.
                const bool counted = itemNumber_ <= doc_.itemCount;
                q = itemStep(p, counted ? doc_.items.at(static_cast<size_t>(itemNumber_ - 1)) : stray_);
            } else if (const int32_t itemEnd = itemStartEnd(p); itemEnd >= 0) {
                // A slash right before the greater sign means the item closed itself. It still
                // takes a number, so that the items after it go to the right places in the list.
                inItem_ = lib_.buffer()[static_cast<size_t>(itemEnd - 1)] != '/';
                ++itemNumber_;
                q = itemEnd;
            } else if (inImage_) {
                q = imageStep(p);
            } else if (lib_.Fnc_IsTagImage(p, kOpeningTag)) {
                inImage_ = true;
                q = p + 5;
            } else if (inTextinput_) {
                q = textinputStep(p);
            } else if (lib_.Fnc_IsTagTextinput(p, kOpeningTag)) {
                inTextinput_ = true;
                q = p + 9;
            } else {
                q = channelStep(p);
            }
            p = q + 1;
        }
        return doc_;
    }

private:
    ByteView bytes() const { return {lib_.buffer().data(), lib_.bufferLength()}; }

    // `<item>`, `<item/>` or `<item` with attributes: the `>` that ends it, or -1.
    int32_t itemStartEnd(int32_t p) const {
        // The name has five bytes with its less sign, so the byte at p + 5 must end it; this
        // rejects items. A start tag without a greater sign gives -1 and is not an item either.
        if (spellsAt(bytes(), p, "<item") != Spelled::Yes || !endsName(p + 5)) return -1;
        return markup::startTagEnd(bytes(), p);
    }

    // A name that the end of the buffer cuts off has not ended, so the tag is not taken.
    bool endsName(int32_t p) const {
        if (p >= lib_.bufferLength()) return false;
        const uint8_t byte = lib_.buffer()[static_cast<size_t>(p)];
        return byte == '>' || byte == '/' || lib_.Fnc_IsWhiteByte(p);
    }

    // The recognizer answers and the name ends there: `<title>`, not `<titles>`.
    bool is(bool recognized, int32_t p, std::u16string_view name) const {
        // The 1 stands for the less sign: for title the byte looked at is p + 7 - 1, that is p +
        // 6, right after the last letter.
        return recognized && endsName(p + 1 + static_cast<int32_t>(name.size()));
    }

    // An element no row takes is passed over whole.
    int32_t unknown(int32_t p) const {
        // When the element has no end to jump to, the position is returned unchanged, so the walk
        // goes on through its contents and may still take elements from there.
        if (!markup::isElementStart(bytes(), p)) return p;
        const int32_t end = extents_.endOf(p);
        return end >= 0 ? end : p;
    }

    int32_t text(int32_t p, const std::u16string& name, RecordText& field) {
        int32_t end = p;
        std::u16string read;
        // The reading starts at the last letter of the name, since the less sign makes up for the
        // one position. The end is preset to p, and the field is overwritten whatever was read, so
        // a later blank element erases an earlier text.
        lib_.Fnc_GetElementText(p + static_cast<int32_t>(name.size()), name, read, end);
        field = read;
        return end;
    }

    int32_t itemStep(int32_t p, Typ_RSS20Item& item) {
        int32_t end = p;
        // The comma expression closes the item first and then yields the position to go on from;
        // the closing lines of the other steps do the same.
        if (const int32_t close = markup::endTagClose(bytes(), p, "item"); close >= 0) return inItem_ = false, close;
        // An item start inside an open item begins no new item. Returning p keeps it from
        // unknown(), which might jump over it whole, so its elements are read into the item
        // already open, while the first pass has counted it as one more.
        if (itemStartEnd(p) >= 0) return p;
        if (is(lib_.Fnc_IsTagTitle(p), p, u"title")) return text(p, u"title", item.title);
        if (is(lib_.Fnc_IsTagLink(p), p, u"link")) return text(p, u"link", item.link);
        if (is(lib_.Fnc_IsTagDescription(p), p, u"description")) return text(p, u"description", item.description);
        if (is(lib_.Fnc_IsTagAuthor(p), p, u"author")) return text(p, u"author", item.author);
        if (is(lib_.Fnc_IsTagCategory(p), p, u"category"))
            return readers_.Fnc_ReadRSS20Category(p, item.category, end), end;
        if (is(lib_.Fnc_IsTagComments(p), p, u"comments")) return text(p, u"comments", item.comments);
        if (is(lib_.Fnc_IsTagEnclosure(p), p, u"enclosure"))
            return readers_.Fnc_ReadRSS20Enclosure(p, item.enclosure, end), end;
        if (is(lib_.Fnc_IsTagGuid(p), p, u"guid")) return readers_.Fnc_ReadRSS20Guid(p, item.guid, end), end;
        if (is(lib_.Fnc_IsTagPubDate(p), p, u"pubDate")) return text(p, u"pubDate", item.pubDate);
        if (is(lib_.Fnc_IsTagSource(p), p, u"source")) return readers_.Fnc_ReadRSS20Source(p, item.source, end), end;
        return unknown(p);
    }

    int32_t imageStep(int32_t p) {
        // The numbered texts carry no names, so these lines fix which is which: url 1, title 2,
        // link 3, width 4, height 5, description 6.
        Typ_Text6& image = doc_.image;
        if (lib_.Fnc_IsTagImage(p, kClosingTag)) return inImage_ = false, p + 6;
        if (is(lib_.Fnc_IsTagUrl(p), p, u"url")) return text(p, u"url", image.text1);
        if (is(lib_.Fnc_IsTagTitle(p), p, u"title")) return text(p, u"title", image.text2);
        if (is(lib_.Fnc_IsTagLink(p), p, u"link")) return text(p, u"link", image.text3);
        if (is(lib_.Fnc_IsTagWidth(p), p, u"width")) return text(p, u"width", image.text4);
        if (is(lib_.Fnc_IsTagHeight(p), p, u"height")) return text(p, u"height", image.text5);
        if (is(lib_.Fnc_IsTagDescription(p), p, u"description")) return text(p, u"description", image.text6);
        return unknown(p);
    }

    int32_t textinputStep(int32_t p) {
        // While the text input is open, its title, description and link land here and not in the
        // channel's fields of the same names, because the walk tries this step before channelStep.
        Typ_RSS20TextInput& input = doc_.textinput;
        if (lib_.Fnc_IsTagTextinput(p, kClosingTag)) return inTextinput_ = false, p + 9;
        if (is(lib_.Fnc_IsTagTitle(p), p, u"title")) return text(p, u"title", input.title);
        if (is(lib_.Fnc_IsTagDescription(p), p, u"description")) return text(p, u"description", input.description);
        if (is(lib_.Fnc_IsTagName(p), p, u"name")) return text(p, u"name", input.name);
        if (is(lib_.Fnc_IsTagLink(p), p, u"link")) return text(p, u"link", input.link);
        return unknown(p);
    }

    int32_t channelStep(int32_t p) {
        Typ_RSS20Info& d = doc_;
        // The readers report where they ended through this, and their return value is dropped. A
        // failed skipHours comes back with its own start, so the walk steps into it and takes the
        // elements inside as the channel's.
        int32_t end = p;
        if (is(lib_.Fnc_IsTagTitle(p), p, u"title")) return text(p, u"title", d.title);
        if (is(lib_.Fnc_IsTagLink(p), p, u"link")) return text(p, u"link", d.link);
        if (is(lib_.Fnc_IsTagDescription(p), p, u"description")) return text(p, u"description", d.description);
        if (is(lib_.Fnc_IsTagLanguage(p), p, u"language")) return text(p, u"language", d.language);
        if (is(lib_.Fnc_IsTagCopyright(p), p, u"copyright")) return text(p, u"copyright", d.copyright);
        if (is(lib_.Fnc_IsTagManagingEditor(p), p, u"managingEditor"))
            return text(p, u"managingEditor", d.managingEditor);
        if (is(lib_.Fnc_IsTagWebMaster(p), p, u"webMaster")) return text(p, u"webMaster", d.webMaster);
        if (is(lib_.Fnc_IsTagPubDate(p), p, u"pubDate")) return text(p, u"pubDate", d.pubDate);
        if (is(lib_.Fnc_IsTagLastBuildDate(p), p, u"lastBuildDate")) return text(p, u"lastBuildDate", d.lastBuildDate);
        if (is(lib_.Fnc_IsTagCategory(p), p, u"category"))
            return readers_.Fnc_ReadRSS20Category(p, d.category, end), end;
        if (is(lib_.Fnc_IsTagGenerator(p), p, u"generator")) return text(p, u"generator", d.generator);
        if (is(lib_.Fnc_IsTagDocs(p), p, u"docs")) return text(p, u"docs", d.docs);
        if (is(lib_.Fnc_IsTagCloud(p), p, u"cloud")) return readers_.Fnc_ReadRSS20Cloud(p, d.cloud, end), end;
        if (is(lib_.Fnc_IsTagTtl(p), p, u"ttl")) return text(p, u"ttl", d.ttl);
        if (is(lib_.Fnc_IsTagRating(p), p, u"rating")) return text(p, u"rating", d.rating);
        if (is(lib_.Fnc_IsTagSkipHours(p), p, u"skipHours"))
            return readers_.Fnc_ReadRSS20SkipHours(p, d.skipHours, end), end;
        if (is(lib_.Fnc_IsTagSkipDays(p), p, u"skipDays"))
            return readers_.Fnc_ReadRSS20SkipDays(p, d.skipDays, end), end;
        return unknown(p);
    }

    Mdl_Rss_Ex& lib_;
    testing_support::Workbench bench_;  // the readers work on a copy of the library's buffer
    Rss20Parser readers_;
    markup::ElementExtents extents_;
    Typ_RSS20Info doc_;
    // Takes the elements of items that have no place in the list. It is never copied into the
    // document, so what it collects has no effect on the comparison.
    Typ_RSS20Item stray_;
    bool inChannel_ = false, inItem_ = false, inImage_ = false, inTextinput_ = false;
    // Counts from 1 once the first item has started, hence the - 1 when the list is indexed. An
    // open item therefore implies a number of at least 1.
    int32_t itemNumber_ = 0;
};

// The document without what it keeps beyond its fields, which the plain walk does not collect.
Typ_RSS20Info withoutKeptElements(Typ_RSS20Info document) {
    document.kept = {};
    document.imageKept = {};
    document.textinput.kept = {};
    document.keptNamespaces.clear();
    for (size_t i = 0; i < document.items.size(); ++i)
        if (document.items.isHeld(i)) document.items[i].kept = {};
    return document;
}

// Feeds stitched from pieces, unbalanced on purpose: tags without `>`, values without quotes, hours
// without digits, end tags that never come, readers started inside the stretch of an earlier one.
const std::vector<std::string> kAllPieces{"<channel>",
                                          "</channel>",
                                          "<item>",
                                          "</item>",
                                          "<item id=\"1\">",
                                          "<item/>",
                                          "</item >",
                                          "<x:ext a=\"1\">",
                                          "</x:ext>",
                                          "<titles>",
                                          "<!-- <title> -->",
                                          "<![CDATA[",
                                          "]]>",
                                          "<image>",
                                          "</image>",
                                          "<textinput>",
                                          "</textInput>",
                                          "<title>",
                                          "</title>",
                                          "<link>",
                                          "</link>",
                                          "<description>",
                                          "</description>",
                                          "<url>",
                                          "<name>",
                                          "T",
                                          "A/B",
                                          " / ",
                                          "<category",
                                          "<category>",
                                          "</category>",
                                          " domain=",
                                          " DOMAIN=\"",
                                          "\"",
                                          ">",
                                          "<",
                                          "/",
                                          " ",
                                          "\t",
                                          "\r\n",
                                          "\n",
                                          "'",
                                          "=",
                                          "<guid",
                                          " isPermaLink=",
                                          "</guid>",
                                          "<source",
                                          " url=",
                                          "</source>",
                                          "<enclosure",
                                          " length=",
                                          " type=",
                                          "<cloud",
                                          " port=",
                                          " path=",
                                          " registerProcedure=",
                                          " protocol=",
                                          "<skipHours>",
                                          "<skipHours",
                                          "</skipHours>",
                                          "<hour>",
                                          "</hour>",
                                          "1",
                                          "23",
                                          "7",
                                          "0",
                                          "24",
                                          "00000000000000000009",
                                          "99999999999",
                                          "x",
                                          "<skipDays>",
                                          "<skipDays",
                                          "</skipDays>",
                                          "<day>",
                                          "</day>",
                                          "Monday",
                                          "SUNDAY",
                                          " Friday",
                                          "<ttl>5</ttl>",
                                          "<language>",
                                          "</language>",
                                          "ja",
                                          "日本"};

// The pieces of the skip readers alone, so that readers starting inside an open hour or day are common.
const std::vector<std::string> kSkipPieces{"<skipHours>", "</skipHours>",
                                           "<hour>",      "</hour>",
                                           "0",           "00",
                                           "5",           "23",
                                           "24",          "2147483647",
                                           "2147483648",  "0000000000007",
                                           "x",           " ",
                                           "<skipDays>",  "</skipDays>",
                                           "<day>",       "</day>",
                                           "Monday",      ">",
                                           "\n",          "<ttl>1</ttl>"};

std::string generatedFeed(std::mt19937& random, const std::vector<std::string>& pieces) {
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 60);
    // About four feeds in five begin with an open channel, since nothing but the item count is
    // read without one. In the rest the full set of pieces may still open a channel later, but the
    // skip pieces contain none, so those feeds must give an empty document.
    std::string feed = random() % 5 ? "<channel>" : "";
    for (int n = count(random); n > 0; --n) feed += pieces[piece(random)];
    return feed;
}

// The set is passed by pointer to a table that lives as long as the program, and the name serves
// both as the test's suffix and as its printed form.
struct PieceSet {
    const char* name;
    const std::vector<std::string>* pieces;
};

void PrintTo(const PieceSet& set, std::ostream* os) { *os << set.name; }

class PlainWalkComparison : public ::testing::TestWithParam<PieceSet> {};

// Both sides get the same bytes and the same flag in separate library objects, so neither can see
// the other's state. The flag alternates from round to round, which gives each setting 4000 feeds.
// The first difference ends the test and prints its feed, which is all that is needed to replay
// the case on its own.
TEST_P(PlainWalkComparison, parserMatchesThePlainWalk) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 8000; ++round) {
        const std::string feed = generatedFeed(random, *GetParam().pieces);
        const bool newlineFlag = round % 2;
        Mdl_Rss_Ex fast;
        fast.setBuffer(bytesOf(feed), newlineFlag);
        fast.Fnc_ParseRSS20();
        Mdl_Rss_Ex plain;
        plain.setBuffer(bytesOf(feed), newlineFlag);
        const Typ_RSS20Info expected = PlainWalk(plain).run();
        ASSERT_EQ(withoutKeptElements(fast.Fnc_GetRSS20Info()), expected) << "feed: " << feed;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedFeeds, PlainWalkComparison,
                         ::testing::Values(PieceSet{"allPieces", &kAllPieces}, PieceSet{"skipPieces", &kSkipPieces}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rssex
