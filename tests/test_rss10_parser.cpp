// The RSS 1.0 parser: whole documents from inline feeds (only the fields a case is about are
// compared), the Dublin Core subject and content:encoded readers with their end positions, and those
// two readers checked against a plain byte-by-byte walk on many generated inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "record_json.hpp"
#include "rss10/rss10_parser.hpp"
#include "workbench.hpp"

namespace rssex {
namespace {

using Json = nlohmann::ordered_json;

// Takes the bytes as they are, without any conversion, so double-byte text and tags cut in the
// middle reach the parser unchanged.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Declares the modules under their customary prefixes. Tests about prefixes pass another root to
// rdf(), and tests about files that stop early append to this string directly so that no closing
// tag follows.
const std::string kRoot =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\"\n"
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\"\n"
    " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"\n"
    " xmlns:taxo=\"http://purl.org/rss/1.0/modules/taxonomy/\">\n";

// The end tag is added whatever the body holds, so a feed made here is never cut off at its end,
// even when an element inside it is left open.
std::string rdf(std::string_view body, const std::string& root = kRoot) {
    return root + std::string(body) + "</rdf:RDF>\n";
}

// The number of entries in this list, not the number of item elements, decides itemCount. The
// resources are numbered from 1 to go with item(1), item(2) and so on.
std::string itemList(int listed) {
    std::string list = "<items><rdf:Seq>";
    for (int i = 1; i <= listed; ++i) list += "<rdf:li rdf:resource=\"http://e.x/" + std::to_string(i) + "\" />";
    return list + "</rdf:Seq></items>";
}

// The list comes after the inner markup and is written even for 0, which gives an empty Seq. The
// start tag's address is what a parsed document then has in `about`.
std::string channel(std::string_view inner, int listed) {
    return "<channel rdf:about=\"http://e.x/\">\n" + std::string(inner) + itemList(listed) + "\n</channel>\n";
}

std::string item(int n, std::string_view extra = "") {
    const std::string id = std::to_string(n);
    return "<item rdf:about=\"http://e.x/" + id + "\"><title>T" + id + "</title><link>http://e.x/" + id + "</link>" +
           std::string(extra) + "</item>\n";
}

// Every key of `expected` must be in `actual` with a matching value; arrays must have the same
// length and match entry by entry. An empty object stands for a blank entry, which the JSON writes
// as {}.
void expectSubset(const Json& expected, const Json& actual, const std::string& path) {
    if (expected.is_object()) {
        // An empty object has no keys to go through, so without this check `{}` would match any
        // entry, filled or not.
        if (expected.empty() && actual != Json::object()) ADD_FAILURE() << path << " is not blank: " << actual.dump();
        if (!actual.is_object()) {
            ADD_FAILURE() << path << " is not an object: " << actual.dump();
            return;
        }
        for (const auto& [key, value] : expected.items()) {
            // The key must be known to exist before it is read: on a const JSON object, operator[]
            // has no defined result for a missing key.
            if (!actual.contains(key))
                ADD_FAILURE() << path << "." << key << " is missing";
            else
                expectSubset(value, actual[key], path + "." + key);
        }
    } else if (expected.is_array()) {
        // Lengths are compared first, both because a surplus entry is an error and because the
        // loop below indexes `actual` by the expected length. So `"items":[{},{}]` demands exactly
        // two blank items.
        if (!actual.is_array() || actual.size() != expected.size()) {
            ADD_FAILURE() << path << ": expected " << expected.size() << " entries, got " << actual.dump();
            return;
        }
        for (size_t i = 0; i < expected.size(); ++i)
            expectSubset(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
    } else {
        // Plain values end the recursion. The path built on the way down names the place, for
        // example document.items[1].title.
        EXPECT_EQ(actual, expected) << "at " << path;
    }
}

struct ParseCase {
    // Also used as the test's name, so it must be unique within the suite and contain only
    // letters, digits and underscores.
    const char* label;
    // The complete input, root element included.
    std::string file;
    // What the parse call returns. Odd markup alone doesn't make it false: among the cases here
    // only two do, and both files end in an unfinished tag inside the channel.
    bool result;
    const char* expected;  // JSON: the fields of the document this case is about
};

// A whole document is too long for a failure report; the label finds the row.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class ParseRss10 : public ::testing::TestWithParam<ParseCase> {};

// The fields are compared even when the result is wrong or is expected to be false, because a
// parse that stops early must still keep what it had read, such as the title T before the cut.
TEST_P(ParseRss10, fillsTheDocument) {
    const ParseCase& c = GetParam();
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(c.file), true);
    EXPECT_EQ(lib.Fnc_ParseRSS10(), c.result);
    expectSubset(Json::parse(c.expected), toJson(lib.Fnc_GetRSS10Info()), "document");
}

// The same module addresses as in kRoot, bound to other prefixes. With this root `d:title` is a
// Dublin Core title, while `dc:creator` and `content:encoded` belong to no module and must be left
// alone.
const std::string kUnusualRoot =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\"\n"
    " xmlns:d=\"http://purl.org/dc/elements/1.1/\" xmlns:syn=\"http://purl.org/rss/1.0/modules/syndication/\"\n"
    " xmlns:c=\"http://purl.org/rss/1.0/modules/content/\" xmlns:tx=\"http://purl.org/rss/1.0/modules/taxonomy/\">\n";

// All fifteen Dublin Core elements, each with its own short value, so two fields that were swapped
// would show. That is why coverage is `cv`: `co` is already the contributor.
const std::string kAllDublinCore =
    "<dc:title>ti</dc:title><dc:creator>cr</dc:creator><dc:subject>su</dc:subject>"
    "<dc:description>de</dc:description><dc:publisher>pu</dc:publisher><dc:contributor>co</dc:contributor>"
    "<dc:date>2024-01-02T03:04:05+09:00</dc:date><dc:type>ty</dc:type><dc:format>fo</dc:format>"
    "<dc:identifier>id</dc:identifier><dc:source>so</dc:source><dc:language>ja</dc:language>"
    "<dc:relation>re</dc:relation><dc:coverage>cv</dc:coverage><dc:rights>ri</dc:rights>";

// In the list entry case only two of four `rdf:li` tags count: one stands outside `items`, and
// `<rdf:li/>` has no white space after its name, while a space and a tab both do. A channel
// without its end tag gets the title T1, because reading runs on into the item and the later title
// replaces C; itemCount then stays 0. When `</items>` stands where `</item>` should, two listed
// items give one entry titled T2 and one blank. A file ending in `<` fails, but one ending in the
// complete tag `<a/>` does not.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParseRss10,
    ::testing::Values(
        ParseCase{"itemsBeyondTheListAreReadOver",
                  rdf(channel("<title>C</title>", 3) + item(1) + item(2) + item(3) + item(4)), true,
                  R"({"about":"http://e.x/","title":"C","itemCount":3,
                      "items":[{"title":"T1","link":"http://e.x/1"},{"title":"T2"},{"title":"T3"}]})"},
        ParseCase{"listedItemsWithoutElementStayBlank", rdf(channel("", 3) + item(1) + item(2)), true,
                  R"({"itemCount":3,"items":[{"title":"T1"},{"title":"T2"},{}]})"},
        ParseCase{"onlyListEntriesFollowedByWhiteCount",
                  rdf("<channel><rdf:li rdf:resource=\"out\"/><items><rdf:Seq><rdf:li/>"
                      "<rdf:li rdf:resource=\"a\"/><RDF:LI\trdf:resource=\"b\"/></rdf:Seq></items></channel>"),
                  true, R"({"itemCount":2,"items":[{},{}]})"},
        ParseCase{"fixedNameChildrenInAnyCase",
                  rdf("<channel rdf:about=\"c\"><TITLE>t</TITLE><Link>l</Link><DESCRIPTION>d</DESCRIPTION>"
                      "<IMAGE rdf:resource=\"i\"/><TextInput rdf:resource=\"s\"/><x:other>o</x:other>"
                      "<ITEMS><rdf:Seq><rdf:li rdf:resource=\"a\"/></rdf:Seq></ITEMS></CHANNEL>" +
                      item(1) +
                      "<image rdf:about=\"i\"><Title>I</Title><URL>u</URL><LINK>il</LINK></IMAGE>"
                      "<textinput rdf:about=\"s\"><TITLE>S</TITLE><Description>D</Description><NAME>q</NAME>"
                      "<Link>sl</Link></TEXTINPUT><title>out</title><name>out</name>"),
                  true,
                  R"({"title":"t","link":"l","description":"d","itemCount":1,"items":[{"title":"T1"}],
                      "image":{"title":"I","url":"u","link":"il"},
                      "textinput":{"about":"s","title":"S","description":"D","name":"q","link":"sl"}})"},
        ParseCase{"laterChannelTitleWins", rdf(channel("<title>first</title><title>second</title>", 0)), true,
                  R"({"title":"second"})"},
        ParseCase{"laterEmptyTitleEmptiesIt", rdf(channel("<title>first</title><title></title>", 0)), true,
                  R"({"title":""})"},
        ParseCase{"onlyFirstChannelAboutTaken",
                  rdf("<channel rdf:about=\"a\" rdf:about=\"b\"><title>C</title></channel>"), true,
                  R"({"about":"a","title":"C"})"},
        ParseCase{"channelReferencesAreSkipped",
                  rdf(channel("<image rdf:resource=\"http://e.x/i.png\" /><textinput rdf:resource=\"http://e.x/ref\" />"
                              "<link>http://e.x/</link>",
                              0)),
                  true, R"({"link":"http://e.x/","image":{"url":""},"textinput":{"about":""}})"},
        ParseCase{
            "imageAfterChannel",
            rdf(channel("", 0) + "<image rdf:about=\"http://e.x/i.png\"><title>I</title><url>http://e.x/i.png</url>"
                                 "<link>http://e.x/</link><dc:rights>r</dc:rights></image>"),
            true,
            R"({"image":{"title":"I","url":"http://e.x/i.png","link":"http://e.x/","dublinCore":{"rights":"r"}},
                      "title":""})"},
        ParseCase{"textinputAboutFromItsOwnStartTag",
                  rdf(channel("<textinput rdf:resource=\"http://e.x/ref\" />", 0) +
                      "<textinput rdf:about=\"http://e.x/search\"><title>S</title><description>D</description>"
                      "<name>q</name><link>http://e.x/s</link><dc:creator>cr</dc:creator></textinput>"),
                  true,
                  R"({"textinput":{"about":"http://e.x/search","title":"S","description":"D","name":"q",
                      "link":"http://e.x/s","dublinCore":{"creator":"cr"}}})"},
        ParseCase{"subjectsInFileOrder",
                  rdf(channel("<dc:subject>a</dc:subject>"
                              "<dc:subject><rdf:Description><taxo:topic rdf:resource=\"http://t/b\" />"
                              "<rdf:value>b</rdf:value></rdf:Description></dc:subject>"
                              "<dc:subject>c</dc:subject><dc:subject><rdf:Description>"
                              "<taxo:topic rdf:resource=\"http://t/d\" /></rdf:Description></dc:subject>"
                              "<dc:subject/>",
                              0)),
                  true,
                  R"({"dublinCore":{"subjectCount":5,"subjects":[{"value":"a","topic":""},
                      {"value":"b","topic":"http://t/b"},{"value":"c","topic":""},{"value":"","topic":"http://t/d"},{}]}})"},
        ParseCase{"allDublinCoreElementsOfAnItem", rdf(channel("", 1) + item(1, kAllDublinCore)), true,
                  R"({"items":[{"dublinCore":{"title":"ti","creator":"cr","subjectCount":1,
                      "subjects":[{"value":"su","topic":""}],"description":"de","publisher":"pu","contributor":"co",
                      "date":"2024-01-02T03:04:05+09:00","type":"ty","format":"fo","identifier":"id","source":"so",
                      "language":"ja","relation":"re","coverage":"cv","rights":"ri"}}]})"},
        ParseCase{"laterDublinCoreElementReplaces", rdf(channel("<dc:date>2001</dc:date><dc:date>2002</dc:date>", 0)),
                  true, R"({"dublinCore":{"date":"2002"}})"},
        ParseCase{"dublinCoreLocalNameAnyCasePrefixExact",
                  rdf(channel("<dc:TITLE>a</dc:TITLE><DC:creator>b</DC:creator>", 0)), true,
                  R"({"dublinCore":{"title":"a","creator":""}})"},
        ParseCase{"dcLanguageOnlyAsBareTag",
                  rdf(channel("<dc:language xml:lang=\"en\">en</dc:language>", 0) + "<image rdf:about=\"i\">" +
                      "<dc:language>ja</dc:language></image>"),
                  true, R"({"dublinCore":{"language":""},"image":{"dublinCore":{"language":"ja"}}})"},
        ParseCase{"syndicationOnlyUnderDeclaredPrefix",
                  rdf(channel("<sy:updatePeriod>hourly</sy:updatePeriod><syn:updateFrequency>2</syn:updateFrequency>"
                              "<syn:updateBase>2000-01-01T00:00+00:00</syn:updateBase>"
                              "<syn:other>x</syn:other><title>after</title>",
                              0),
                      "<rdf:RDF xmlns:syn=\"http://purl.org/rss/1.0/modules/syndication/\">"),
                  true,
                  R"({"title":"after","syndication":{"updatePeriod":"","updateFrequency":"2",
                      "updateBase":"2000-01-01T00:00+00:00"}})"},
        ParseCase{"contentEncodedVerbatim",
                  rdf(channel("", 1) + item(1,
                                            "<description>x\ny</description>"
                                            "<content:encoded>\n<![CDATA[<p>a</p>\nb]]>\n</content:encoded>")),
                  true, R"({"items":[{"description":"x\r\ny","content":{"encoded":"<![CDATA[<p>a</p>\nb]]>"}}]})"},
        ParseCase{"contentEncodedTagWithAttributeNotRead",
                  rdf(channel("", 1) + item(1, "<content:encoded xml:lang=\"ja\">X</content:encoded>")), true,
                  R"({"items":[{"content":{"encoded":""}}]})"},
        ParseCase{
            "modulesUnderUnusualPrefixes",
            rdf(channel("<d:title>dt</d:title><dc:creator>no</dc:creator><syn:updatePeriod>daily</syn:updatePeriod>"
                        "<d:subject><rdf:Description><tx:topic rdf:resource=\"http://t/1\" />"
                        "<rdf:value>v</rdf:value></rdf:Description></d:subject>",
                        1) +
                    item(1, "<c:encoded>enc</c:encoded><content:encoded>no</content:encoded>"),
                kUnusualRoot),
            true,
            R"({"dublinCore":{"title":"dt","creator":"","subjects":[{"value":"v","topic":"http://t/1"}]},
                      "syndication":{"updatePeriod":"daily"},"items":[{"content":{"encoded":"enc"}}]})"},
        ParseCase{"itemStartTagWithoutAttributesIsAnItem",
                  rdf(channel("", 1) + "<item><title>X</title></item>" + item(1)), true,
                  R"({"itemCount":1,"items":[{"title":"X"}]})"},
        ParseCase{"itemEndTagMayHaveSpaceBeforeItsBracket",
                  rdf(channel("", 2) + "<item rdf:about=\"1\"><title>A</title></item >" + item(2)), true,
                  R"({"itemCount":2,"items":[{"title":"A"},{"title":"T2"}]})"},
        ParseCase{"itemEndTagOfAnotherNameEndsNoItem",
                  rdf(channel("", 2) + "<item rdf:about=\"1\"><title>A</title></items>" + item(2)), true,
                  R"({"itemCount":2,"items":[{"title":"T2"},{}]})"},
        ParseCase{"noChannelGivesEmptyDocument", rdf("<item rdf:about=\"x\"><title>X</title></item>"), true,
                  R"({"about":"","title":"","itemCount":0,"items":[]})"},
        ParseCase{"channelWithoutEndTagHasNoItems",
                  rdf("<channel rdf:about=\"c\"><title>C</title>" + itemList(2) + item(1)), true,
                  R"({"about":"c","title":"T1","link":"http://e.x/1","itemCount":0,"items":[]})"},
        ParseCase{"channelListingNoItemsStillReadsImageAndTextinput",
                  rdf(channel("", 0) + "<image rdf:about=\"i\"><title>I</title></image>" +
                      "<textinput rdf:about=\"t\"><title>S</title></textinput>" + item(1)),
                  true, R"({"itemCount":0,"items":[],"image":{"title":"I"},"textinput":{"about":"t","title":"S"}})"},
        ParseCase{"fileEndingInsideChannelStops", kRoot + "<channel><title>T</title><items><rdf:Seq><rdf:l", false,
                  R"({"title":"T","itemCount":0,"items":[]})"},
        ParseCase{"bracketAsLastByteInsideChannelStops", kRoot + "<channel><title>T</title><", false,
                  R"({"title":"T"})"},
        ParseCase{"otherMarkupAtEndInsideChannelIsNotAnError", kRoot + "<channel><title>T</title><a/>", true,
                  R"({"title":"T"})"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

// Uses one object for three parses. Repeating the first feed shows that items and subjects aren't
// appended to those of the run before, and the second feed shows that nothing of the first
// survives.
TEST(ParseRss10, eachParseStartsFromAnEmptyDocumentAndRepeatsExactly) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(rdf(channel("<title>A</title><dc:subject>s</dc:subject>", 2) + item(1) + item(2))), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10());
    const Typ_RSS10Info first = lib.Fnc_GetRSS10Info();
    ASSERT_TRUE(lib.Fnc_ParseRSS10());
    EXPECT_EQ(lib.Fnc_GetRSS10Info(), first);

    // This feed has no title and no subject and lists one item instead of two, so leftovers would
    // show in each of these.
    lib.setBuffer(bytesOf(rdf(channel("<link>L</link>", 1))), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10());
    // Built up from a default document, so every field not set here is checked to be empty. The
    // one item is blank because the list names it but no item element follows.
    Typ_RSS10Info expected;
    expected.about = u"http://e.x/";
    expected.link = u"L";
    expected.itemCount = 1;
    expected.items.resize(1);
    EXPECT_EQ(lib.Fnc_GetRSS10Info(), expected);
}

