// Golden corpus: each tests/data/golden/NAME.xml is loaded as `rssex dump` loads it and must give
// exactly the JSON in NAME.xml.expected beside it. A new case is two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dump_layout.hpp"
#include "feed_commands.hpp"
#include "rule_failures.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> goldenFeeds() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(RSSEX_TEST_DATA) / "golden"))
        if (entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenDump : public testing::TestWithParam<std::string> {};

TEST_P(GoldenDump, matchesExpectedJson) {
    const fs::path feed = fs::path(RSSEX_TEST_DATA) / "golden" / (GetParam() + ".xml");
    std::ifstream expectedFile(feed.string() + ".expected");
    ASSERT_TRUE(expectedFile) << "missing " << feed << ".expected";
    const auto expected = nlohmann::ordered_json::parse(expectedFile);
    const rssex::testing_support::ScratchFolder scratch;  // the load's temporary files go there
    const auto actual = rssex::dumpJson(feed.string(), true);
    EXPECT_EQ(actual.dump(2), expected.dump(2));
    EXPECT_TRUE(scratch.leftovers().empty());
}

// `rssex dump` prints record by record; the text must be the tree's, byte for byte.
void expectPrintedAsTheTree(const std::string& path) {
    const auto tree = rssex::dumpJson(path, true);
    std::ostringstream printed;
    EXPECT_EQ(rssex::resultName(rssex::printDump(printed, path, true).result), tree["result"]) << path;
    EXPECT_EQ(printed.str(), rssex::testing_support::dumpLayout(tree) + "\n") << path;
}

TEST_P(GoldenDump, printsTheTextOfTheTree) {
    const fs::path feed = fs::path(RSSEX_TEST_DATA) / "golden" / (GetParam() + ".xml");
    const rssex::testing_support::ScratchFolder scratch;
    expectPrintedAsTheTree(feed.string());
}

// Documents whose arrays hold blank entries without storage, beside held ones, and a file that is
// no feed at all.
TEST(PrintedDump, blankEntriesAndNoDocumentPrintAsTheTree) {
    const rssex::testing_support::ScratchFolder scratch;
    const std::vector<std::string> feeds = {
        R"(<rss version="2.0"><channel><item><title>A</title><category>x/y</category></item></channel><item></rss>)",
        R"(<feed xmlns="http://www.w3.org/2005/Atom"><link href=<entry></entry><entry><link href="h"/></entry><entry>)",
        R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">)"
        R"(<channel rdf:about="c"><items><rdf:Seq><rdf:li /><rdf:li /></rdf:Seq></items></channel>)"
        R"(<item rdf:about="i"><dc:subject>s</dc:subject></item></rdf:RDF>)",
        "plain text, caf\xC3\xA9",
    };
    for (size_t i = 0; i < feeds.size(); ++i) {
        const fs::path path = scratch.root() / ("feed" + std::to_string(i) + ".xml");
        std::ofstream(path, std::ios::binary) << feeds[i];
        expectPrintedAsTheTree(path.string());
    }
    expectPrintedAsTheTree((scratch.root() / "missing.xml").string());
}

INSTANTIATE_TEST_SUITE_P(Corpus, GoldenDump, testing::ValuesIn(goldenFeeds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Each golden feed of a checkable format, checked both ways as the tool checks it.
class GoldenCheck : public testing::TestWithParam<std::string> {};

TEST_P(GoldenCheck, collectedFailuresBeginWithTheChecksFailure) {
    const fs::path feed = fs::path(RSSEX_TEST_DATA) / "golden" / (GetParam() + ".xml");
    const rssex::testing_support::ScratchFolder scratch;
    rssex::Mdl_Rss_Ex library = rssex::commandLibrary();
    const rssex::LoadOutcome loaded = rssex::loadLikeTheWindow(library, feed.string(), true);
    ASSERT_TRUE(loaded.failure.empty()) << loaded.failure;
    if (loaded.format == rssex::kFormatAtom) GTEST_SKIP() << "Atom has no rules to check";
    const int32_t format = loaded.format == rssex::kFormatRss10 ? rssex::kFormatRss10 : rssex::kFormatRss20;
    rssex::testing_support::expectCollectedFirstIsChecked(library, format);
}

INSTANTIATE_TEST_SUITE_P(Corpus, GoldenCheck, testing::ValuesIn(goldenFeeds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
