/*
 * Puts raw bytes straight into the library's buffer, with no files involved, and checks what is
 * read from them: the feed format and Atom root kind, the encoding kind, and which positions hold
 * white space. The first two are table-driven, each row becoming a test with a fresh library
 * object, so no row depends on the one before. The buffer has to be set before anything is asked.
 */
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using rssex::Mdl_Rss_Ex;
using rssex::testing_support::bytesOf;

struct FormatCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    // The return value expected from the call. False means that it gave up, and then the format
    // field of the row is ignored.
    bool completed;
    // 200 stands for RSS 2.0 and for an rss root without a version, 99 for 0.91 and 0.92, 100 for
    // RSS 1.0, 10000 for Atom, 0 for RDF without the RSS 1.0 namespace, and -1 for a text in which
    // nothing is recognised.
    int16_t format;
    // 1 for a feed root, 2 for an entry root, 0 otherwise. It does not follow from the format: a
    // feed without the Atom namespace has kind 1 while its format is -1.
    int16_t atomRootKind;
};

// A whole document is too long for a failure report; the label finds the row.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FeedFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(FeedFormat, detectsFromRawBytes) {
    const FormatCase& c = GetParam();
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(c.bytes), false);
    // A value that no row expects. If the call gives up, the variable must still hold it, which
    // shows that the output is left untouched.
    int16_t format = 12345;
    EXPECT_EQ(lib.Fnc_GetFeedFormat(format), c.completed);
    EXPECT_EQ(format, c.completed ? c.format : 12345);
    EXPECT_EQ(lib.atomRootKind(), c.atomRootKind);
}

// The declaration also affects how far the search goes: the same rss tag behind 3000 letters is
// missed after it and found without it.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