// The parser looks for marks byte by byte, while Shift_JIS characters can take two bytes. Trail
// bytes start at 0x40, above `<` (0x3C) and `>` (0x3E), so they can't look like brackets, but they
// can equal letters and the backslash.
TEST(ParseRss10, readsTheSameFromShiftJisText) {
    Mdl_Rss_Ex lib;
    const std::string title = host::utf16ToCp932(u"日本語のタイトル");
    // 0x5C is the backslash and 0x74 the letter t, so a reader that took trail bytes for
    // characters of their own could change or split this word.
    const std::string subject = host::utf16ToCp932(u"ソフトウェア");  // trail bytes include 0x5C and 0x74
    lib.setBuffer(bytesOf(rdf(channel("<title>" + title + "</title><dc:subject>" + subject + "</dc:subject>", 0))),
                  true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10());
    const Typ_RSS10Info document = lib.Fnc_GetRSS10Info();
    EXPECT_EQ(document.title, u"日本語のタイトル");
    // Stops the test before the entry is read, in case no subject was found.
    ASSERT_EQ(document.dublinCore.subjectCount, 1);
    EXPECT_EQ(document.dublinCore.subjects.at(0).value, u"ソフトウェア");
}

// Counts agree with arrays everywhere in a parsed document.
void expectCountsMatchArrays(const Typ_RSS10Info& document, const std::string& context) {
    // The cast also catches negative counts, which become huge and match no array. No exception is
    // made for a blank entry: parsing leaves an empty array when there are no subjects, unlike
    // deleting the last one.
    const auto check = [&](const Typ_DublinCore& dc) {
        EXPECT_EQ(static_cast<size_t>(dc.subjectCount), dc.subjects.size()) << context;
    };
    EXPECT_EQ(static_cast<size_t>(document.itemCount), document.items.size()) << context;
    check(document.dublinCore);
    check(document.image.dublinCore);
    check(document.textinput.dublinCore);
    for (const Typ_RSS10Item& item : document.items) check(item.dublinCore);
}

