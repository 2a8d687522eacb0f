// The command-line tool's check and write commands, as the tool runs them.
#include <gtest/gtest.h>

#include "feed_commands.hpp"
#include "test_support.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex::testing_support;

std::string golden(const std::string& name) { return (fs::path(RSSEX_TEST_DATA) / "golden" / name).string(); }

// Reads as RSS 2.0 but lacks the channel description, so it gets past the format check and fails
// on a rule: status 1 and not 2.
const std::string kNoDescription =
    "<rss version=\"2.0\"><channel><title>t</title><link>http://x/</link></channel></rss>";

TEST(CheckCommand, answersByFormatAndRule) {
    ScratchFolder scratch;
    struct Case {
        std::string path;
        int exitStatus;
        std::string message;
    };
    // Status 0 comes with an empty message, 1 means that a rule failed, and 2 that the rules were
    // not applied at all: Atom, a missing file or text that is no feed.
    const Case cases[] = {
        {golden("rss20.xml"), 0, ""},
        {golden("rss091.xml"), 0, ""},
        {golden("rss10_prefixes.xml"), 0, ""},
        {scratch.write("bad.xml", kNoDescription).string(), 1, "channel要素のdescriptionが設定されていない｡"},
        {golden("atom10.xml"), 2, "Atomの書込みはできません。"},
        {(scratch.root() / "missing.xml").string(), 2,
         "ファイルの読み込みに失敗しました。（ファイルが見つかりません）"},
        {scratch.write("notes.txt", "plain text").string(), 2,
         "ファイルの読み込みに失敗しました。（RSS・Atomのフィードではありません）"},
    };
    for (const Case& c : cases) {
        const rssex::CheckOutcome outcome = rssex::checkFeed(c.path);
        EXPECT_EQ(outcome.exitStatus(), c.exitStatus) << c.path;
        EXPECT_EQ(outcome.message, c.message) << c.path;
    }
    // Uses the bad.xml that the table wrote, which is still in the scratch folder.
    const auto failed = rssex::checkFeed((scratch.root() / "bad.xml").string()).json;
    EXPECT_EQ(failed["format"], 200);
    EXPECT_EQ(failed["result"], "rule-failed");
    EXPECT_NE(failed["code"], 0);
    EXPECT_TRUE(scratch.leftovers().empty());
}

TEST(WriteCommand, writesTheDocumentOfItsFormat) {
    ScratchFolder scratch;
    const fs::path out = scratch.root() / "out.xml";

    rssex::WriteOutcome outcome = rssex::writeFeed(golden("rss091.xml"), out.string(), true);
    EXPECT_EQ(outcome.exitStatus(), 0);
    EXPECT_EQ(outcome.message, "書き込みました。");
    EXPECT_EQ(xmlParseError(readFile(out)), "");
    EXPECT_NE(readFile(out).find("<rss version=\"2.0\""), std::string::npos) << "RSS 0.9x is written as RSS 2.0";
    // Reading the result back confirms the change of format: the 0.91 source, 99 by itself, comes
    // out as 200.
    EXPECT_EQ(rssex::dumpJson(out.string(), true)["format"], 200);

    outcome = rssex::writeFeed(golden("rss10_prefixes.xml"), out.string(), false);
    EXPECT_EQ(outcome.exitStatus(), 0);
    EXPECT_EQ(xmlParseError(readFile(out)), "");
    EXPECT_EQ(rssex::dumpJson(out.string(), true)["format"], 100);

    // At this point out.xml holds the RSS 1.0 document from the step above, so there are real
    // bytes for the failing write to leave alone.
    const std::string before = readFile(out);
    outcome = rssex::writeFeed(scratch.write("bad.xml", kNoDescription).string(), out.string(), true);
    EXPECT_EQ(outcome.exitStatus(), 1);
    EXPECT_EQ(outcome.message, "channel要素のdescriptionが設定されていない｡");
    EXPECT_EQ(readFile(out), before) << "a failed rule writes nothing";

    // The source is the one that passes the check command, so status 3 comes from the destination
    // alone and is kept apart from the 1 of a failed rule.
    outcome = rssex::writeFeed(golden("rss20.xml"), (scratch.root() / "no-such-folder" / "out.xml").string(), true);
    EXPECT_EQ(outcome.exitStatus(), 3);
    EXPECT_EQ(outcome.message, "書き込みに失敗しました。（書き込み先のフォルダがありません）");
    EXPECT_TRUE(scratch.leftovers().empty());
}

}  // namespace
