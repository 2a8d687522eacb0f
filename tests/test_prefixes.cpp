// The module prefixes learned from the root start tag of an RSS 1.0 file: the declarations that are
// recognised and those that are not, the defaults, what survives from one file to the next, and the
// recognizers that compare the prefixes byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {
namespace {

// The recognised URIs end in a slash. The row uriWithoutFinalSlash drops it from this one and
// expects the declaration to be ignored.
constexpr std::string_view kDc = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kSy = "http://purl.org/rss/1.0/modules/syndication/";
constexpr std::string_view kContent = "http://purl.org/rss/1.0/modules/content/";
constexpr std::string_view kTaxo = "http://purl.org/rss/1.0/modules/taxonomy/";

// The result starts with a space, so declarations can be joined directly to a tag name or to each
// other. decl("d", kDc) gives a space followed by xmlns:d= and the URI in double quotes.
std::string decl(std::string_view prefix, std::string_view uri) {
    return " xmlns:" + std::string(prefix) + "=\"" + std::string(uri) + "\"";
}

// Each char becomes one byte, with no decoding, so bytes above 0x7F reach the library as they were
// written in the test.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Only the first length bytes of an entry belong to the prefix; the rest of the storage is not
// looked at.
std::string prefixOf(const PrefixEntry& entry) {
    return std::string(entry.bytes.begin(), entry.bytes.begin() + entry.length);
}

constexpr const char* kUnset = "(unset)";

// A length of 0 means that nothing was stored. Showing it as its own text keeps that state apart
// from a stored default such as dc.
std::string entryText(const PrefixEntry& entry) { return entry.length == 0 ? kUnset : prefixOf(entry); }

// One row gives a file, the expected return value of the parse and the expected table afterwards,
// with kUnset for entries the parse must leave alone.
struct NamespaceCase {
    const char* label;
    std::string file;
    bool result;
    std::string dublinCore, syndication, content, taxonomy;
};

// A whole document is too long for a failure report; the label finds the row.
void PrintTo(const NamespaceCase& c, std::ostream* os) { *os << c.label; }

class RootDeclarations : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(RootDeclarations, fillTheTableAsDeclared) {
    const NamespaceCase& c = GetParam();
    // Each row starts with a fresh library, so an entry read as kUnset is one this single parse
    // did not write.
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf(c.file), true);
    EXPECT_EQ(lib.Fnc_ParseRSS10Namespaces(), c.result);
    const NamespacePrefixTable& table = lib.prefixTable();
    EXPECT_EQ(entryText(table.dublinCore), c.dublinCore);
    EXPECT_EQ(entryText(table.syndication), c.syndication);
    EXPECT_EQ(entryText(table.content), c.content);
    EXPECT_EQ(entryText(table.taxonomy), c.taxonomy);
}

// These two bindings name none of the four modules, so a file declaring only them still ends up
// with the defaults.
const std::string kRdfDecl =
    " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\"";

