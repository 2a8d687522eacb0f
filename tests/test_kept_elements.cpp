// What a save keeps beyond the records' fields: the markup rules the walks share (opaque sections,
// element extents, namespace declarations), the elements each RSS parser keeps whole, and their way
// back out through the writers into a well-formed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "core/unicode.hpp"
#include "scan/kept_elements.hpp"
#include "scan/markup.hpp"
#include "test_support.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex;
using namespace rssex::testing_support;

std::string utf8(std::u16string_view text) { return toUtf8(text); }

ByteView view(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())}; }

template <typename Texts>
std::vector<std::string> utf8s(const Texts& texts) {
    std::vector<std::string> result;
    for (const auto& text : texts) result.push_back(utf8(text));
    return result;
}

// ---- Markup ------------------------------------------------------------------------------------------

TEST(Markup, opaqueSectionsEndWhereTheirTerminatorEnds) {
    struct Case {
        std::string_view text;
        int32_t end;
    };
    const Case cases[] = {
        {"<!-- <item> -->x", 14},         {"<![CDATA[<entry>]]>x", 18},
        {"<?pi <channel>?>x", 15},        {"<!DOCTYPE rss [<!ENTITY a \"<b>\">]>x", 33},
        {"<!-- never closed <item>", 23},  // to the end of the buffer
        {"<item>", markup::kNoPosition},  {"</item>", markup::kNoPosition},
    };
    for (const Case& c : cases) EXPECT_EQ(markup::opaqueEnd(view(c.text), 0), c.end) << c.text;
}

TEST(Markup, elementsEndAtTheirOwnEndTagPassingOverWhatIsNoMarkup) {
    const std::string_view text =
        R"(<a x="1>2"><a/><b><!-- </a> --><![CDATA[</a>]]></b></a>)"  // 0: a, 11: empty a, 15: b
        R"(<c><d></c>)"                                               // 55: c closes, d (58) has no end
        R"(<e></f>)";                                                 // 65: e never ends
    const markup::ElementExtents extents(view(text));
    EXPECT_EQ(extents.endOf(0), 54);
    EXPECT_EQ(extents.endOf(11), 14);
    EXPECT_EQ(extents.endOf(15), 50);
    EXPECT_EQ(extents.endOf(55), 64);
    EXPECT_EQ(extents.endOf(58), markup::kNoPosition);
    EXPECT_EQ(extents.endOf(65), markup::kNoPosition);
    EXPECT_EQ(extents.endOf(1), markup::kNoPosition);  // no element starts there
}

// An end tag passes over an element it closes no longer: a second `</a>` finds no open `a` and leaves
// `x` open, so that `</x>` closes it.
TEST(Markup, anEndTagThatClosesNothingLeavesTheOpenElementsOpen) {
    const std::string_view text = "<x><a></a></a></x>";
    const markup::ElementExtents extents(view(text));
    EXPECT_EQ(extents.endOf(0), 17);
    EXPECT_EQ(extents.endOf(3), 9);
}

// An end tag closes the nearest open element of exactly its name: names that differ only after their
// first eight bytes, only inside (same length, first and last byte) or only in case are different
// names, also where a name ends the buffer. In each text the second element opens inside the first,
// so the first end tag closes the first element and leaves the second without an end.
TEST(Markup, endTagsTellNamesApartByEveryByte) {
    const std::string_view texts[] = {
        "<abcdefghXz><abcdefghYz></abcdefghXz></abcdefghYz>",
        "<axb><ayb></axb></ayb>",
        "<item><ITEM></item></ITEM>",
        "<a:bcdefgh><a:bcdefgi></a:bcdefgh></a:bcdefgi>",
    };
    for (const std::string_view text : texts) {
        const markup::ElementExtents extents(view(text));
        const size_t second = text.find('<', 1);
        const size_t firstEnd = text.find('>', text.find("</"));
        EXPECT_EQ(extents.endOf(0), static_cast<int32_t>(firstEnd)) << text;
        EXPECT_EQ(extents.endOf(static_cast<int32_t>(second)), markup::kNoPosition) << text;
    }
}