// A file cut off anywhere: the scan must stay inside the buffer (the sanitizer build checks that)
// and leave a consistent document.
TEST(ParseRss10, everyTruncationOfAFeedParsesToAConsistentDocument) {
    // Holds a structured subject, a syndication element, a reference, listed items, a CDATA
    // section, an image and a text input, so the cuts fall inside the tags, attribute values and
    // text of each of them.
    const std::string feed =
        rdf(channel("<title>C</title><dc:subject><rdf:Description><taxo:topic rdf:resource=\"t\" />"
                    "<rdf:value>v</rdf:value></rdf:Description></dc:subject><sy:updatePeriod>daily</sy:updatePeriod>"
                    "<textinput rdf:resource=\"s\" />",
                    2) +
            item(1, "<dc:date>2024</dc:date><content:encoded><![CDATA[x]]></content:encoded>") + item(2) +
            "<image rdf:about=\"i\"><title>I</title><url>u</url></image>"
            "<textinput rdf:about=\"s\"><title>S</title><name>q</name></textinput>");
    // Runs from the empty file up to the complete feed, both included.
    for (size_t cut = 0; cut <= feed.size(); ++cut) {
        Mdl_Rss_Ex lib;
        // Alternates the second argument, so both settings are used over the many cuts, though
        // each single cut gets only one.
        lib.setBuffer(bytesOf(feed.substr(0, cut)), cut % 2 == 0);
        // The result is ignored on purpose: whether a cut counts as an error depends on where it
        // falls, and only the document's consistency matters here.
        lib.Fnc_ParseRSS10();
        expectCountsMatchArrays(lib.Fnc_GetRSS10Info(), "cut at " + std::to_string(cut));
    }
}

