// The Atom attribute readers and the Atom parser: inline byte inputs against the fields they must
// give, the encoding twins of the golden corpus, and the remembered searches and the deferred
// content record checked against a plain position-by-position walk on many generated inputs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scan/markup.hpp"

#include "Mdl_Rss_Ex.hpp"
#include "atom/atom_parser.hpp"
#include "load/host.hpp"
#include "test_support.hpp"
#include "workbench.hpp"

namespace rssex {
namespace {

using testing_support::bytesOf;
using testing_support::Workbench;

std::u16string u(std::string_view utf8) { return host::utf8ToUtf16(utf8); }

// The start tag is already closed and declares no prefix, so what parseFeed puts behind it stands
// at feed level, and a dc:subject there belongs to no declared prefix.
constexpr std::string_view kAtom10Feed = R"(<feed xmlns="http://www.w3.org/2005/Atom">)";
constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";

// Loads the bytes as a load would leave them for the parser (format detection sets the root kind).
void loadBuffer(Mdl_Rss_Ex& lib, std::string_view bytes, bool newlineFlag = false) {
    // The buffer must be set before the format is detected, because the detection looks at the
    // bytes just loaded. The detected format is dropped here; what the tests need is the root kind
    // that it leaves in the library, which PlainAtom reads too.
    lib.setBuffer(bytesOf(bytes), newlineFlag);
    int16_t format = 0;
    lib.Fnc_GetFeedFormat(format);
}

// Each call has a library of its own, so nothing carries over from one input to the next. The
// check inside is an EXPECT because the ASSERT macros need a function that returns void.
Typ_AtomInfo parseAtom(std::string_view bytes) {
    Mdl_Rss_Ex lib;
    loadBuffer(lib, bytes);
    EXPECT_TRUE(lib.Fnc_ParseAtom());
    return lib.Fnc_GetAtomInfo();
}

Typ_AtomInfo parseFeed(std::string_view body) {
    return parseAtom(std::string(kAtom10Feed) + std::string(body) + "</feed>");
}

// ---- Attribute readers --------------------------------------------------------------------------

struct LinkCase {
    // GoogleTest builds the test name from this, so within a suite it has to be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string_view tag;
    Typ_Text6 expected;  // rel, type, length, href, hreflang, title
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase. Printing the tag as a std::string shows a newline or tab in it as an escape.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name << " " << testing::PrintToString(std::string(c.tag));
}

class ReadAtomLink : public testing::TestWithParam<LinkCase> {};

TEST_P(ReadAtomLink, readsEachAttributeByItsOwnRule) {
    const LinkCase& c = GetParam();
    Workbench lib;
    lib.setBuffer(bytesOf(c.tag), false);
    AtomParser parser = lib.atomParser();
    // Each field starts out filled, so an attribute that is missing from the tag passes only if
    // the reader empties its field. In the same way the 99 in end shows whether the reader sets it
    // at all.
    Typ_Text6 link{u"stale", u"stale", u"stale", u"stale", u"stale", u"stale"};
    int32_t end = 99;
    EXPECT_TRUE(parser.Fnc_ReadAtomLink(0, link, end));
    EXPECT_EQ(link, c.expected);
    // The walk ends at the first `>`, or stays at its start when there is none.
    const size_t close = c.tag.find('>');
    // A tag without `>` gives back the start position, here 0. In the closed case `<link
    // title="a>b" href="c">` the first `>` is the one inside the value, at position 14, and that
    // is the end expected.
    EXPECT_EQ(end, close == std::string_view::npos ? 0 : static_cast<int32_t>(close));
}

// Each attribute is searched for on its own, so one can begin inside the value of another: in
// `type=html href="a"` the type runs on to the next quote and becomes `html href=`, while href is
// still found and gives `a`. A value needs a quote or `>` to end it: in `href="a" rel="b` the rel
// has neither and stays empty. A `>` inside quotes ends both the value and the walk, so whatever
// follows it is not read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAtomLink,
    testing::Values(
        LinkCase{"ordinary",
                 R"(<link rel="alternate" type="text/html" href="a.html"/>)",
                 {u"alternate", u"text/html", u"", u"a.html", u"", u""}},
        LinkCase{"allSix",
                 R"(<link rel="r" type="t" length="9" href="h" hreflang="ja" title="T">)",
                 {u"r", u"t", u"9", u"h", u"ja", u"T"}},
        LinkCase{"hrefAndHreflangApart", R"(<link hreflang="ja" href="x">)", {u"", u"", u"", u"x", u"ja", u""}},
        LinkCase{"firstOccurrenceCounts", R"(<link href="a" href="b">)", {u"", u"", u"", u"a", u"", u""}},
        LinkCase{"blanksAroundEqualsHideIt", R"(<link type = "html" href="h">)", {u"", u"", u"", u"h", u"", u""}},
        LinkCase{"singleQuotesAreOrdinaryBytes", R"(<link type='html'>)", {u"", u"'html'", u"", u"", u"", u""}},
        LinkCase{
            "unquotedRunsToQuoteOrGreater", R"(<link type=html href="a">)", {u"", u"html href=", u"", u"a", u"", u""}},
        LinkCase{"greaterInsideValueEndsTheWalk", R"(<link title="a>b" href="c">)", {u"", u"", u"", u"", u"", u"a"}},
        LinkCase{"namesIgnoreCaseAndAnyWhite", "<link\nHREF=\"x\"\tRel=\"y\">", {u"y", u"", u"", u"x", u"", u""}},
        LinkCase{"nameNeedsWhiteBefore", R"(<link xhref="x" data-type="y">)", {}},
        LinkCase{"emptyValue", R"(<link href="">)", {}},
        LinkCase{"valueKeptAsWritten", "<link title=\"\nA &amp; B\n\">", {u"", u"", u"", u"", u"", u"\nA &amp; B\n"}},
        LinkCase{"unclosedTagValueEndsAtQuote", R"(<link href="a" rel="b)", {u"", u"", u"", u"a", u"", u""}},
        LinkCase{"equalsOnTheLastByte", R"(<link href=)", {}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// All the elements stand in one buffer, and one parser reads them one after another, so each
// reader has to stop at the `>` of its own tag and must not pick up attributes from the next
// element.
TEST(AtomAttributeReaders, categoryGeneratorTypeAndHrefReaders) {
    Workbench lib;
    const std::string_view text = R"(<category term="x" scheme="s" label="Label"/>)"
                                  R"(<generator uri="u" version="1.0">Name</generator>)"
                                  R"(<title type="">T</title><summary type="html">S</summary>)"
                                  R"(<copyright type="text/plain">C</copyright>)"
                                  R"(<introspection href="i"/><edit href="e" hreflang="x"/>)";
    lib.setBuffer(bytesOf(text), false);
    AtomParser parser = lib.atomParser();
    // Gives the first place where the needle occurs, so a needle has to be long enough to be
    // unique, such as `>T<` for the end of the title's start tag.
    const auto at = [&](std::string_view needle) { return static_cast<int32_t>(text.find(needle)); };
    int32_t end = 0;

    Typ_Text3 category;
    // The 9 is the length of `<category`, so the walk starts on the blank before `term`. It must
    // not start later: a name is recognised by the white byte in front of it.
    EXPECT_TRUE(parser.Fnc_ReadAtomCategory(at("<category") + 9, category, end));
    EXPECT_EQ(category, (Typ_Text3{u"x", u"s", u"Label"}));
    // The slash of an empty element is passed over; the end is the `>` after it.
    EXPECT_EQ(end, at("/><generator") + 1);

    Typ_Text3 generator{u"old", u"old", u"kept"};
    EXPECT_TRUE(parser.Fnc_ReadAtomGenerator(at("<generator") + 10, generator, end));
    EXPECT_EQ(generator, (Typ_Text3{u"u", u"1.0", u"kept"}));  // the text is the parser's
    EXPECT_EQ(end, at(">Name"));

    RecordText value = u"stale";
    // This walk starts at the `<` itself, while the others start just behind the element name.
    // Both work, because nothing matches before the first white byte.
    EXPECT_TRUE(parser.Fnc_ReadTitleType(at("<title"), value, end));
    // The empty value in `type=""` must replace the old text, just as a missing attribute would.
    EXPECT_EQ(value, u"");
    EXPECT_EQ(end, at(">T<"));
    EXPECT_TRUE(parser.Fnc_ReadSummaryType(at("<summary") + 8, value, end));
    EXPECT_EQ(value, u"html");
    EXPECT_TRUE(parser.Fnc_ReadCopyrightType(at("<copyright") + 10, value, end));
    EXPECT_EQ(value, u"text/plain");
    EXPECT_EQ(end, at(">C<"));
    EXPECT_TRUE(parser.Fnc_ReadIntrospectionHref(at("<introspection") + 14, value, end));
    EXPECT_EQ(value, u"i");
    EXPECT_TRUE(parser.Fnc_ReadEditHref(at("<edit") + 5, value, end));
    EXPECT_EQ(value, u"e");
    // The edit element is the last one in the buffer, so its `>` is the last byte.
    EXPECT_EQ(end, static_cast<int32_t>(text.size()) - 1);

    // Outside the buffer: nothing is read, and a position before it is a failure.
    EXPECT_TRUE(parser.Fnc_ReadEditHref(static_cast<int32_t>(text.size()), value, end));
    // One past the last byte is still an accepted start: the value is emptied, which removes the
    // `e` read just before, and the end is the start position.
    EXPECT_EQ(value, u"");
    EXPECT_EQ(end, static_cast<int32_t>(text.size()));
    EXPECT_FALSE(parser.Fnc_ReadEditHref(-1, value, end));
    EXPECT_EQ(end, -1);
}

// The tag mixes three named attributes with two prefix declarations. The plain `xmlns` and
// `xml:lang` have fields of their own and do not enter the namespace lists, which is why the count
// is 2.
TEST(AtomAttributeReaders, feedAttributesCollectDeclarationsAndLearnTheDublinCorePrefix) {
    Workbench lib;
    const std::string tag = R"(<feed version="0.3" xmlns="http://purl.org/atom/ns#" xmlns:dc=")" +
                            std::string(kDublinCore) + R"(" xml:lang="ja" xmlns:media = "m">)";
    lib.setBuffer(bytesOf(tag), false);
    AtomParser parser = lib.atomParser();
    Typ_AtomAttributes feed;
    int32_t end = 0;
    EXPECT_TRUE(parser.Fnc_ReadAtomAttributes(0, feed, end));
    EXPECT_EQ(feed.version, u"0.3");
    EXPECT_EQ(feed.xmlns, u"http://purl.org/atom/ns#");
    EXPECT_EQ(feed.xmlLang, u"ja");
    EXPECT_EQ(feed.namespaceCount, 2);
    // Blanks and `=` between a declared name and its value are passed over.
    EXPECT_THAT(feed.namespacePrefix, testing::ElementsAre(u"dc", u"media"));
    EXPECT_THAT(feed.namespaceUri, testing::ElementsAre(u(kDublinCore), u"m"));
    EXPECT_EQ(end, static_cast<int32_t>(tag.size()) - 1);
    // The learned prefix is kept by the parser and not in the record, since the recogniser for the
    // subject element needs it later in the walk.
    EXPECT_TRUE(parser.atomDcDeclared());
    EXPECT_EQ(parser.atomDcPrefix(), u"dc");
}

// The URI is compared byte for byte, so the declaration of `x` with `HTTP` in capitals is listed
// but not learned. `d` is the first exact match and is kept; the later `dc` is listed without
// replacing it.
TEST(AtomAttributeReaders, onlyTheFirstExactDublinCoreDeclarationCounts) {
    Workbench lib;
    const std::string tag = R"(<feed xmlns:x="HTTP://purl.org/dc/elements/1.1/" xmlns:d=")" + std::string(kDublinCore) +
                            R"(" xmlns:dc=")" + std::string(kDublinCore) + R"(">)";
    lib.setBuffer(bytesOf(tag), false);
    AtomParser parser = lib.atomParser();
    Typ_AtomAttributes feed;
    feed.namespaceCount = 1;  // declarations are appended after what the record holds
    feed.namespacePrefix = {u"old"};
    feed.namespaceUri = {u"old"};
    int32_t end = 0;
    EXPECT_TRUE(parser.Fnc_ReadAtomAttributes(0, feed, end));
    EXPECT_THAT(feed.namespacePrefix, testing::ElementsAre(u"old", u"x", u"d", u"dc"));
    EXPECT_EQ(feed.namespaceCount, 4);
    EXPECT_EQ(parser.atomDcPrefix(), u"d");
    // The prefix is offered as text and as the bytes found in the buffer, and both must name the
    // same declaration.
    EXPECT_EQ(parser.atomDcPrefixBytes(), bytesOf("d"));
}

// The count, not the length of the lists, says which entries are valid. With a count of 1 the `a`
// goes to index 1 and the `b` to index 2, over the stale entries, and the count becomes 3;
// appending at the end of the lists would leave the stale ones in between.
TEST(AtomAttributeReaders, declarationsReplaceEntriesBeyondTheCount) {
    Workbench lib;
    lib.setBuffer(bytesOf(R"(<feed xmlns:a="1" xmlns:b="2">)"), false);
    AtomParser parser = lib.atomParser();
    Typ_AtomAttributes feed;
    feed.namespaceCount = 1;  // the lists hold more than the count says
    feed.namespacePrefix = {u"old", u"stale", u"stale"};
    feed.namespaceUri = {u"old", u"stale", u"stale"};
    int32_t end = 0;
    EXPECT_TRUE(parser.Fnc_ReadAtomAttributes(0, feed, end));
    EXPECT_THAT(feed.namespacePrefix, testing::ElementsAre(u"old", u"a", u"b"));
    EXPECT_THAT(feed.namespaceUri, testing::ElementsAre(u"old", u"1", u"2"));
    EXPECT_EQ(feed.namespaceCount, 3);
}

struct ContentCase {
    const char* name;
    std::string_view tag;
    std::u16string type, src, mode;
    // The two lists are paired by index. The names are given without their `xml:`, so `xml:lang`
    // is expected as `lang`.
    TextList xmlNames, xmlValues;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name << " " << testing::PrintToString(std::string(c.tag));
}

class ReadAtomContentAttributes : public testing::TestWithParam<ContentCase> {};

TEST_P(ReadAtomContentAttributes, readsNamedAndXmlAttributes) {
    const ContentCase& c = GetParam();
    Workbench lib;
    lib.setBuffer(bytesOf(c.tag), false);
    AtomParser parser = lib.atomParser();
    Typ_AtomContent content;
    int32_t end = 0;
    // The 8 is the length of `<content`, so the walk starts on the white byte before the first
    // attribute.
    EXPECT_TRUE(parser.Fnc_ReadAtomContentAttributes(8, content, end));
    EXPECT_EQ(content.type, c.type);
    EXPECT_EQ(content.src, c.src);
    EXPECT_EQ(content.mode, c.mode);
    EXPECT_EQ(content.xmlAttributeCount, static_cast<int32_t>(c.xmlNames.size()));
    EXPECT_EQ(content.xmlAttributeName, c.xmlNames);
    EXPECT_EQ(content.xmlAttributeValue, c.xmlValues);
}

// The last two cases show where a `>` may cut an xml attribute. In `XML:lang="en>` it ends the
// value, so the pair `lang`, `en` is kept. In `xml:lang>x="y"` it comes while the name is still
// being read; a name ends at white or `=`, so the tag is over before there is a pair, and the text
// behind it is not looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAtomContentAttributes,
    testing::Values(
        ContentCase{
            "typeAndMode", R"(<content type="text/html" mode="escaped">)", u"text/html", u"", u"escaped", {}, {}},
        ContentCase{"orderDoesNotMatter",
                    R"(<content mode="xml" type="application/xhtml+xml" src="s">)",
                    u"application/xhtml+xml",
                    u"s",
                    u"xml",
                    {},
                    {}},
        ContentCase{"xmlAttributes",
                    R"(<content type="xhtml" xml:lang="en" xml:base="b">)",
                    u"xhtml",
                    u"",
                    u"",
                    {u"lang", u"base"},
                    {u"en", u"b"}},
        ContentCase{"xmlAttributeCutByTheTagEnd", R"(<content XML:lang="en>)", u"", u"", u"", {u"lang"}, {u"en"}},
        ContentCase{"xmlNameRunsIntoTheTagEnd", R"(<content xml:lang>x="y")", u"", u"", u"", {}, {}}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// The prefix must match in case, the word `subject` need not. The bars between the samples make
// each needle unique and also show that the recogniser asks for nothing after the word:
// `<dc:SUBJECT` is followed by a bar and still counts.
TEST(AtomAttributeReaders, dublinCoreSubjectRecognizerComparesThePrefixExactly) {
    Workbench lib;
    const std::string text = R"(<feed xmlns:dc=")" + std::string(kDublinCore) +
                             R"(">|<dc:subject>|<dc:SUBJECT|<DC:subject>|<dcx:subject>|<dc:subjec)";
    lib.setBuffer(bytesOf(text), false);
    AtomParser parser = lib.atomParser();
    const auto at = [&](std::string_view needle) { return static_cast<int32_t>(text.find(needle)); };
    EXPECT_FALSE(parser.Fnc_IsTagAtomDcSubject(at("|<dc:subject>") + 1));  // nothing declared yet
    Typ_AtomAttributes feed;
    int32_t end = 0;
    // This call is made for what it does to the parser: it learns the prefix `dc`, and from here
    // on the same position that was refused above is accepted.
    parser.Fnc_ReadAtomAttributes(0, feed, end);
    EXPECT_TRUE(parser.Fnc_IsTagAtomDcSubject(at("|<dc:subject>") + 1));
    EXPECT_TRUE(parser.Fnc_IsTagAtomDcSubject(at("|<dc:SUBJECT") + 1));
    EXPECT_FALSE(parser.Fnc_IsTagAtomDcSubject(at("|<DC:subject>") + 1));
    EXPECT_FALSE(parser.Fnc_IsTagAtomDcSubject(at("|<dcx:subject>") + 1));
    // The search runs from the back because `|<dc:subjec` is also the beginning of the first
    // sample; a forward search would test that complete tag instead of the cut one at the end of
    // the buffer.
    EXPECT_FALSE(
        parser.Fnc_IsTagAtomDcSubject(static_cast<int32_t>(text.rfind("|<dc:subjec")) + 1));  // runs off the end
    EXPECT_FALSE(parser.Fnc_IsTagAtomDcSubject(-1));
}

// ---- The parser ------------------------------------------------------------------------------------

TEST(AtomParser, feedWithoutHeadReadsFeedLevelElementsWhereverTheyStand) {
    // Feed-level elements stand before, between and after the entries. The titles and ids inside
    // the entries must go to the entries, so `between` is the head's id although an entry with an
    // id came before it.
    const Typ_AtomInfo info = parseFeed(
        "<title>Before</title><entry><title>E0</title><id>e0</id></entry>"
        "<id>between</id><entry><title>E1</title></entry><updated>after</updated>"
        R"(<link href="h"/><category term="c"/>)");
    EXPECT_FALSE(info.headPresent);
    // In a title the first text is the type attribute and the second the element's text; without a
    // type the first stays empty.
    EXPECT_EQ(info.head.title, (Typ_Text2{u"", u"Before"}));
    EXPECT_EQ(info.head.id.text1, u"between");
    EXPECT_EQ(info.head.updated, u"after");
    EXPECT_EQ(info.head.linkCount, 1);
    EXPECT_EQ(info.head.categoryCount, 1);
    ASSERT_EQ(info.entryCount, 2);
    ASSERT_EQ(info.entry.size(), 2u);
    EXPECT_EQ(info.entry[0].title.text2, u"E0");
    EXPECT_EQ(info.entry[0].id.text1, u"e0");
    EXPECT_EQ(info.entry[1].title.text2, u"E1");
    EXPECT_EQ(info.entry[1].attributes, Typ_AtomAttributes{});
    EXPECT_EQ(info.feed.xmlns, u"http://www.w3.org/2005/Atom");
}

TEST(AtomParser, feedWithHeadReadsOnlyInsideIt) {
    Typ_AtomInfo info = parseFeed(
        "<title>Outside</title><head><title>Inside</title></head><id>outside</id>"
        "<entry><title>E</title></entry>");
    EXPECT_TRUE(info.headPresent);
    EXPECT_EQ(info.head.title.text2, u"Inside");
    EXPECT_EQ(info.head.id.text1, u"");
    EXPECT_EQ(info.entry.at(0).title.text2, u"E");

    // A `<head>` anywhere, even inside an entry's content, takes every feed-level element away.
    info = parseFeed("<title>Feed</title><entry><content>&lt;<head></content></entry><id>x</id>");
    EXPECT_TRUE(info.headPresent);
    // The feed's title and id stand outside any head, and the `<head>` that was found lies in the
    // content text, which the walk jumps over. So no head is ever entered and each head field
    // stays blank.
    EXPECT_EQ(info.head, Typ_AtomHead{});
}

TEST(AtomParser, entryStartTagsWithAttributesOpenEntries) {
    // Blogger-style entries: their children stay in the entry, and the attributes go to its record.
    Typ_AtomInfo info = parseFeed(R"(<title>Feed</title><entry xml:lang="en"><title>Child</title></entry>)"
                                  R"(<entry xmlns="http://www.w3.org/2005/Atom"><title>Other</title></entry><entry/>)");
    // The empty element `<entry/>` takes a place in the list as well, with a blank record.
    EXPECT_EQ(info.entryCount, 3);
    EXPECT_EQ(info.head.title.text2, u"Feed");
    EXPECT_EQ(info.entry.at(0).title.text2, u"Child");
    EXPECT_EQ(info.entry.at(0).attributes.xmlLang, u"en");
    EXPECT_EQ(info.entry.at(1).title.text2, u"Other");
    EXPECT_EQ(info.entry.at(1).attributes.xmlns, u"http://www.w3.org/2005/Atom");
    EXPECT_EQ(info.entry.at(2), Typ_AtomEntry{});

    info = parseFeed(R"(<head><title>Feed</title></head><entry xml:lang="en"><title>Child</title></entry>)");
    EXPECT_EQ(info.head.title.text2, u"Feed");
    EXPECT_EQ(info.entry.at(0).title.text2, u"Child");
}

// The comment, the processing instruction and the CDATA section each hold an entry tag. If one of
// them were counted, the list would be longer than 2 and the second title could land at the wrong
// index.
TEST(AtomParser, commentsCdataAndInstructionsAreNoMarkup) {
    const Typ_AtomInfo info = parseFeed(
        "<!-- <entry> --><?pi <entry>?><entry><title>One</title><content><![CDATA[<entry>]]></content></entry>"
        "<entry><title>Two</title><!-- <title>no</title> --></entry>");
    EXPECT_EQ(info.entryCount, 2);
    ASSERT_EQ(info.entry.size(), 2u);
    EXPECT_EQ(info.entry[0].title.text2, u"One");
    EXPECT_EQ(info.entry[0].content.text, u"<![CDATA[<entry>]]>");
    EXPECT_EQ(info.entry[1].title.text2, u"Two");
    // Bare entry tags in the text of an element (not in a CDATA section) still count.
    EXPECT_EQ(parseFeed("<entry><summary>&lt;<entry></summary></entry>").entryCount, 2);
}

// The walk does not treat `source` as a level of its own, so its id and title come after the
// entry's own and replace them, and its link and category are added to the entry's lists. The
// content is different: its text is taken as a whole and the walk goes on behind it, so the inner
// title does not replace `Src`.
TEST(AtomParser, sourceChildrenLandInTheEntryAndContentMarkupIsNotExamined) {
    const Typ_AtomInfo info = parseFeed(
        "<entry><id>own</id><title>Own</title>"
        R"(<source><id>src</id><title>Src</title><link href="s"/><category term="t"/></source>)"
        R"(<content type="xhtml"><div><title>Inner</title></div></content><summary>S</summary></entry>)");
    const Typ_AtomEntry& entry = info.entry.at(0);
    EXPECT_EQ(entry.id.text1, u"src");
    EXPECT_EQ(entry.title.text2, u"Src");
    EXPECT_EQ(entry.linkCount, 1);
    EXPECT_EQ(entry.categoryCount, 1);
    EXPECT_EQ(entry.content.text, u"<div><title>Inner</title></div>");
    EXPECT_EQ(entry.summary.text2, u"S");
}

TEST(AtomParser, elementsSurviveASlashInTheirAttributes) {
    const Typ_AtomInfo info = parseFeed(
        R"(<title type="text/plain">A</title><tagline type="text/plain">B</tagline>)"
        R"(<copyright type="text/plain">C</copyright><generator uri="http://g/" version="1">G</generator>)"
        R"(<entry><summary type="text/plain">D</summary><content type="text/html" src="http://c/">E</content></entry>)");
    EXPECT_EQ(info.head.title, (Typ_Text2{u"text/plain", u"A"}));
    EXPECT_EQ(info.head.tagline.text1, u"B");
    EXPECT_EQ(info.head.copyright, (Typ_Text2{u"text/plain", u"C"}));
    EXPECT_EQ(info.head.generator, (Typ_Text3{u"http://g/", u"1", u"G"}));
    EXPECT_EQ(info.entry.at(0).summary, (Typ_Text2{u"text/plain", u"D"}));
    EXPECT_EQ(info.entry.at(0).content.type, u"text/html");
    EXPECT_EQ(info.entry.at(0).content.src, u"http://c/");
    EXPECT_EQ(info.entry.at(0).content.text, u"E");
}

// There is one author record, so a second author overwrites field by field: A2 and u2 replace the
// first ones, while e1 remains because the second author has no email. The stray name stands
// outside both groups and is dropped. `<contributor/>` opens nothing, so the count is 2: the blank
// one and the one with C.
TEST(AtomParser, authorsAndContributors) {
    const Typ_AtomInfo info = parseFeed(
        "<entry><author><name>A1</name><uri>u1</uri><email>e1</email></author>"
        "<author><name>A2</name><uri>u2</uri></author><name>stray</name>"
        "<contributor/><contributor></contributor><contributor><email>c</email><name>C</name></contributor>"
        "</entry>");
    const Typ_AtomEntry& entry = info.entry.at(0);
    EXPECT_EQ(entry.author, (Typ_Text3{u"A2", u"u2", u"e1"}));
    EXPECT_EQ(entry.contributorCount, 2);
    EXPECT_THAT(entry.contributor, testing::ElementsAre(Typ_Text3{}, Typ_Text3{u"C", u"", u"c"}));
}

// Once the walk knows that no `</name>` follows, each later name element still empties its field,
// also one another target filled before.
TEST(AtomParser, elementsWithoutEndTagsEmptyTheirFields) {
    // The only `</name>` belongs to the first author, which sets the head's name to H. The name in
    // the entry and the last one at feed level have no end tag behind them, so the last one must
    // still turn H back into an empty text.
    const Typ_AtomInfo info =
        parseFeed("<author><name>H</name></author><entry><author><name>x</author></entry><author><name>y<uri>u");
    EXPECT_EQ(info.head.author.text1, u"");
    EXPECT_EQ(info.entry.at(0).author.text1, u"");
}

TEST(AtomParser, contributorLeftOpenAcrossAnEntryTagIsNotStoredElsewhere) {
    // The contributor opened in the head stays open into the entry, which has no contributor at its
    // index: its texts are read but go nowhere.
    const Typ_AtomInfo info = parseFeed("<contributor><entry><name>N</name></entry><name>M</name>");
    // The contributor is at index 0 of the head's list. Inside the entry that index is beyond the
    // entry's empty list, so N is dropped; after `</entry>` the group is still open and the target
    // is the head again, so M is stored at index 0.
    EXPECT_EQ(info.head.contributorCount, 1);
    EXPECT_THAT(info.head.contributor, testing::ElementsAre(Typ_Text3{u"M", u"", u""}));
    EXPECT_EQ(info.entry.at(0).contributorCount, 0);
    EXPECT_TRUE(info.entry.at(0).contributor.empty());
}

// The prefix in the document decides, not the customary `dc`: with `xmlns:d` declared, `d:subject`
// is read and `dc:subject` is ignored. The prefix learned from the feed tag holds inside the
// entries too.
TEST(AtomParser, dublinCoreSubjectOnlyUnderTheDeclaredPrefix) {
    Typ_AtomInfo info = parseAtom(std::string(R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:d=")") +
                                  std::string(kDublinCore) + R"(">)" +
                                  "<dc:subject>no</dc:subject><d:subject>yes</d:subject>"
                                  "<entry><d:subject>entry</d:subject></entry></feed>");
    EXPECT_EQ(info.head.dcSubject, u"yes");
    EXPECT_EQ(info.entry.at(0).dcSubject, u"entry");

    info = parseFeed("<dc:subject>undeclared</dc:subject>");
    EXPECT_EQ(info.head.dcSubject, u"");
}

TEST(AtomParser, elementsAfterTheFeedEndTagAreRead) {
    const Typ_AtomInfo info = parseFeed("<title>T</title>");
    EXPECT_EQ(info.head.title.text2, u"T");
    // The feed is closed at once, so everything expected here lies behind `</feed>`, both a head
    // field and a complete entry.
    const Typ_AtomInfo after =
        parseAtom(std::string(kAtom10Feed) + "</feed><rights>R</rights><entry><id>late</id></entry>");
    EXPECT_EQ(after.head.rights.text1, u"R");
    EXPECT_EQ(after.entry.at(0).id.text1, u"late");
}

TEST(AtomParser, upperCaseMarkupIsRecognised) {
    const Typ_AtomInfo info = parseFeed("<TITLE>T</TITLE><ENTRY><TITLE>E</TITLE><SUMMARY>S</SUMMARY></ENTRY>");
    EXPECT_EQ(info.head.title.text2, u"T");
    EXPECT_EQ(info.entryCount, 1);
    EXPECT_EQ(info.entry.at(0).title.text2, u"E");
    EXPECT_EQ(info.entry.at(0).summary.text2, u"S");
}

// With `entry` as the root there is a single record, and the root's own attributes go to it, so
// the feed attributes stay blank.
TEST(AtomParser, entryDocumentReadsOneEntryAndStopsAtItsEndTag) {
    const Typ_AtomInfo info = parseAtom(
        R"(<!-- <title>Before</title> --><entry xmlns="http://www.w3.org/2005/Atom" xml:lang="en"><title>E</title>)"
        R"(<edit href="e"/><published>p</published></entry><title>After</title><id>after</id>)");
    EXPECT_EQ(info.entryCount, 1);
    ASSERT_EQ(info.entry.size(), 1u);
    EXPECT_FALSE(info.headPresent);
    EXPECT_EQ(info.entry[0].attributes.xmlns, u"http://www.w3.org/2005/Atom");
    EXPECT_EQ(info.entry[0].attributes.xmlLang, u"en");
    EXPECT_EQ(info.entry[0].title.text2, u"E");
    EXPECT_EQ(info.entry[0].edit.text1, u"e");
    EXPECT_EQ(info.entry[0].published, u"p");
    // A comment before the root is no markup; after the entry's end tag nothing is read.
    EXPECT_EQ(info.head.title.text2, u"");
    EXPECT_EQ(info.head.id.text1, u"");
    EXPECT_EQ(info.feed, Typ_AtomAttributes{});
}

// The same library parses twice, which is what makes leftovers visible. The second feed has no
// title, no entry and no `dc` declaration, so a title, an entry count or a subject that is not
// blank could only come from the first run.
TEST(AtomParser, aNewParseStartsFromABlankDocumentAndForgetsThePrefix) {
    Mdl_Rss_Ex lib;
    loadBuffer(lib, std::string(R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:dc=")") + std::string(kDublinCore) +
                        R"("><title>First</title><dc:subject>S</dc:subject><entry></entry></feed>)");
    ASSERT_TRUE(lib.Fnc_ParseAtom());
    EXPECT_EQ(lib.Fnc_GetAtomInfo().head.dcSubject, u"S");

    loadBuffer(lib, std::string(kAtom10Feed) + "<dc:subject>again</dc:subject><id>2</id></feed>");
    ASSERT_TRUE(lib.Fnc_ParseAtom());
    const Typ_AtomInfo info = lib.Fnc_GetAtomInfo();
    EXPECT_EQ(info.head.title.text2, u"");
    EXPECT_EQ(info.head.dcSubject, u"");
    EXPECT_EQ(info.head.id.text1, u"2");
    EXPECT_EQ(info.entryCount, 0);
    // The plain `xmlns` of the second feed does not count as a prefix declaration; a 1 here would
    // be the `dc` of the first feed.
    EXPECT_EQ(info.feed.namespaceCount, 0);
}

TEST(AtomParser, newlineFlagAppliesToElementTextsButNotAttributes) {
    Mdl_Rss_Ex lib;
    loadBuffer(lib, std::string(kAtom10Feed) + "<title type=\"a\nb\">\nx\ny\n</title></feed>", true);
    ASSERT_TRUE(lib.Fnc_ParseAtom());
    // In the element text the outer newlines are dropped and the inner one becomes a carriage
    // return and a newline, so `\nx\ny\n` gives `x\r\ny`. The type attribute keeps its single
    // newline.
    EXPECT_EQ(lib.Fnc_GetAtomInfo().head.title, (Typ_Text2{u"a\nb", u"x\r\ny"}));
}

TEST(AtomParser, brokenInputEndsTheWalkWithoutHanging) {
    // A title start tag that is never closed answers a text position before its own `<`; the walk
    // still moves on.
    for (const std::string_view tail : {"<title", "<title x", "/<title", "><title", "<title/", "<entry><title",
                                        "<entry><content xml:a=\"b\" <content", "<link href=\"", "<author><name"}) {
        // The trace names the tail that was being parsed. A walk that went back to an earlier
        // position would show up as a hang rather than as a failed comparison.
        SCOPED_TRACE(tail);
        const Typ_AtomInfo info = parseAtom(std::string(kAtom10Feed) + std::string(tail));
        EXPECT_EQ(info.feed.xmlns, u"http://www.w3.org/2005/Atom");
    }
    // No root keyword at all: the whole buffer is one head.
    Mdl_Rss_Ex lib;
    // The buffer is set without detecting a format, so the parser has no root kind to go by. The
    // entry tag is then not treated as structure, and the id inside it goes to the head.
    lib.setBuffer(bytesOf("<title>T</title><entry><id>i</id></entry>"), false);
    ASSERT_TRUE(lib.Fnc_ParseAtom());
    EXPECT_EQ(lib.Fnc_GetAtomInfo().head.title.text2, u"T");
    EXPECT_EQ(lib.Fnc_GetAtomInfo().head.id.text1, u"i");
    lib.setBuffer({}, false);
    EXPECT_TRUE(lib.Fnc_ParseAtom());
    // The entry list holds one blank record even when the document has no entry, so the size of
    // the list must not be used as the number of entries; that is what entryCount is for.
    EXPECT_EQ(lib.Fnc_GetAtomInfo().entry.size(), 1u);
}

// ---- Golden twins -------------------------------------------------------------------------------------

TEST(AtomParser, iso2022JpFeedReadsLikeItsUtf8Twin) {
    testing_support::ScratchFolder scratch;  // keeps the load's temporary files private
    const std::filesystem::path golden = std::filesystem::path(RSSEX_TEST_DATA) / "golden";
    Mdl_Rss_Ex utf8, jis;
    int32_t format = 0;
    ASSERT_TRUE(utf8.Fnc_ReadFeedFile(testing_support::u16path(golden / "atom10_utf8.xml"), format, 0, true));
    ASSERT_EQ(format, kFormatAtom);
    ASSERT_TRUE(jis.Fnc_ReadFeedFile(testing_support::u16path(golden / "atom10_iso2022jp.xml"), format, 0, true));
    ASSERT_EQ(format, kFormatAtom);
    const Typ_AtomInfo info = jis.Fnc_GetAtomInfo();
    // The records are compared as a whole, so a field that one encoding reads differently fails
    // here. The checks below use literals, so that two results that are wrong in the same way
    // cannot pass.
    EXPECT_EQ(info, utf8.Fnc_GetAtomInfo());
    EXPECT_EQ(info.head.title.text2, u("港だより"));
    EXPECT_EQ(info.head.author.text1, u("田中 愛子"));
    EXPECT_EQ(
        info.entry.at(0).content.text,
        u("&lt;p&gt;岸壁の上端まで、あと四十センチでした。&lt;/p&gt;\r\n&lt;p&gt;漁船はすべて無事です。&lt;/p&gt;"));
    EXPECT_EQ(info.entry.at(1).title.text2, u("霧の朝"));
}

// A character code page 932 lacks stands in the buffer as a plain `?`: attribute values and
// declarations, short and ASCII as they then look, in closed tags and in a tag that is never closed,
// still give it back.
TEST(AtomParser, attributeValuesKeepCharactersTheCodePageLacks) {
    testing_support::ScratchFolder scratch;
    // The values put real question marks next to characters that become one in the buffer, as in
    // `?😀`, and the label `a?` has only a real one. A reader that restores by looking at the byte
    // alone would confuse the two. The last link has no `>`, so it also goes through the reading
    // of unclosed tags.
    const std::string feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns="http://www.w3.org/2005/Atom" xmlns:p="u?😀">)"
                             R"(<link href="?😀" title="café"/><category term="ü" label="a?"/>)"
                             R"(<entry><link rel="Ω"/><content xml:lang="é"/></entry><link hreflang="x😀" rel=)";
    int32_t format = 0;
    Mdl_Rss_Ex lib;
    ASSERT_TRUE(lib.Fnc_ReadFeedFile(testing_support::u16path(scratch.write("feed.xml", feed)), format, 0, true));
    ASSERT_EQ(format, kFormatAtom);
    const Typ_AtomInfo info = lib.Fnc_GetAtomInfo();
    ASSERT_EQ(info.head.linkCount, 2);
    EXPECT_EQ(info.head.link.at(0), (Typ_Text6{u"", u"", u"", u("?😀"), u"", u("café")}));
    EXPECT_EQ(info.head.link.at(1).text5, u("x😀"));
    // The real question mark in the label must stay a question mark, while the one standing in the
    // buffer for `ü` is restored.
    EXPECT_EQ(info.head.category.at(0), (Typ_Text3{u("ü"), u"", u"a?"}));
    EXPECT_EQ(info.entry.at(0).link.at(0).text1, u("Ω"));
    EXPECT_EQ(info.feed.namespaceUri.at(0), u("u?😀"));
    EXPECT_EQ(info.entry.at(0).content.xmlAttributeValue.at(0), u("é"));
}

// ---- Fast loops against the plain walk -------------------------------------------------------------
// A plain position-by-position rendering of the readers and of the walk, with no remembered
// searches, no skipping to the next `<` and no deferred content record.

class PlainAtom {
public:
    // Only a reference is kept, so the library has to outlive this object and its buffer must not
    // be changed in the meantime.
    explicit PlainAtom(Mdl_Rss_Ex& lib) : lib_(lib) {}