// After a successful parse the first three entries hold a declared prefix or their default, but an
// undeclared taxonomy stays unset. A failed parse applies no defaults: cutInsideUri keeps the d it
// had already read and leaves the other three unset. Values are found by their double quotes, so
// in unquotedValueTakesNextUri the prefix a is paired with the quoted URI of the following
// declaration. In greaterThanInValueEndsTag the tag ends inside a>b, and the later binding of d is
// never seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootDeclarations,
    ::testing::Values(
        NamespaceCase{"unusualPrefixes",
                      "<?xml version=\"1.0\"?>\n<rdf:RDF" + kRdfDecl + decl("d", kDc) + decl("syn", kSy) +
                          decl("c", kContent) + "\n  " + decl("tx", kTaxo) + ">\n<channel/></rdf:RDF>",
                      true, "d", "syn", "c", "tx"},
        NamespaceCase{"noModuleDeclared", "<rdf:RDF" + kRdfDecl + "><channel/></rdf:RDF>", true, "dc", "sy", "content",
                      kUnset},
        NamespaceCase{"noRootElement", "<rss version=\"2.0\"" + decl("d", kDc) + "></rss>", true, "dc", "sy", "content",
                      kUnset},
        NamespaceCase{"uriWithoutFinalSlash", "<rdf:RDF" + decl("d", "http://purl.org/dc/elements/1.1") + ">", true,
                      "dc", "sy", "content", kUnset},
        NamespaceCase{"singleQuotesAreNotValues", "<rdf:RDF xmlns:d='" + std::string(kDc) + "'>", true, "dc", "sy",
                      "content", kUnset},
        NamespaceCase{"firstDeclarationWins", "<rdf:RDF" + decl("a", kDc) + decl("b", kDc) + ">", true, "a", "sy",
                      "content", kUnset},
        NamespaceCase{"lettersInAnyCase", "<RDF:rdf XMLNS:d=\"HTTP://PURL.ORG/DC/ELEMENTS/1.1/\">", true, "d", "sy",
                      "content", kUnset},
        NamespaceCase{"defaultNamespaceIgnored", "<rdf:RDF xmlns=\"" + std::string(kDc) + "\">", true, "dc", "sy",
                      "content", kUnset},
        NamespaceCase{"spaceBeforeEqualsBelongsToPrefix", "<rdf:RDF xmlns:d =\"" + std::string(kDc) + "\">", true, "d ",
                      "sy", "content", kUnset},
        NamespaceCase{"greaterThanInValueEndsTag", "<rdf:RDF xmlns:x=\"a>b\"" + decl("d", kDc) + ">", true, "dc", "sy",
                      "content", kUnset},
        NamespaceCase{"unquotedValueTakesNextUri", "<rdf:RDF xmlns:a=x" + decl("d", kDc) + ">", true, "a", "sy",
                      "content", kUnset},
        NamespaceCase{"otherUriThenModule", "<rdf:RDF" + decl("e", "http://example.com/") + decl("d", kDc) + ">", true,
                      "d", "sy", "content", kUnset},
        NamespaceCase{"declarationsAfterRootTagIgnored", "<rdf:RDF><channel" + decl("d", kDc) + ">", true, "dc", "sy",
                      "content", kUnset},
        NamespaceCase{"onlyFirstRootCounts", "<rdf:RDF><rdf:RDF" + decl("d", kDc) + ">", true, "dc", "sy", "content",
                      kUnset},
        NamespaceCase{"rootTagRunsToEndOfFile", "<rdf:RDF" + decl("d", kDc), true, "d", "sy", "content", kUnset},
        NamespaceCase{"cutInsideUri", "<rdf:RDF" + decl("d", kDc) + " xmlns:s=\"http://purl.org/rss/1.0/mod", false,
                      "d", kUnset, kUnset, kUnset},
        NamespaceCase{"cutInsideRootName", "<rss/><rdf:RD", false, kUnset, kUnset, kUnset, kUnset}),
    [](const ::testing::TestParamInfo<NamespaceCase>& info) { return std::string(info.param.label); });

// The second file declares no module. The parse then resets Dublin Core from d to its default dc,
// but has no such reset for taxonomy, so t from the first file remains.
TEST(NamespaceTable, taxonomyKeepsAnEarlierFilesPrefixOthersFallBackToDefaults) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf("<rdf:RDF" + decl("d", kDc) + decl("t", kTaxo) + ">"), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    lib.setBuffer(bytesOf("<rdf:RDF" + kRdfDecl + ">"), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    EXPECT_EQ(lib.Fnc_GetTaxonomyPrefix(), u"t");
    EXPECT_EQ(lib.Fnc_GetDublinCorePrefix(), u"dc");
}

// The second root tag is cut inside its first URI, so nothing can be matched to a module. The
// parse fails without applying defaults, and both d and s from the first file stay in the table.
TEST(NamespaceTable, truncatedRootTagKeepsEarlierPrefixesItDidNotReach) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(bytesOf("<rdf:RDF" + decl("d", kDc) + decl("s", kSy) + ">"), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    lib.setBuffer(bytesOf("<rdf:RDF xmlns:x=\"http://purl.org/dc/elem"), true);
    EXPECT_FALSE(lib.Fnc_ParseRSS10Namespaces());
    EXPECT_EQ(lib.Fnc_GetDublinCorePrefix(), u"d");
    EXPECT_EQ(lib.Fnc_GetSyndicationPrefix(), u"s");
}

// The getters change the table: asking for a prefix whose entry is empty stores the default there
// before returning it. This is also where taxonomy gets taxo, a default the parse itself does not
// supply.
TEST(PrefixGetters, supplyAndStoreDefaultsInAFreshLibrary) {
    Mdl_Rss_Ex lib;
    EXPECT_EQ(lib.prefixTable().syndication.length, 0);
    EXPECT_EQ(lib.Fnc_GetDublinCorePrefix(), u"dc");
    EXPECT_EQ(lib.Fnc_GetSyndicationPrefix(), u"sy");
    // The second call finds the entry already filled by the first and must give the same answer.
    EXPECT_EQ(lib.Fnc_GetSyndicationPrefix(), u"sy");
    EXPECT_EQ(lib.Fnc_GetContentPrefix(), u"content");
    EXPECT_EQ(lib.Fnc_GetTaxonomyPrefix(), u"taxo");
    const NamespacePrefixTable& table = lib.prefixTable();
    EXPECT_EQ(prefixOf(table.dublinCore), "dc");
    EXPECT_EQ(prefixOf(table.syndication), "sy");
    EXPECT_EQ(prefixOf(table.content), "content");
    EXPECT_EQ(prefixOf(table.taxonomy), "taxo");
}