// There is no known right answer for random markup, so the test checks what must hold for any
// input: counts match arrays, and a second parse of the same buffer gives the same result and
// document.
TEST(ParseRss10, generatedMarkupParsesTheSameTwiceWithConsistentCounts) {
    // Besides whole tags there are loose parts: a list tag without its end, attributes whose quote
    // is never closed, and single brackets, slashes and quotes. Joined at random they give tags
    // that swallow one another. No piece declares a namespace.
    const std::vector<std::string> pieces = {"<channel rdf:about=\"c\">",
                                             "</channel>",
                                             "<items>",
                                             "</items>",
                                             "<rdf:li rdf:resource=\"x\" />",
                                             "<rdf:li",
                                             "<item rdf:about=\"i\">",
                                             "</item>",
                                             "<title>",
                                             "</title>",
                                             "<link>",
                                             "<dc:subject>",
                                             "</dc:subject>",
                                             "<rdf:value>",
                                             "</rdf:value>",
                                             "<taxo:topic rdf:resource=\"",
                                             "<content:encoded>",
                                             "</content:encoded>",
                                             "<image>",
                                             "</image>",
                                             "<url>",
                                             "<textinput rdf:about=\"",
                                             "</textinput>",
                                             "<sy:updateBase>",
                                             "\"",
                                             ">",
                                             "/",
                                             "<",
                                             "x",
                                             "\r\n"};
    // The fixed seed repeats the same inputs on every run with the same standard library. The
    // distributions may give other numbers with another library, so failures print the text
    // itself.
    std::mt19937 random(99);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        // Zero pieces is allowed and gives an empty file.
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i)
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        Mdl_Rss_Ex lib;
        lib.setBuffer(bytesOf(text), true);
        const bool first = lib.Fnc_ParseRSS10();
        const Typ_RSS10Info document = lib.Fnc_GetRSS10Info();
        expectCountsMatchArrays(document, text);
        // The same object is used again, so anything the first parse left behind that influences
        // the second shows up here.
        EXPECT_EQ(lib.Fnc_ParseRSS10(), first) << text;
        // Ends the test at the first difference, which keeps the report to a single input.
        ASSERT_EQ(lib.Fnc_GetRSS10Info(), document) << text;
    }
}