    struct Tag {
        // The values follow the order of the names asked for, so callers pick them by index. An
        // attribute that is missing or has no end gives an empty text.
        std::vector<RecordText> values;
        TextList names, pairValues;
        int32_t end = 0;
    };

    // Walks one start tag, every rule at every position.
    Tag read(int32_t start, const std::vector<std::string_view>& attributeNames, std::string_view prefix) {
        // State of one attribute asked for. The value's end is inclusive, so an empty value has
        // its end one before its start.
        struct Named {
            bool found = false, ended = false;
            int32_t valueStart = 0, valueEnd = 0;
        };
        std::vector<Named> named(attributeNames.size());
        Tag tag;
        tag.end = start;
        // The stages of one prefixed attribute. They run beside the search for the named
        // attributes and do not influence it.
        enum { Looking, InName, AfterName, InValue } stage = Looking;
        int32_t nameStart = 0, nameEnd = 0, valueStart = 0;
        for (int32_t p = start; p < length(); ++p) {
            for (size_t i = 0; i < attributeNames.size(); ++i) {
                Named& n = named[i];
                const std::string_view name = attributeNames[i];
                if (!n.found) {
                    // p is the white byte before the name, and the `=` must follow the name
                    // directly. In `<link href="a">` p is 5, the `=` is at 10, and the value
                    // starts at 11, moved to 12 by the quote. The quote at 13 then gives an
                    // inclusive end of 12. Once found, an attribute is not searched for again, so
                    // the first occurrence wins even if its value never ends.
                    if (white(p) && spells(p + 1, name) && byte(p + 1 + static_cast<int32_t>(name.size())) == '=') {
                        n.found = true;
                        n.valueStart = p + 2 + static_cast<int32_t>(name.size());
                        if (byte(n.valueStart) == '"') ++n.valueStart;
                    }
                } else if (!n.ended && p >= n.valueStart && (byte(p) == '"' || byte(p) == '>')) {
                    n.ended = true;
                    n.valueEnd = p - 1;
                }
            }
            if (!prefix.empty()) {
                // The prefix is matched without regard to case, and the name begins right behind
                // it.
                if (stage == Looking && white(p) && spells(p + 1, prefix)) {
                    nameStart = p + 1 + static_cast<int32_t>(prefix.size());
                    stage = InName;
                } else if (stage == InName && p > nameStart && (white(p) || byte(p) == '=')) {
                    // At least one byte has been passed by now, so the name is not empty. A `>`
                    // does not end a name, which is why `xml:lang>` yields no pair.
                    nameEnd = p - 1;
                    stage = AfterName;
                } else if (stage == AfterName && !white(p) && byte(p) != '=') {
                    // White bytes and any number of `=` between name and value have been skipped.
                    // For a quoted value the start lies one further, so that the opening quote is
                    // not taken for the closing one.
                    valueStart = byte(p) == '"' ? p + 1 : p;
                    stage = InValue;
                }
                // This is a separate test and not a further branch, because a value can begin and
                // end at the same position: in `xml:base=>` the `>` is the first byte after the
                // `=` and closes an empty value there.
                if (stage == InValue && p >= valueStart && (byte(p) == '"' || byte(p) == '>')) {
                    tag.names.push_back(lib_.Fnc_BytesToText(nameStart, nameEnd));
                    tag.pairValues.push_back(lib_.Fnc_BytesToText(valueStart, p - 1));
                    // Only namespace declarations can set the prefix, and only while it is still
                    // empty, so the first exact match in the whole parse stays, whichever tag it
                    // stands in. The bytes are copied as they are in the buffer, because the
                    // subject element is later compared with them byte by byte.
                    if (prefix == "xmlns:" && dcPrefix_.empty() && tag.pairValues.back() == u(kDublinCore))
                        dcPrefix_.assign(lib_.buffer().begin() + nameStart, lib_.buffer().begin() + nameEnd + 1);
                    stage = Looking;
                }
            }
            // This comes last in the round, so the rules above have already seen the `>` and could
            // end their values on it. Without a `>` the end stays at the start position.
            if (byte(p) == '>') {
                tag.end = p;
                break;
            }
        }
        for (const Named& n : named)
            tag.values.push_back(n.ended ? lib_.Fnc_BytesToText(n.valueStart, n.valueEnd) : std::u16string());
        return tag;
    }

