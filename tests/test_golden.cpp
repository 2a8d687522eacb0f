// Golden corpus: each tests/data/golden/NAME.xml is loaded as `rssex dump` loads it and must give
// exactly the JSON in NAME.xml.expected beside it. A new case is two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "feed_commands.hpp"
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

INSTANTIATE_TEST_SUITE_P(Corpus, GoldenDump, testing::ValuesIn(goldenFeeds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