// ---- The readers -----------------------------------------------------------------------------------------

constexpr int32_t kAtEndTag = -1000;  // the `<` of the last end tag in the text

struct SubjectCase {
    const char* label;
    std::string text;  // the subject's start tag begins at 0
    // What must be in the subject after the call, whatever it held before.
    std::u16string value, topic;
    // Where the reader reports the subject to end: the `<` of its end tag, the `>` of an empty
    // element, or the start position 0 when no end was found. kAtEndTag saves counting bytes by
    // hand in the longer texts.
    int32_t end;
};

// PrintToString quotes the text and writes line breaks as escapes, so the whole case stays on one
// line.
void PrintTo(const SubjectCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.text); }

class SubjectReader : public ::testing::TestWithParam<SubjectCase> {};

// Calls the reader directly at position 0, without a channel or root element around the subject.
// The call must return true for every case, also for a subject that never ends; such a subject is
// recognised by `end` staying at the start.
TEST_P(SubjectReader, readsValueTopicAndEnd) {
    const SubjectCase& c = GetParam();
    testing_support::Workbench lib;
    lib.setBuffer(bytesOf(c.text), true);
    // The buffer is set before the parser is obtained, so that the parser works on this text.
    Rss10Parser parser = lib.rss10Parser();
    // Filled beforehand to show that the reader clears both fields even when it finds nothing, as
    // for `<dc:subject>text` without an end tag.
    Typ_DublinCoreSubject subject{u"stale", u"stale"};
    // No case expects -99, so an `end` that was never written can't pass.
    int32_t end = -99;
    EXPECT_TRUE(parser.Fnc_ParseDublinCoreSubject(0, subject, end));
    EXPECT_EQ(subject.value, c.value);
    EXPECT_EQ(subject.topic, c.topic);
    // The search finds the last end tag in the text, so kAtEndTag suits only cases where that is
    // the subject's own. In the structured case the end tags of value and Description come earlier
    // and are passed over.
    EXPECT_EQ(end, c.end == kAtEndTag ? static_cast<int32_t>(c.text.rfind("</")) : c.end);
}