INSTANTIATE_TEST_SUITE_P(
    Table, FeedFormat,
    testing::Values(
        FormatCase{"rss20", kDecl + "<rss version=\"2.0\"><channel></channel></rss>", true, 200, 0},
        FormatCase{"rss091", "<rss version=\"0.91\"><channel/></rss>", true, 99, 0},
        FormatCase{"rss092", "<rss version=\"0.92\"><channel/></rss>", true, 99, 0},
        FormatCase{"rssSingleQuotes", "<rss version='2.0'><channel/></rss>", true, 200, 0},
        FormatCase{"rssBlanksAroundEquals", "<rss version = \"2.0\"><channel/></rss>", true, 200, 0},
        FormatCase{"rssLineBreaksAroundEquals", "<rss\r\n\tversion\n=\r\n'2.0'\n><channel/></rss>", true, 200, 0},
        FormatCase{"rss091SingleQuotes", "<rss version='0.91'><channel/></rss>", true, 99, 0},
        FormatCase{"rss092BlanksAroundEquals", "<rss version =\t\"0.92\"><channel/></rss>", true, 99, 0},
        FormatCase{"rssWithoutVersion", "<rss><channel/></rss>", true, 200, 0},
        FormatCase{"rssWithoutVersionWithNamespaces",
                   kDecl + "<rss xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel/></rss>", true, 200, 0},
        FormatCase{"rssWithoutVersionBelowAnotherRoot", "<html><rss><channel/></rss></html>", true, -1, 0},
        FormatCase{"rssOtherVersion", "<rss version=\"3.0\"><channel/></rss>", true, -1, 0},
        FormatCase{"rssOtherVersionSingleQuotes", "<rss version='2.01'><channel/></rss>", true, -1, 0},
        FormatCase{"rss10",
                   kDecl + "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                           "xmlns=\"http://purl.org/rss/1.0/\"><channel/></rdf:RDF>",
                   true, 100, 0},
        FormatCase{"rss090Rdf",
                   "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                   "xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><channel/></rdf:RDF>",
                   true, 0, 0},
        FormatCase{"atom10", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title/></feed>", true, 10000, 1},
        FormatCase{"atom10UpperA", "<feed xmlns=\"http://www.w3.org/2005/atom\"></feed>", true, 10000, 1},
        FormatCase{"atom03", "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"></feed>", true, 10000, 1},
        FormatCase{"atomEntry", "<entry xmlns=\"http://www.w3.org/2005/Atom\"><id>x</id></entry>", true, 10000, 2},
        FormatCase{"atomNamespaceInLaterTag", "<feed >\n<x xmlns=\"http://www.w3.org/2005/Atom\"/></feed>", true, 10000,
                   1},
        FormatCase{"atomWithRdfTag", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><x rdf:about=\"a\"/></feed>", true, 0,
                   1},
        FormatCase{"feedWithoutNamespace", "<feed version=\"1\"></feed>", true, -1, 1},
        FormatCase{"rootFeedWithoutAttributes", "<feed>\n<entry xmlns=\"http://www.w3.org/2005/Atom\"/></feed>", true,
                   10000, 1},
        // Words in comments, processing instructions, the DOCTYPE and CDATA sections decide nothing.
        FormatCase{"commentNamingEntryBeforeFeed",
                   kDecl + "<!-- every entry is a post -->\n<feed xmlns=\"http://www.w3.org/2005/Atom\"></feed>", true,
                   10000, 1},
        FormatCase{"commentHoldingRssTag", "<!-- <rss version=\"2.0\"> -->\n<html><body/></html>", true, -1, 0},
        FormatCase{"commentHoldingRdfBeforeRss", "<!-- <x rdf:about=\"a\"> -->\n<rss><channel/></rss>", true, 200, 0},
        FormatCase{"unterminatedComment", "<!-- <rss version=\"2.0\"> <rss version=\"2.0\">", true, -1, 0},
        FormatCase{"stylesheetNamingEntryBeforeFeed",
                   kDecl + "<?xml-stylesheet href=\"entry list.xsl\" type=\"text/xsl\"?>\n"
                           "<feed xmlns=\"http://www.w3.org/2005/Atom\"></feed>",
                   true, 10000, 1},
        FormatCase{"netscapeDoctype",
                   kDecl + "<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\"\n"
                           " \"http://my.netscape.com/publish/formats/rss-0.91.dtd\">\n<rss version=\"0.91\"></rss>",
                   true, 99, 0},
        FormatCase{"doctypeSubsetWithDecoys",
                   "<!DOCTYPE feed [\n<!ENTITY e \"<entry x='>'> ]>\">\n<!-- ]> <rss version=\"2.0\"> -->\n"
                   "<?pi ]> <rss version=\"2.0\"> ?>\n]>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"></feed>",
                   true, 10000, 1},
        FormatCase{"cdataHoldingRdfInAtom",
                   "<feed xmlns=\"http://www.w3.org/2005/Atom\"><content><![CDATA[<p rdf:about=\"a\">x</p>]]>"
                   "</content></feed>",
                   true, 10000, 1},
        FormatCase{"cdataHoldingRssTag", "<note><![CDATA[<rss version=\"2.0\">]]></note>", true, -1, 0},
        // Files that are no feed.
        FormatCase{"htmlPage",
                   "<!DOCTYPE html>\n<html><head><title>our feed </title><link rel=\"alternate\" "
                   "type=\"application/rss+xml\" href=\"/rss \"></head><body><p>entry </p></body></html>",
                   true, -1, 0},
        FormatCase{"otherXml", kDecl + "<note version=\"2.0\"><to>nobody</to></note>", true, -1, 0},
        FormatCase{"plainText", "just some words, no markup", true, -1, 0},
        FormatCase{"markersBeyond3000WithDeclaration",
                   kDecl + "<x>" + std::string(3000, 'a') + "</x><rss version=\"2.0\"></rss>", true, -1, 0},
        FormatCase{"markersBeyond3000WithoutDeclaration",
                   "<x>" + std::string(3000, 'a') + "</x><rss version=\"2.0\"></rss>", true, 200, 0},
        FormatCase{"firstRssMarkerWins", "<rss version=\"0.92\"><x rdf:y=\"http://purl.org/rss/1.0/\"/></rss>", true,
                   99, 0},
        FormatCase{"partialMatchAtEndAbandons", "<rss version=\"2.", false, 0, 0},
        FormatCase{"emptyBuffer", "", true, -1, 0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct EncodingCase {
    const char* name;
    std::string bytes;
    // Kind 0 is Shift_JIS in its spellings, 1 EUC-JP and 2 ISO-2022-JP. Kind 3 is the rest: UTF-8,
    // but also UTF-16, Latin-1, a missing or cut declaration and an empty buffer.
    int32_t kind;
};

// These inputs are short enough to print, so the bytes go with the name.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name << " " << testing::PrintToString(c.bytes); }

class EncodingKind : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingKind, readsTheDeclaration) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(GetParam().bytes), false);
    EXPECT_EQ(lib.Fnc_GetEncodingKind(), GetParam().kind);
}

std::string declared(const std::string& attribute) { return "<?xml version=\"1.0\" " + attribute + "?><rss/>"; }

// Only the declaration counts: the same attribute on the rss element gives 3, with or without a
// declaration before it. Blanks around the equals sign also give 3 here, unlike the version
// attribute in the format table, where they are accepted. A name cut off after EUC- is not
// completed by guesswork.
INSTANTIATE_TEST_SUITE_P(Table, EncodingKind,
                         testing::Values(EncodingCase{"eucUpper", declared("encoding=\"EUC-JP\""), 1},
                                         EncodingCase{"eucLower", declared("encoding=\"euc-jp\""), 1},
                                         EncodingCase{"eucUnderscoreSingleQuotes", declared("encoding='EUC_JP'"), 1},
                                         EncodingCase{"shiftJis", declared("encoding=\"SHIFT_JIS\""), 0},
                                         EncodingCase{"shiftJisHyphen", declared("encoding=\"Shift-JIS\""), 0},
                                         EncodingCase{"xSjis", declared("encoding=\"x-sjis\""), 0},
                                         EncodingCase{"iso2022jp", declared("encoding=\"ISO-2022-JP\""), 2},
                                         EncodingCase{"utf8", declared("encoding=\"utf-8\""), 3},
                                         EncodingCase{"utf16", declared("encoding=\"UTF-16\""), 3},
                                         EncodingCase{"latin1", declared("encoding=\"ISO-8859-1\""), 3},
                                         EncodingCase{"noDeclaration", "<rss version=\"2.0\" encoding=\"EUC-JP\"/>", 3},
                                         EncodingCase{"blanksAroundEquals", declared("encoding = \"EUC-JP\""), 3},
                                         EncodingCase{"attributeOutsideDeclaration",
                                                      "<?xml version=\"1.0\"?><rss encoding=\"EUC-JP\"/>", 3},
                                         EncodingCase{"nameCutAtEnd", "<?xml version=\"1.0\" encoding=\"EUC-", 3},
                                         EncodingCase{"emptyBuffer", "", 3}),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(WhiteByte, isTabLfCrSpaceInsideTheBuffer) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(std::string("\t\n\r a\x0b\xa0", 7)), false);
    // The vertical tab (0B) and A0 are not white here. The standard isspace counts the vertical
    // tab, so it cannot stand in for this method.
    const bool expected[] = {true, true, true, true, false, false, false};
    for (int32_t pos = 0; pos < 7; ++pos) EXPECT_EQ(lib.Fnc_IsWhiteByte(pos), expected[pos]) << pos;
    // One position before the first byte and one past the seventh: the answer is false for both,
    // so callers may ask at the edges.
    EXPECT_FALSE(lib.Fnc_IsWhiteByte(-1));
    EXPECT_FALSE(lib.Fnc_IsWhiteByte(7));
}

}  // namespace