    // Two passes: the first counts the entries and looks for a head, the second fills the records.
    // Both facts are needed before the walk starts, since a head anywhere decides where feed-level
    // elements are read. The flags are not reset here, so one object serves for one parse.
    Typ_AtomInfo parse() {
        doc_ = Typ_AtomInfo{};
        dcPrefix_.clear();
        const int16_t root = lib_.atomRootKind();
        int32_t count = root == 2 ? 1 : 0;
        if (root == 1) {
            // Both `<entry` and `<head>` are 6 bytes long, so `length() - 6` is the last position
            // where either fits. In a shorter buffer the loop does not run.
            for (int32_t p = 0; p <= length() - 6; ++p) {
                // A comment, CDATA section or processing instruction that begins here is passed
                // over as one piece, so tags inside it count neither as entries nor as a head.
                if (const int32_t opaque = markup::opaqueEnd(bytes(), p); opaque >= 0) {
                    p = opaque;
                    continue;
                }
                if (lib_.Fnc_IsTagHead(p, kOpeningTag)) headFound_ = true;
                if (const int32_t tagEnd = entryStartEnd(p); tagEnd >= 0) {
                    ++count;
                    // Going on behind the start tag keeps text within its attributes from being
                    // counted.
                    p = tagEnd;
                }
            }
        }
        doc_.entryCount = count;
        // One blank record exists even with a count of 0, as the parser's own result has it.
        doc_.entry.assignBlank(static_cast<size_t>(std::max(count, 1)));
        // The position is a member because the helpers move it forward while they read. Each test
        // in a round therefore looks at the position that the tests before it have left.
        for (pos_ = 0; pos_ <= length() - 1; ++pos_) {
            if (const int32_t opaque = markup::opaqueEnd(bytes(), pos_); opaque >= 0) {
                pos_ = opaque;
                continue;
            }
            if (root == 1) {
                // Until the feed's start tag has been read nothing is stored, so elements in front
                // of it are lost.
                if (!feedSeen_) {
                    if (lib_.Fnc_IsTagFeed(pos_, kOpeningTag)) {
                        const Tag t = read(pos_, {"version", "xmlns", "xml:lang"}, "xmlns:");
                        doc_.feed = attributes(t);
                        moveTo(t.end);
                        feedSeen_ = true;
                    }
                } else if (!lib_.Fnc_IsTagFeed(pos_, kClosingTag)) {
                    // The jump over the 6 bytes of `<head>` lands on the next byte within the same
                    // round. It must be examined now, for the loop's own step would skip it: in
                    // `<head><title>` that byte is the `<` of the title.
                    if (!inHead_ && lib_.Fnc_IsTagHead(pos_, kOpeningTag)) inHead_ = true, pos_ += 6;
                    if (inHead_ && lib_.Fnc_IsTagHead(pos_, kClosingTag)) inHead_ = false;
                    // While an entry is open a further entry start tag opens nothing, although the
                    // first pass counted it; its record may then stay blank.
                    if (const int32_t tagEnd = inEntry_ ? -1 : entryStartEnd(pos_); tagEnd >= 0) {
                        const bool inArray = static_cast<size_t>(entryIndex_) < doc_.entry.size();
                        // True when there is more in the tag than its name. For `<entry>` the `>`
                        // is 6 behind the start and for `<entry/>` it is 7, of which the slash
                        // accounts for one, so neither is read for attributes.
                        if (inArray && tagEnd > pos_ + 6 + (byte(tagEnd - 1) == '/' ? 1 : 0)) {
                            const Tag t = read(pos_, {"version", "xmlns", "xml:lang"}, "xmlns:");
                            doc_.entry.at(static_cast<size_t>(entryIndex_)).attributes = attributes(t);
                        }
                        const bool empty = byte(tagEnd - 1) == '/';
                        // As with the head, the position goes to the byte behind the tag, so a
                        // child or `</entry>` that follows at once is still seen in this round.
                        pos_ = tagEnd + 1;
                        // An empty element has no end tag to advance the index, so that is done
                        // here and the entry is not opened.
                        if (empty)
                            ++entryIndex_;
                        else
                            inEntry_ = true;
                    }
                    // The index moves on at the end tag, so an entry keeps its record until then.
                    if (inEntry_ && lib_.Fnc_IsTagEntry(pos_, kClosingTag)) inEntry_ = false, ++entryIndex_;
                }
            } else if (root == 2) {
                if (!inEntry_ && lib_.Fnc_IsTagEntry(pos_, kOpeningTag)) {
                    const Tag t = read(pos_, {"version", "xmlns", "xml:lang"}, "xmlns:");
                    doc_.entry[0].attributes = attributes(t);
                    moveTo(t.end);
                    inEntry_ = true;
                }
                // For an entry document the end tag ends the whole walk, so nothing behind it is
                // read.
                if (inEntry_ && lib_.Fnc_IsTagEntry(pos_, kClosingTag)) break;
            }
            // Only a feed has to wait for its start tag; with any other root kind reading begins
            // at the first byte.
            const bool started = root != 1 || feedSeen_;
            // If a head exists anywhere, head fields are read only while inside it; otherwise they
            // are read wherever no entry is open. Inside a head this branch wins even if an entry
            // is open too.
            if (started && (headFound_ ? inHead_ : !inEntry_)) {
                common(doc_.head);
                headOnly(doc_.head);
            } else if (started && inEntry_ && static_cast<size_t>(entryIndex_) < doc_.entry.size()) {
                common(doc_.entry.at(static_cast<size_t>(entryIndex_)));
                entryOnly(doc_.entry.at(static_cast<size_t>(entryIndex_)));
            }
        }
        doc_.headPresent = headFound_;
        return doc_;
    }

private:
    int32_t length() const { return lib_.bufferLength(); }
    // Outside the buffer this gives -1, which equals no byte, so the rules can look ahead past the
    // end without a check of their own.
    int byte(int32_t p) const { return p >= 0 && p < length() ? lib_.buffer()[static_cast<size_t>(p)] : -1; }
    bool white(int32_t p) const { return lib_.Fnc_IsWhiteByte(p); }
    ByteView bytes() const { return {lib_.buffer().data(), length()}; }
    // An entry start tag at p (`<entry>`, `<entry/>`, `<entry` with attributes): the `>` ending it, or -1.
    int32_t entryStartEnd(int32_t p) const {
        if (!spells(p, "<entry")) return -1;
        const int next = byte(p + 6);
        // Without this test a longer name such as `<entryx>` would count as an entry.
        if (next != '>' && next != '/' && !white(p + 6)) return -1;
        return markup::startTagEnd(bytes(), p);
    }
    // Letters match in either case, everything else exactly. The letter test is needed because
    // folding sets the bit 0x20: without it the control byte 0x1A would turn into 0x3A and pass
    // for the colon in `xml:`.
    bool spells(int32_t p, std::string_view word) const {
        for (size_t i = 0; i < word.size(); ++i) {
            const int b = byte(p + static_cast<int32_t>(i));
            const int w = static_cast<unsigned char>(word[i]);
            const bool letter = (w | 0x20) >= 'a' && (w | 0x20) <= 'z';
            if (b < 0 || !(b == w || (letter && (b | 0x20) == (w | 0x20)))) return false;
        }
        return true;
    }
    // Never goes back. A start tag that is not closed gives an end before its own `<`, and
    // following that would repeat the same position for ever.
    void moveTo(int32_t end) { pos_ = std::max(pos_, end); }
    std::u16string text(int32_t start, const std::u16string& name) {
        std::u16string t;
        int32_t end = start;
        lib_.Fnc_GetElementText(start, name, t, end);
        moveTo(end);
        return t;
    }
    std::u16string textAfter(const std::u16string& name) {
        // The position plus the length of the name is the last letter of the name, since the `<`
        // takes one byte: for `<id>` it is the `d`. The search for the text thus begins just
        // before the `>` of the start tag.
        return text(pos_ + static_cast<int32_t>(name.size()), name);
    }
    // Reads the type first, then the text from the byte before the tag's `>`, the same place that
    // textAfter uses for a tag without attributes.
    Typ_Text2 typed(int32_t start, const std::u16string& name) {
        const Tag t = read(start, {"type"}, "");
        return {t.values[0], text(t.end - 1, name)};
    }
    static Typ_AtomAttributes attributes(const Tag& t) {
        const auto count = static_cast<int32_t>(t.names.size());
        return {t.values[0], t.values[1], t.values[2], count, t.names, t.pairValues};
    }