// The longer form of a subject, with topic and value wrapped in a Description. The reader has to
// find both inside the wrapper and must not take `</rdf:Description>` for the end.
const std::string kStructured =
    "<dc:subject><rdf:Description><taxo:topic rdf:resource=\"http://t/1\" /><rdf:value>V</rdf:value>"
    "</rdf:Description></dc:subject>";

// In the plain case the start tag fills bytes 0 to 11 and the text 12 to 16, so the end tag begins
// at 17. The empty element ends on its `>` at 12. Without an end tag a value already read is kept,
// but plain text is not taken, because its extent is unknown. A slash makes the element empty only
// directly before the `>`, so the one in `x="a/b"` has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectReader,
    ::testing::Values(
        SubjectCase{"plain", "<dc:subject>plain</dc:subject>", u"plain", u"", 17},
        SubjectCase{"plainWithLineBreaks", "<dc:subject>\na\nb\n</dc:subject>", u"a\r\nb", u"", kAtEndTag},
        SubjectCase{"emptyElement", "<dc:subject/>", u"", u"", 12},
        SubjectCase{"slashInsideAttributeIsNotEmpty", "<dc:subject x=\"a/b\">v</dc:subject>", u"v", u"", kAtEndTag},
        SubjectCase{"structured", kStructured, u"V", u"http://t/1", kAtEndTag},
        SubjectCase{"valueBeforeTopic",
                    "<dc:subject><rdf:value>V</rdf:value><TAXO:Topic RDF:resource=\"R\"/></dc:subject>", u"V", u"R",
                    kAtEndTag},
        SubjectCase{"firstValueOnly", "<dc:subject><rdf:value>1</rdf:value><rdf:value>2</rdf:value></dc:subject>", u"1",
                    u"", kAtEndTag},
        SubjectCase{"topicNeedsExactlyOneSpace",
                    "<dc:subject><taxo:topic  rdf:resource=\"R\"/><rdf:value>V</rdf:value></dc:subject>", u"V", u"",
                    kAtEndTag},
        SubjectCase{"endTagPrefixAnyCase", "<dc:subject>s</DC:SUBJECT>", u"s", u"", 13},
        SubjectCase{"noEndTagKeepsWhatWasRead", "<dc:subject><rdf:value>V</rdf:value>", u"V", u"", 0},
        SubjectCase{"noEndTagPlain", "<dc:subject>text", u"", u"", 0},
        SubjectCase{"noStartTagEnd", "<dc:subject", u"", u"", 0}),
    [](const ::testing::TestParamInfo<SubjectCase>& info) { return std::string(info.param.label); });

struct ContentCase {
    const char* label;
    std::string text;
    // The first byte of the content, just after the start tag; the reader doesn't look at the
    // start tag itself.
    int32_t start;
    std::u16string encoded;
    // The last byte of the content, one before the end tag. This differs from the subject reader,
    // which reports the end tag's own position.
    int32_t end;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.text); }

class ContentReader : public ::testing::TestWithParam<ContentCase> {};

// Like the subject reader, this one returns true in every case and overwrites the old text. An
// `end` equal to the start can mean that no end tag was found.
TEST_P(ContentReader, readsUpToTheEndTag) {
    const ContentCase& c = GetParam();
    testing_support::Workbench lib;
    lib.setBuffer(bytesOf(c.text), true);
    // The prefix is looked up before the parser is obtained. The texts declare no namespace, and
    // the cases expect the prefix `content` to apply then.
    lib.namespaces.Fnc_GetContentPrefix();
    Rss10Parser parser = lib.rss10Parser();
    std::u16string text = u"stale";
    int32_t end = -99;
    EXPECT_TRUE(parser.Fnc_GetContentEncoded(c.start, text, end));
    EXPECT_EQ(text, c.encoded);
    EXPECT_EQ(end, c.end);
}