// The answers do not depend on the order of the questions (each search starts from the last answer,
// and an empty-element tag may be told by the bytes of one asked before: these share their first bytes).
TEST(Markup, elementEndsAreTheSameInWhateverOrderTheyAreAsked) {
    const std::string_view emptyTags[] = {"<a/>", R"(<a x="1"/>)", R"(<a x="12"/>)", R"(<a x='>'/>)", R"(<a x="1" />)"};
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> expected;  // every `<` with the end of its element, if any
    for (int i = 0; i < 3000; ++i) {
        const auto at = static_cast<int32_t>(text.size());
        if (i % 3 == 0) {
            const std::string_view tag = emptyTags[static_cast<size_t>(i / 3 * 7 % 5)];
            text += tag;
            expected.emplace_back(at, at + static_cast<int32_t>(tag.size()) - 1);
        } else {
            text += "<bb>x</bb>";
            expected.emplace_back(at, at + 9);
            expected.emplace_back(at + 5, markup::kNoPosition);  // an end tag starts no element
        }
    }
    const markup::ElementExtents extents(view(text));
    std::vector<std::pair<int32_t, int32_t>> questions = expected;
    std::mt19937 random(7);
    for (const int order : {0, 1, 2}) {
        if (order == 1) std::reverse(questions.begin(), questions.end());
        if (order == 2) std::shuffle(questions.begin(), questions.end(), random);
        for (const auto& [start, end] : questions) ASSERT_EQ(extents.endOf(start), end) << order << " " << start;
    }
}

TEST(Markup, prefixesOfKeptMarkupAndTheDeclarationsOfAStartTag) {
    EXPECT_EQ(utf8s(markup::prefixesUsed(
                  uR"(<itunes:image href="x" xml:lang="en"/><media:group m:a='1' b="<c:d>"><x>y</x></media:group>)")),
              (std::vector<std::string>{"itunes", "media", "m"}));
    const std::string_view tag = R"(<rss version="2.0" xmlns:itunes = 'http://i/' xmlns="d" xmlns:a="http://a/">)";
    const auto declarations = markup::namespaceDeclarations(view(tag), 0);
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_EQ(declarations[0].prefix, "itunes");
    EXPECT_EQ(tag.substr(declarations[0].start, declarations[0].end - declarations[0].start + 1),
              "xmlns:itunes = 'http://i/'");
    EXPECT_EQ(declarations[1].prefix, "a");
}

// A name ends at its first white byte, `/`, `>`, `=` or `<`, wherever it stands among the words the
// search reads, and not at the other bytes below `?` that names hold (digits, `-`, `.`, `:`) nor at a
// byte of a multi-byte character.
TEST(Markup, namesEndAtTheirFirstEndingByteFromEveryStart) {
    const std::string members = "abc09-.:\x81\xe0 \t\r\n/>=<\"'";
    std::mt19937 random(1216);
    for (int trial = 0; trial < 300; ++trial) {
        std::string text(random() % 30, 'x');
        for (char& byte : text)
            if (random() % 3 == 0) byte = members[random() % members.size()];
        for (int32_t from = 0; from <= static_cast<int32_t>(text.size()); ++from) {
            const size_t expected = text.find_first_of(" \t\r\n/>=<", static_cast<size_t>(from));
            ASSERT_EQ(markup::nameEnd(view(text), from), expected == std::string::npos
                                                             ? static_cast<int32_t>(text.size())
                                                             : static_cast<int32_t>(expected))
                << text << " from " << from;
        }
    }
}

// The prefix of a kept element's name or attribute is found wherever its colon stands, and markup
// without a colon notes none.
TEST(Markup, prefixesAreFoundWhereverTheColonStands) {
    for (size_t length = 1; length <= 9; ++length) {
        const std::u16string prefix(length, u'p');
        EXPECT_EQ(utf8s(markup::prefixesUsed(u"<" + prefix + u":n/>")), (std::vector<std::string>{utf8(prefix)}));
        EXPECT_EQ(utf8s(markup::prefixesUsed(u"<n " + prefix + u":a=\"v\"/>")),
                  (std::vector<std::string>{utf8(prefix)}));
        EXPECT_EQ(utf8s(markup::prefixesUsed(u"<" + prefix + u":")), (std::vector<std::string>{utf8(prefix)}));
        EXPECT_TRUE(markup::prefixesUsed(u"<" + prefix + u" a=\"b\">c</" + prefix + u">").empty());
    }
}

// ---- RSS 2.0 --------------------------------------------------------------------------------------------