    // The elements that a head and an entry have in common. The author and contributor flags are
    // members, not part of the target, so a group left open goes on when the target changes. The
    // order of the tests matters, because reading one element moves the position the next test
    // looks at.
    template <typename Target>
    void common(Target& target) {
        if (lib_.Fnc_IsTagTitle(pos_)) target.title = typed(pos_, u"title");
        if (lib_.Fnc_IsTagLink(pos_)) {
            const Tag t = read(pos_, {"rel", "type", "length", "href", "hreflang", "title"}, "");
            target.link.push_back({t.values[0], t.values[1], t.values[2], t.values[3], t.values[4], t.values[5]});
            ++target.linkCount;
            moveTo(t.end);
        }
        // The children count only inside the group. An opening tag within an open author is not
        // looked at, and a repeated child replaces the earlier text.
        if (inAuthor_) {
            if (lib_.Fnc_IsTagAuthorGroup(pos_, kClosingTag)) {
                inAuthor_ = false;
            } else {
                if (lib_.Fnc_IsTagName(pos_)) target.author.text1 = textAfter(u"name");
                if (lib_.Fnc_IsTagUri(pos_)) target.author.text2 = textAfter(u"uri");
                if (lib_.Fnc_IsTagEmail(pos_)) target.author.text3 = textAfter(u"email");
            }
        }
        if (!inAuthor_ && lib_.Fnc_IsTagAuthorGroup(pos_, kOpeningTag)) inAuthor_ = true;
        if (inContributor_) {
            if (lib_.Fnc_IsTagContributor(pos_, kClosingTag)) {
                inContributor_ = false;
            } else {
                const auto slot = static_cast<size_t>(contributorIndex_);
                // The text has been read, and the position moved, before this is called. So a
                // contributor missing from the current target loses its text, but the walk goes on
                // as if it had been stored.
                const auto store = [&](RecordText Typ_Text3::*field, std::u16string value) {
                    if (slot < target.contributor.size()) target.contributor[slot].*field = std::move(value);
                };
                if (lib_.Fnc_IsTagName(pos_)) store(&Typ_Text3::text1, textAfter(u"name"));
                if (lib_.Fnc_IsTagUri(pos_)) store(&Typ_Text3::text2, textAfter(u"uri"));
                if (lib_.Fnc_IsTagEmail(pos_)) store(&Typ_Text3::text3, textAfter(u"email"));
            }
        }
        if (!inContributor_ && lib_.Fnc_IsTagContributor(pos_, kOpeningTag)) {
            // Takes the old count as the index of the new contributor, so the list and the count
            // must grow together.
            contributorIndex_ = target.contributorCount++;
            target.contributor.emplace_back();
            inContributor_ = true;
        }
        if (lib_.Fnc_IsTagId(pos_)) target.id.text1 = textAfter(u"id");
        if (lib_.Fnc_IsTagCategory(pos_)) {
            const Tag t = read(pos_ + 9, {"term", "scheme", "label"}, "");
            target.category.push_back({t.values[0], t.values[1], t.values[2]});
            ++target.categoryCount;
            moveTo(t.end);
        }
        if (lib_.Fnc_IsTagUpdated(pos_)) target.updated = textAfter(u"updated");
        if (lib_.Fnc_IsTagModified(pos_)) target.modified = textAfter(u"modified");
        if (lib_.Fnc_IsTagCopyright(pos_)) target.copyright = typed(pos_ + 10, u"copyright");
        // The prefix is compared byte for byte, in contrast to the word `subject`, where case does
        // not matter.
        if (!dcPrefix_.empty() && byte(pos_) == '<') {
            const auto n = static_cast<int32_t>(dcPrefix_.size());
            bool prefixMatches = true;
            for (int32_t i = 0; i < n; ++i)
                prefixMatches = prefixMatches && byte(pos_ + 1 + i) == dcPrefix_[static_cast<size_t>(i)];
            if (prefixMatches && byte(pos_ + 1 + n) == ':' && spells(pos_ + 2 + n, "subject")) {
                const std::u16string name = host::cp932ToUtf16(dcPrefix_.data(), dcPrefix_.size()) + u":subject";
                // The last letter of `subject` is at n + 8, as one byte each for `<` and `:` and
                // the prefix come before it. With `dc` that is 10, which again is the length of
                // the full name.
                target.dcSubject = text(pos_ + n + 8, name);
            }
        }
    }