// In the line break case the content is bytes 0 to 7 and the end tag begins at 8, so `end` is 7.
// One break is trimmed from each end, the leading one being the pair \r\n, and the lone \r inside
// stays as it is. With the prefix in capitals the tag is ordinary content, so reading goes on to
// the x at 21. Empty content gives -1, one less than the start, because the last byte lies before
// the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentReader,
    ::testing::Values(ContentCase{"plain", "abc</content:encoded>", 0, u"abc", 2},
                      ContentCase{"oneLineBreakTrimmedEachEnd", "\r\n\na\rb\n\n</content:encoded>", 0, u"\na\rb\n", 7},
                      ContentCase{"localNameAnyCase", "<c>abc</content:ENCODED>", 3, u"abc", 5},
                      ContentCase{"prefixExact", "abc</CONTENT:encoded>x</content:encoded>", 0,
                                  u"abc</CONTENT:encoded>x", 21},
                      ContentCase{"noEndTag", "abc", 0, u"", 0},
                      ContentCase{"emptyContent", "</content:encoded>", 0, u"", -1}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.label); });

// ---- Against a plain walk ----------------------------------------------------------------------------------
// The readers answer "where is the next mark" from an index instead of visiting every byte. These
// walks do visit every byte, as the reading rules are written, and must agree everywhere.

bool spells(const std::string& text, size_t pos, std::string_view pattern) {
    // Tells whether `pattern` stands at `pos`, ignoring case for letters only. It matches the
    // beginning of a name and doesn't look at what follows, so `/dc:subject` is also found in
    // `/dc:subjects`.
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Running out of text is no match, so callers may ask at the very end, for example right
        // after a `<` that is the last byte.
        if (pos + i >= text.size()) return false;
        const unsigned char a = static_cast<unsigned char>(text[pos + i]);
        const unsigned char b = static_cast<unsigned char>(pattern[i]);
        // The pattern decides what counts as a letter. Setting bit 0x20 maps T (0x54) to t (0x74),
        // but it would also make other signs equal, such as @ and the backtick, so everything else
        // is compared exactly.
        const bool letter = (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
        if (letter ? (a | 0x20) != (b | 0x20) : a != b) return false;
    }
    return true;
}

struct SubjectResult {
    std::u16string value, topic;
    int32_t end;
    // Lets a failed comparison report value, topic and end together.
    bool operator==(const SubjectResult&) const = default;
};

// The strings are UTF-16, so they are converted to UTF-8 to be readable in the report.
void PrintTo(const SubjectResult& r, std::ostream* os) {
    *os << "{value \"" << host::utf16ToUtf8(r.value) << "\", topic \"" << host::utf16ToUtf8(r.topic) << "\", end "
        << r.end << "}";
}

// Finds every mark itself, but leaves decoding to the module's general text and attribute
// functions. What is compared is therefore where the fast reader looks and in which order, not how
// text is converted.
SubjectResult walkSubject(Mdl_Rss_Ex& lib, const std::string& text, int32_t p) {
    // The end is set to the start position first, which is the answer for a subject without an
    // end.
    SubjectResult r{u"", u"", p};
    size_t gt = text.find('>', static_cast<size_t>(p));
    if (gt == std::string::npos) return r;
    // Only a slash directly before the `>` makes an empty element; its end is the `>` itself and
    // nothing more is read.
    if (gt > 0 && text[gt - 1] == '/') {
        r.end = static_cast<int32_t>(gt);
        return r;
    }
    // Only the first value and the first topic are taken. A later one is passed over like any
    // other tag, even if the first turned out empty.
    bool valueRead = false, topicRead = false;
    for (int32_t k = static_cast<int32_t>(gt) + 1; k < static_cast<int32_t>(text.size()); ++k) {
        if (text[k] != '<') continue;
        // Starts at the current mark, so if a call below doesn't move it, the walk simply goes on
        // with the next byte.
        int32_t e = k;
        if (!valueRead && spells(text, k + 1, "rdf:value")) {
            lib.Fnc_GetElementText(k + 1, u"rdf:value", r.value, e);
            valueRead = true;
            // Continues from where the element's text ended, so marks inside the value are not
            // taken for a topic or an end tag.
            k = e;
        } else if (!topicRead && spells(text, k + 1, "taxo:topic rdf:resource=\"")) {
            // Reads the first attribute value after this point. The pattern already requires
            // exactly one space and `rdf:resource="`, so it is the topic's address.
            lib.Fnc_GetAttributeValue(k + 1, r.topic, e);
            topicRead = true;
            k = e;
        } else if (spells(text, k + 1, "/dc:subject")) {
            // Plain text counts as the value only when neither a value nor a topic was found, so a
            // subject with just a topic keeps an empty value.
            if (!valueRead && !topicRead) lib.Fnc_GetElementText(static_cast<int32_t>(gt), u"dc:subject", r.value, e);
            r.end = k;
            return r;
        }
    }
    // No end tag was found: whatever value or topic was read stays, and the end is still the start
    // position.
    return r;
}