TEST(PrefixGetters, readNonAsciiPrefixBytesAsShiftJis) {
    Mdl_Rss_Ex lib;
    // One character, two bytes. The getter has to decode them together, while the recognizer
    // compares them as they are.
    const std::string katakanaTe = "\x83\x65";  // テ in Shift_JIS
    lib.setBuffer(bytesOf("<rdf:RDF" + decl(katakanaTe, kDc) + "><" + katakanaTe + ":title>"), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    EXPECT_EQ(lib.Fnc_GetDublinCorePrefix(), u"テ");
    // Position of the second tag's opening bracket: 8 bytes for the root tag's name with its
    // bracket, then the declaration, then 1 for the closing bracket. With a two-byte prefix the
    // declaration is 44 bytes long, which gives 8 + 44 + 1 = 53.
    const int32_t tag = 8 + static_cast<int32_t>(decl(katakanaTe, kDc).size()) + 1;
    EXPECT_TRUE(lib.Fnc_IsTagDcPrefix(tag));
}

// ---- Prefix recognizers -----------------------------------------------------------------------------

struct RecognizerCase {
    const char* label;
    std::string text;  // tested at position 0
    bool dc, sy, content;
};

void PrintTo(const RecognizerCase& c, std::ostream* os) { *os << c.label << " " << ::testing::PrintToString(c.text); }

class PrefixRecognizers : public ::testing::TestWithParam<RecognizerCase> {};

// The file binds d, syn and c; the recognizers compare exactly those bytes.
TEST_P(PrefixRecognizers, compareThePrefixByteForByte) {
    const RecognizerCase& c = GetParam();
    Mdl_Rss_Ex lib;
    // The prefixes have to be learned from a root tag first. The buffer is then replaced by the
    // row's text, and the table survives that change.
    lib.setBuffer(bytesOf("<rdf:RDF" + decl("d", kDc) + decl("syn", kSy) + decl("c", kContent) + ">"), true);
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    lib.setBuffer(bytesOf(c.text), true);
    const int32_t pos = 0;
    EXPECT_EQ(lib.Fnc_IsTagDcPrefix(pos), c.dc);
    EXPECT_EQ(lib.Fnc_IsTagSyPrefix(pos), c.sy);
    EXPECT_EQ(lib.Fnc_IsTagContentPrefix(pos), c.content);
}

// A match needs the opening bracket, the exact prefix bytes and a colon, and nothing more. So the
// three bytes of nothingAfterColonExamined are enough, while longerPrefix fails because its second
// d stands where the colon must be. Once d is bound, the usual dc is no longer accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixRecognizers,
    ::testing::Values(RecognizerCase{"dublinCore", "<d:title>", true, false, false},
                      RecognizerCase{"syndication", "<syn:updatePeriod>", false, true, false},
                      RecognizerCase{"content", "<c:encoded>", false, false, true},
                      RecognizerCase{"caseDiffers", "<D:title><SYN:x><C:encoded>", false, false, false},
                      RecognizerCase{"longerPrefix", "<dd:title>", false, false, false},
                      RecognizerCase{"defaultPrefixNotInUse", "<dc:title>", false, false, false},
                      RecognizerCase{"nothingAfterColonExamined", "<d:", true, false, false},
                      RecognizerCase{"colonMissingAtEnd", "<syn", false, false, false},
                      RecognizerCase{"noBracket", "d:title", false, false, false}),
    [](const ::testing::TestParamInfo<RecognizerCase>& info) { return std::string(info.param.label); });

TEST(PrefixRecognizers, anUnsetEntryMatchesABareColonAndOutsideTheBufferNothing) {
    Mdl_Rss_Ex lib;
    // The two tags start at positions 0 and 4. With an empty prefix the colon must follow the
    // bracket at once, which holds at 0 but not at 4, where a d comes next.
    lib.setBuffer(bytesOf("<:x <dc:x"), true);
    EXPECT_TRUE(lib.Fnc_IsTagDcPrefix(0));
    EXPECT_FALSE(lib.Fnc_IsTagDcPrefix(4));
    EXPECT_FALSE(lib.Fnc_IsTagDcPrefix(-1));
    EXPECT_FALSE(lib.Fnc_IsTagDcPrefix(100));
    // Called for its side effect: it stores dc in the empty entry, so the tag at 4, refused above,
    // now matches.
    lib.Fnc_GetDublinCorePrefix();  // now "dc"
    EXPECT_TRUE(lib.Fnc_IsTagDcPrefix(4));
}

}  // namespace
}  // namespace rssex