    // The fields that only a head has. They are tested after the common ones, at whatever position
    // those have left.
    void headOnly(Typ_AtomHead& head) {
        if (lib_.Fnc_IsTagIntrospection(pos_)) head.introspection.text1 = read(pos_ + 14, {"href"}, "").values[0];
        if (lib_.Fnc_IsTagTagline(pos_)) head.tagline.text1 = textAfter(u"tagline");
        if (lib_.Fnc_IsTagGenerator(pos_)) {
            const Tag t = read(pos_ + 10, {"uri", "version"}, "");
            // The text replaces the third field along with the two attributes, so a second
            // generator leaves nothing of the first.
            head.generator = {t.values[0], t.values[1], text(t.end - 1, u"generator")};
        }
        if (lib_.Fnc_IsTagInfo(pos_)) head.info.text1 = textAfter(u"info");
        if (lib_.Fnc_IsTagSubtitle(pos_)) head.subtitle.text1 = textAfter(u"subtitle");
        if (lib_.Fnc_IsTagRights(pos_)) head.rights.text1 = textAfter(u"rights");
    }

    void entryOnly(Typ_AtomEntry& entry) {
        if (lib_.Fnc_IsTagEdit(pos_)) {
            const Tag t = read(pos_ + 5, {"href"}, "");
            entry.edit.text1 = t.values[0];
            moveTo(t.end);
        }
        if (lib_.Fnc_IsTagCreated(pos_)) entry.created = textAfter(u"created");
        if (lib_.Fnc_IsTagIssued(pos_)) entry.issued = textAfter(u"issued");
        if (lib_.Fnc_IsTagPublished(pos_)) entry.published = textAfter(u"published");
        if (lib_.Fnc_IsTagSummary(pos_)) entry.summary = typed(pos_ + 8, u"summary");
        // The record is built apart and then replaces the entry's content as a whole, so a second
        // content element does not mix with the first or add to its attribute lists.
        if (lib_.Fnc_IsTagContent(pos_)) {
            const Tag t = read(pos_ + 8, {"type", "src", "mode"}, "xml:");
            Typ_AtomContent content{t.values[0], t.values[1], t.values[2], {}, static_cast<int32_t>(t.names.size()),
                                    t.names,     t.pairValues};
            content.text = text(t.end - 1, u"content");
            entry.content = std::move(content);
        }
    }