std::pair<std::u16string, int32_t> walkContent(Mdl_Rss_Ex& lib, const std::string& text, int32_t s) {
    // The prefix is compared exactly, as the ten bytes `</content:`, and only the local name may
    // be in any case. If the tag stands right at the start, the end is one less than the start,
    // matching the reader's result for empty content.
    for (size_t k = static_cast<size_t>(s); k < text.size(); ++k)
        if (text.compare(k, 10, "</content:") == 0 && spells(text, k + 10, "encoded"))
            return {Mdl_Rss_Ex::Fnc_TrimLineBreaks(lib.Fnc_BytesToText(s, static_cast<int32_t>(k) - 1)),
                    static_cast<int32_t>(k) - 1};
    // Without an end tag the text is empty and the end is the start itself.
    return {u"", s};
}

// Joins up to `maxPieces` randomly picked pieces. The generator is passed by reference, so each
// call carries on its sequence and every round gets a new text.
std::string randomMarkup(std::mt19937& random, const std::vector<std::string>& pieces, int maxPieces) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, maxPieces)(random);
    for (int i = 0; i < count; ++i) text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    return text;
}

TEST(ReadersAgainstPlainWalk, subjectReaderAgreesAtEverySubjectStart) {
    // Start and end tags appear in more than one case, next to unfinished attributes and loose
    // brackets, so subjects get nested, left open or closed by a tag in another case.
    const std::vector<std::string> pieces = {"<dc:subject>",
                                             "</dc:subject>",
                                             "<dc:subject/>",
                                             "<DC:Subject>",
                                             "</dc:SUBJECT>",
                                             "<rdf:value>",
                                             "</rdf:value>",
                                             "<taxo:topic rdf:resource=\"",
                                             "<Taxo:topic rdf:resource=\"",
                                             "\"",
                                             "/>",
                                             ">",
                                             "<",
                                             "</",
                                             "x",
                                             "\n",
                                             "/",
                                             "<rdf:Description>",
                                             "</rdf:Description>"};
    std::mt19937 random(20240611);
    int subjectsCompared = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomMarkup(random, pieces, 14);
        // The reader under test and the walk each have their own module with the same bytes and
        // the same setting, so positions remembered by one can't influence the other.
        testing_support::Workbench fast;
        fast.setBuffer(bytesOf(text), round % 2 == 0);
        Rss10Parser parser = fast.rss10Parser();
        Mdl_Rss_Ex plain;
        plain.setBuffer(bytesOf(text), round % 2 == 0);
        // Moves on by one byte only, so subjects that begin inside another are compared too. The
        // search is case sensitive, so `<DC:Subject>` is never used as a start, though it can
        // occur inside one.
        for (size_t p = text.find("<dc:subject"); p != std::string::npos; p = text.find("<dc:subject", p + 1)) {
            Typ_DublinCoreSubject subject;
            int32_t end = -1;
            parser.Fnc_ParseDublinCoreSubject(static_cast<int32_t>(p), subject, end);
            const SubjectResult expected = walkSubject(plain, text, static_cast<int32_t>(p));
            ASSERT_EQ((SubjectResult{subject.value, subject.topic, end}), expected) << "in: " << text << " at " << p;
            ++subjectsCompared;
        }
    }
    // Guards against a change to the pieces that would leave the loop above with little or nothing
    // to compare.
    EXPECT_GT(subjectsCompared, 1000);  // the generator does produce subjects
}

TEST(ReadersAgainstPlainWalk, contentReaderAgreesFromEveryStart) {
    // Near misses are included on purpose: a prefix in capitals and a name cut off after `enc`
    // must both be passed over, while a local name in capitals ends the content.
    const std::vector<std::string> pieces = {"</content:encoded>",
                                             "</CONTENT:encoded>",
                                             "</content:ENCODED>",
                                             "<content:encoded>",
                                             "</content:enc",
                                             "<![CDATA[",
                                             "]]>",
                                             "x",
                                             "\r\n",
                                             "\n",
                                             "<",
                                             "</"};
    std::mt19937 random(7);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomMarkup(random, pieces, 10);
        testing_support::Workbench fast;
        fast.setBuffer(bytesOf(text), true);
        // Needed here for the same reason as in the reader cases above; the walk has the prefix
        // `content` written into it.
        fast.namespaces.Fnc_GetContentPrefix();
        Rss10Parser parser = fast.rss10Parser();
        Mdl_Rss_Ex plain;
        plain.setBuffer(bytesOf(text), true);
        // Starts in any order: the index must not depend on being asked at growing positions.
        for (int32_t s = static_cast<int32_t>(text.size()); s >= 0; --s) {
            std::u16string encoded;
            int32_t end = -1;
            parser.Fnc_GetContentEncoded(s, encoded, end);
            // The first start compared is one past the last byte, where both must give an empty
            // text and return the start unchanged. From there every position down to 0 is tried,
            // also those in the middle of a tag.
            ASSERT_EQ(std::make_pair(encoded, end), walkContent(plain, text, s)) << "in: " << text << " from " << s;
        }
    }
}

}  // namespace
}  // namespace rssex