constexpr std::string_view kPodcast = R"(<?xml version="1.0"?>
<!-- <item> in a comment is no item -->
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd" xmlns:media="http://search.yahoo.com/mrss/" xmlns:unused="http://u/">
<channel>
<title>Pod</title><link>http://p/</link><description>Cast</description>
<itunes:owner><itunes:name>Ann</itunes:name><title>not the channel's</title></itunes:owner>
<titles>kept, not a title</titles>
<image><url>http://p/i.png</url><title>Pod</title><link>http://p/</link><itunes:x a="1"/></image>
<item xml:lang="en">
<title>First</title><description><![CDATA[<item>not an item</item>]]></description>
<category>Old</category><media:content url="http://p/1.mp4"><media:title>M</media:title></media:content>
<category><![CDATA[News & Views]]></category>
</item>
<textinput><title>S</title><description>D</description><name>q</name><link>http://p/s</link><itunes:y/></textinput>
</channel>
</rss>)";

TEST(KeptElements, rss20ParentsKeepWhatTheyHaveNoFieldForInDocumentOrder) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(kPodcast), false);
    lib.Fnc_ParseRSS20();
    const Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
    EXPECT_EQ(utf8(doc.title), "Pod");
    EXPECT_EQ(utf8s(doc.kept.elements),
              (std::vector<std::string>{
                  "<itunes:owner><itunes:name>Ann</itunes:name><title>not the channel's</title></itunes:owner>",
                  "<titles>kept, not a title</titles>"}));
    EXPECT_EQ(utf8s(doc.imageKept.elements), (std::vector<std::string>{R"(<itunes:x a="1"/>)"}));
    EXPECT_EQ(utf8s(doc.textinput.kept.elements), (std::vector<std::string>{"<itunes:y/>"}));
    ASSERT_EQ(doc.itemCount, 1);
    const Typ_RSS20Item& item = doc.items.at(0);
    EXPECT_EQ(utf8(item.title), "First");
    EXPECT_EQ(utf8(item.description), "<![CDATA[<item>not an item</item>]]>");
    // The last category is the field's, read as its text; the earlier one is kept as it stands.
    EXPECT_EQ(utf8s(item.category.names), (std::vector<std::string>{"News & Views"}));
    EXPECT_EQ(utf8s(item.kept.elements),
              (std::vector<std::string>{
                  "<category>Old</category>",
                  R"(<media:content url="http://p/1.mp4"><media:title>M</media:title></media:content>)"}));
    // Only the declarations that kept elements use.
    EXPECT_EQ(utf8s(doc.keptNamespaces),
              (std::vector<std::string>{R"(xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd")",
                                        R"(xmlns:media="http://search.yahoo.com/mrss/")"}));
}

// An earlier occurrence of a field is kept only when the next one comes, after elements kept since;
// it still takes its place in document order, however far before them it stands.
TEST(KeptElements, anEarlierOccurrenceKeptLateTakesItsPlaceInDocumentOrder) {
    for (const size_t gap : {0, 10, 63, 64, 65, 200, 5000}) {
        const std::string pad(gap, 'p');
        const std::string first = "<category>Old</category>";
        const std::string between = "<description>" + pad + "</description><x:a>" + pad + "</x:a><x:b/>";
        Mdl_Rss_Ex lib;
        lib.setBuffer(bytesOf("<rss><channel><item>" + first + between + "<category>New</category><x:c/>" +
                              "</item></channel></rss>"),
                      false);
        lib.Fnc_ParseRSS20();
        const Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
        EXPECT_EQ(utf8s(doc.items.at(0).kept.elements),
                  (std::vector<std::string>{first, "<x:a>" + pad + "</x:a>", "<x:b/>", "<x:c/>"}))
            << gap;
    }
}

// An earlier title is kept when a later one takes the field. Until one of them may end, each is
// judged by what the reader's own search for its end tag found, without pairing the tags of the file:
// a run without end tags keeps nothing, an empty-element tag ends at its own `>`, and a title whose
// end tag was found is kept whole.
TEST(KeptElements, elementsWithoutEndsAreToldBeforeAnyTagIsPaired) {
    struct Case {
        std::string_view channel;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"<title>a<title>b<title/><title>c", {"<title/>"}},
        {"<title>a</title><title>b<title>c", {"<title>a</title>"}},
        {"<x:never>a<x:empty/><x:never>b<x:case>c</X:CASE><x:open>d<x:later>e</x:later>",
         {"<x:empty/>", "<x:later>e</x:later>"}},
    };
    for (const Case& c : cases) {
        Mdl_Rss_Ex lib;
        lib.setBuffer(bytesOf("<rss><channel>" + std::string(c.channel) + "</channel></rss>"), false);
        lib.Fnc_ParseRSS20();
        EXPECT_EQ(utf8s(lib.Fnc_GetRSS20Info().kept.elements), c.kept) << c.channel;
    }
}

// Written and read again, the feed keeps every element; the file is well-formed with its namespaces
// declared, and the checks let it through although the kept elements are no RSS 2.0.
TEST(KeptElements, movedListsKeepTheirOrderWhetherTakenOverOrAppended) {
    Typ_KeptElements into;
    ElementKeeper::moveInto(into, Typ_KeptElements{{u"<a/>", u"<b/>"}});
    ElementKeeper::moveInto(into, Typ_KeptElements{{u"<c/>"}});
    ElementKeeper::moveInto(into, Typ_KeptElements{});
    EXPECT_EQ(utf8s(into.elements), (std::vector<std::string>{"<a/>", "<b/>", "<c/>"}));
}

TEST(KeptElements, rss20KeptElementsComeBackFromASave) {
    const ScratchFolder scratch;
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(kPodcast), false);
    lib.Fnc_ParseRSS20();
    const Typ_RSS20Info before = lib.Fnc_GetRSS20Info();
    const fs::path written = scratch.root() / "out.xml";
    ASSERT_TRUE(lib.Fnc_WriteRSS20File(u16path(written), true));
    const std::string text = readFile(written);
    EXPECT_EQ(xmlParseError(text), "") << text;
    EXPECT_NE(text.find(R"(<rss version="2.0" xmlns:itunes=)"), std::string::npos) << text;
    EXPECT_NE(text.find("<category>News &amp; Views</category>"), std::string::npos) << text;

    lib.setBuffer(bytesOf(text), false);
    lib.Fnc_ParseRSS20();
    const Typ_RSS20Info after = lib.Fnc_GetRSS20Info();
    EXPECT_EQ(after.kept, before.kept);
    EXPECT_EQ(after.imageKept, before.imageKept);
    EXPECT_EQ(after.textinput.kept, before.textinput.kept);
    EXPECT_EQ(after.items.at(0).kept, before.items.at(0).kept);
    EXPECT_EQ(after.keptNamespaces, before.keptNamespaces);
}

// Declarations on an item's start tag move to the written root, and well-known prefixes that a feed
// uses without declaring them get their namespace there, so the file stays namespace-well-formed.
TEST(KeptElements, declarationsKeptElementsNeedGoOnTheRoot) {
    const ScratchFolder scratch;
    Mdl_Rss_Ex lib;
    lib.setBuffer(
        bytesOf("<rss version=\"2.0\"><channel><title>T</title><link>http://e/</link><description>D</description>"
                "<item xmlns:f=\"http://f/\"><title>I</title><f:g/>"
                "<content:encoded><![CDATA[<p>x</p>]]></content:encoded></item></channel></rss>"),
        false);
    lib.Fnc_ParseRSS20();
    EXPECT_EQ(utf8s(lib.Fnc_GetRSS20Info().keptNamespaces),
              (std::vector<std::string>{R"(xmlns:f="http://f/")",
                                        R"(xmlns:content="http://purl.org/rss/1.0/modules/content/")"}));
    const fs::path written = scratch.root() / "out.xml";
    ASSERT_TRUE(lib.Fnc_WriteRSS20File(u16path(written), false));
    const std::string text = readFile(written);
    EXPECT_EQ(xmlParseError(text), "") << text;
    EXPECT_NE(text.find("<content:encoded><![CDATA[<p>x</p>]]></content:encoded>"), std::string::npos) << text;
}

// Kept elements that repeat a text met lately add no prefix; texts of the same length that differ
// still do, in whatever order they come.
TEST(KeptElements, everyPrefixOfRepeatedKeptTextsIsNoted) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf("<rss version=\"2.0\" xmlns:a=\"http://a/\" xmlns:b=\"http://b/\" xmlns:c=\"http://c/\" "
                          "xmlns:d=\"http://d/\"><channel><title>T</title>"
                          "<a:x/><a:x/><b:x/><a:x/><b:x/><c:x/><a:x/><d:x/></channel></rss>"),
                  false);
    lib.Fnc_ParseRSS20();
    EXPECT_EQ(utf8s(lib.Fnc_GetRSS20Info().keptNamespaces),
              (std::vector<std::string>{R"(xmlns:a="http://a/")", R"(xmlns:b="http://b/")", R"(xmlns:c="http://c/")",
                                        R"(xmlns:d="http://d/")"}));
}

// Kept elements of the same bytes give the same text, unless the bytes hold a stand-in: in this
// Latin-1 feed each é is a stand-in spelled like the `?` of the element before it. Empty-element
// tags and elements with content alike, each met again after another one.
TEST(KeptElements, repeatedKeptBytesGiveTheirTextUnlessAStandInStandsForAnother) {
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"<a:x>caf?</a:x>", "<a:x>caf?</a:x>"},         {"<b:y v=\"caf?\"/>", "<b:y v=\"caf?\"/>"},
        {"<a:x>caf\xe9</a:x>", "<a:x>caf\u00e9</a:x>"}, {"<b:y v=\"caf\xe9\"/>", "<b:y v=\"caf\u00e9\"/>"},
        {"<a:x>caf?</a:x>", "<a:x>caf?</a:x>"},         {"<b:y v=\"caf?\"/>", "<b:y v=\"caf?\"/>"},
        {"<a:x>caf\xe9</a:x>", "<a:x>caf\u00e9</a:x>"}, {"<b:y v=\"caf\xe9\"/>", "<b:y v=\"caf\u00e9\"/>"},
    };
    std::string feed =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss version=\"2.0\" xmlns:a=\"http://a/\" "
        "xmlns:b=\"http://b/\"><channel><title>T</title>";
    std::vector<std::string> expected;
    for (const auto& [bytes, text] : kept) {
        feed += bytes;
        expected.push_back(text);
    }
    feed += "</channel></rss>";
    const ScratchFolder scratch;
    Mdl_Rss_Ex lib;
    int32_t format = 0;
    ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(scratch.write("latin1.xml", feed)), format, 0, false));
    EXPECT_EQ(utf8s(lib.Fnc_GetRSS20Info().kept.elements), expected);
}

// ---- RSS 1.0 --------------------------------------------------------------------------------------------

constexpr std::string_view kRss10 = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"
 xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:admin="http://webns.net/mvcb/" xmlns:slash="http://purl.org/rss/1.0/modules/slash/">
<channel rdf:about="http://e/">
<title>T</title><link>http://e/</link><description>D</description>
<admin:generatorAgent rdf:resource="http://gen/"/>
<items><rdf:Seq><rdf:li rdf:resource="http://e/1"/><rdf:li rdf:resource="http://e/2"/></rdf:Seq></items>
</channel>
<!-- <item rdf:about="x"><title>not an item</title></item> -->
<item rdf:about="http://e/1"><title>One</title><link>http://e/1</link>
<dc:creator>First</dc:creator><dc:subject>a</dc:subject><dc:creator>Second</dc:creator><slash:comments>5</slash:comments>
</item>
<item><title>Two</title><link>http://e/2</link></item>
</rdf:RDF>)";

TEST(KeptElements, rss10ParentsKeepWhatTheyHaveNoFieldForAndSurviveASave) {
    const ScratchFolder scratch;
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(kRss10), false);
    lib.Fnc_ParseRSS10();
    const Typ_RSS10Info doc = lib.Fnc_GetRSS10Info();
    EXPECT_EQ(utf8s(doc.kept.elements),
              (std::vector<std::string>{R"(<admin:generatorAgent rdf:resource="http://gen/"/>)"}));
    ASSERT_EQ(doc.itemCount, 2);
    EXPECT_EQ(utf8(doc.items.at(0).dublinCore.creator), "Second");
    EXPECT_EQ(utf8s(doc.items.at(0).kept.elements),
              (std::vector<std::string>{"<dc:creator>First</dc:creator>", "<slash:comments>5</slash:comments>"}));
    EXPECT_EQ(utf8(doc.items.at(1).title), "Two");  // a bare item start tag opens an item too

    const fs::path written = scratch.root() / "out.rdf";
    ASSERT_TRUE(lib.Fnc_WriteRSS10File(u16path(written), true));
    const std::string text = readFile(written);
    EXPECT_EQ(xmlParseError(text), "") << text;
    lib.setBuffer(bytesOf(text), false);
    lib.Fnc_ParseRSS10();
    const Typ_RSS10Info after = lib.Fnc_GetRSS10Info();
    EXPECT_EQ(after.kept, doc.kept);
    EXPECT_EQ(after.items.at(0).kept, doc.items.at(0).kept);
}

}  // namespace