    Mdl_Rss_Ex& lib_;
    Typ_AtomInfo doc_;
    std::vector<uint8_t> dcPrefix_;
    // These members are the state of the walk. parse counts on the initial values given here for
    // all but the position.
    int32_t pos_ = 0;
    bool headFound_ = false, feedSeen_ = false, inHead_ = false, inEntry_ = false;
    bool inAuthor_ = false, inContributor_ = false;
    int32_t entryIndex_ = 0, contributorIndex_ = 0;
};

// Feeds made of fragments that meet the rules' edges: unclosed tags, stray quotes and slashes,
// attribute names in odd places, nested and repeated structure tags.
std::string generatedFeed(std::mt19937& random) {
    // The tests pick from this list by random number, so adding, removing or moving a fragment
    // changes the feeds that a given seed produces.
    static const std::vector<std::string_view> fragments = {"<entry>",
                                                            "</entry>",
                                                            "<entry xml:lang=\"en\">",
                                                            "<head>",
                                                            "</head>",
                                                            "<title",
                                                            "<title>",
                                                            "</title>",
                                                            "<link",
                                                            "<category",
                                                            "<content",
                                                            "<summary",
                                                            "<generator",
                                                            "<introspection",
                                                            "<edit",
                                                            "<copyright",
                                                            "<author>",
                                                            "</author>",
                                                            "<contributor>",
                                                            "</contributor>",
                                                            "<name>",
                                                            "</name>",
                                                            "<uri>",
                                                            "<email>",
                                                            "<id>",
                                                            "</id>",
                                                            "<dc:subject>",
                                                            "</dc:subject>",
                                                            "<d:subject>",
                                                            "</feed>",
                                                            " href=\"h\"",
                                                            " href=",
                                                            " hreflang=\"j\"",
                                                            " type=\"t/x\"",
                                                            " TYPE=x",
                                                            " rel=\"r\"",
                                                            " term=\"c\"",
                                                            " label=",
                                                            " uri=\"u\"",
                                                            " version=\"1\"",
                                                            " src=\"s\"",
                                                            " mode=\"m\"",
                                                            " xml:lang=\"l\"",
                                                            " xml:base=",
                                                            " xmlns:dc=\"",
                                                            " xmlns:d=\"http://purl.org/dc/elements/1.1/\"",
                                                            "\"",
                                                            ">",
                                                            "/",
                                                            "/>",
                                                            " ",
                                                            "\n",
                                                            "=",
                                                            "text",
                                                            "</content>",
                                                            "</summary>",
                                                            "</generator>",
                                                            "</copyright>",
                                                            "<![CDATA[<entry>]]>",
                                                            "<updated>",
                                                            "<modified>",
                                                            "<tagline>",
                                                            "<info>",
                                                            "<subtitle>",
                                                            "<rights>",
                                                            "<created>",
                                                            "<issued>",
                                                            "<published>",
                                                            "</published>",
                                                            "</updated>",
                                                            "</modified>",
                                                            "</tagline>",
                                                            "</info>",
                                                            "</subtitle>",
                                                            "</rights>",
                                                            "</created>",
                                                            "</issued>",
                                                            "<TITLE>",
                                                            "<ENTRY>",
                                                            "</ENTRY>",
                                                            "<HEAD>",
                                                            "<Author>",
                                                            "<EMAIL>",
                                                            "<Uri>",
                                                            "<ID>"};
    // The start tag is left open on purpose: one time in three no `>` is added, and the fragments
    // that follow then become part of the feed tag until one of them brings a `>`.
    std::string feed = R"(<feed xmlns="http://www.w3.org/2005/Atom")";
    if (random() % 2) feed += R"( xmlns:dc="http://purl.org/dc/elements/1.1/")";
    if (random() % 3) feed += ">";
    // Between 4 and 43 fragments.
    const size_t count = 4 + random() % 40;
    for (size_t i = 0; i < count; ++i) feed += fragments[random() % fragments.size()];
    // A tail without any `>`: every start tag in it runs to the end of the buffer.
    if (random() % 3 == 0) {
        const size_t tail = random() % 30;
        for (size_t i = 0; i < tail;) {
            const std::string_view fragment = fragments[random() % fragments.size()];
            // A rejected fragment does not count towards the tail. The loop ends because the list
            // has many fragments without `>`.
            if (fragment.find('>') != std::string_view::npos) continue;
            feed += fragment;
            ++i;
        }
    }
    return feed;
}

// A never-closed tag's reader takes what a name's search remembers and tells it what one pass over
// the tag found: whatever it is told, what it then claims to know is the plain answer.
TEST(AtomFastLoops, rememberedSearchClaimsOnlyWhatItWasTold) {
    // The seed is fixed, so a failing round can be repeated.
    std::mt19937 random(12);
    for (int round = 0; round < 300; ++round) {
        std::vector<bool> accepted(64);
        // About one position in nine is a hit, so ranges with a hit and ranges without one both
        // occur often.
        for (size_t i = 0; i < accepted.size(); ++i) accepted[i] = random() % 9 == 0;
        // The reference answer: the first accepted position in the range, with the limit excluded,
        // or -1 if there is none.
        const auto plainFirst = [&](int32_t from, int32_t limit) {
            for (int32_t p = from; p < limit; ++p)
                if (accepted[static_cast<size_t>(p)]) return p;
            return -1;
        };
        RememberedSearch search;
        int answered = 0;
        for (int query = 0; query < 60; ++query) {
            const auto from = static_cast<int32_t>(random() % 64);
            // The limit lies between the start and 64, so empty ranges and ranges up to the last
            // position are both asked for.
            const auto limit = static_cast<int32_t>(from + random() % (65 - from));
            const int32_t known = search.known(from, limit);
            // Not knowing is a permitted answer, and the true result is then handed over. Any
            // other answer, also the one that there is no hit, must be right.
            if (known == RememberedSearch::kUnknown) {
                search.remember(from, limit, plainFirst(from, limit));
            } else {
                ASSERT_EQ(known, plainFirst(from, limit)) << "round " << round << " [" << from << ", " << limit << ")";
                ++answered;
            }
        }
        // A search that answered unknown each time would pass all the comparisons, so at least one
        // real answer per round is required.
        ASSERT_GT(answered, 0);
    }
}

TEST(AtomFastLoops, readersAgreeWithThePlainWalkAtEveryStart) {
    std::mt19937 random(20240318);
    for (int round = 0; round < 150; ++round) {
        const std::string feed = generatedFeed(random);
        Workbench lib;
        lib.setBuffer(bytesOf(feed), false);
        AtomParser parser = lib.atomParser();  // one parser for all starts, so its remembered searches are reused
        Mdl_Rss_Ex plainLib;
        plainLib.setBuffer(bytesOf(feed), false);
        PlainAtom plain(plainLib);
        std::vector<int32_t> starts;
        for (int32_t s = 0; s < static_cast<int32_t>(feed.size()); ++s) starts.push_back(s);
        // The first half stays in rising order, as a parser would ask, and the second half is
        // mixed, so that remembered searches are also asked about positions before those already
        // searched.
        std::shuffle(starts.begin() + static_cast<long>(starts.size() / 2), starts.end(), random);  // and out of order
        // Every byte is used as a start, including those in the middle of names and values, since
        // the readers accept any position.
        for (const int32_t start : starts) {
            SCOPED_TRACE(feed + " @" + std::to_string(start));
            Typ_Text6 link;
            int32_t end = 0;
            parser.Fnc_ReadAtomLink(start, link, end);
            const PlainAtom::Tag t = plain.read(start, {"rel", "type", "length", "href", "hreflang", "title"}, "");
            ASSERT_EQ(link, (Typ_Text6{t.values[0], t.values[1], t.values[2], t.values[3], t.values[4], t.values[5]}));
            ASSERT_EQ(end, t.end);

            // A fresh record for each start, because the plain walk begins with empty lists as
            // well.
            Typ_AtomContent content;
            parser.Fnc_ReadAtomContentAttributes(start, content, end);
            const PlainAtom::Tag c = plain.read(start, {"type", "src", "mode"}, "xml:");
            ASSERT_EQ(content, (Typ_AtomContent{c.values[0],
                                                c.values[1],
                                                c.values[2],
                                                {},
                                                static_cast<int32_t>(c.names.size()),
                                                c.names,
                                                c.pairValues}));
            ASSERT_EQ(end, c.end);

            Typ_Text3 generator;
            parser.Fnc_ReadAtomGenerator(start, generator, end);
            const PlainAtom::Tag g = plain.read(start, {"uri", "version"}, "");
            // The third text is blank because the reader leaves it alone and the record is new.
            ASSERT_EQ(generator, (Typ_Text3{g.values[0], g.values[1], u""}));
        }
    }
}

TEST(AtomFastLoops, parserAgreesWithThePlainWalk) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string feed = generatedFeed(random);
        // Each tenth round becomes an entry document: the 5 bytes of `<feed` are replaced by an
        // entry start with its own xmlns. The feed's xmlns still follows it, so the rule that the
        // first occurrence counts is exercised as well.
        if (round % 10 == 0) feed = R"(<entry xmlns="http://www.w3.org/2005/Atom")" + feed.substr(5);
        if (round % 4 == 1)  // stray bytes anywhere, Shift_JIS lead bytes and bytes past the end of ASCII too
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                feed[random() % feed.size()] = static_cast<char>(random() % 256);
        // On failure the whole generated feed is printed, so it can be turned into a small test of
        // its own.
        SCOPED_TRACE(feed);
        Mdl_Rss_Ex lib;
        loadBuffer(lib, feed);
        ASSERT_TRUE(lib.Fnc_ParseAtom());
        const Typ_AtomInfo fast = lib.Fnc_GetAtomInfo();
        Mdl_Rss_Ex plainLib;
        // The second library gets the same detection, as the plain walk takes the root kind from
        // it. Overwritten bytes may have damaged the root tag; both sides then work from the same
        // root kind.
        loadBuffer(plainLib, feed);
        ASSERT_EQ(fast, PlainAtom(plainLib).parse());
    }
}

}  // namespace
}  // namespace rssex
