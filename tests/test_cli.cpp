// The rssex tool as a user runs it: its exit status, standard output and standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;

struct Ran {
    int exitStatus = -1;
    std::string out, err;
};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs the tool with standard input from `input` when one is given, else from /dev/null.
Ran runRssex(const ScratchFolder& scratch, const std::vector<std::string>& args, const fs::path& input = {}) {
    std::string command = quoted(RSSEX_CLI);
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " <" + quoted(input.empty() ? "/dev/null" : input.string());
    const fs::path out = scratch.root() / "stdout", err = scratch.root() / "stderr";
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

const std::string kNotAFeed = "ファイルの読み込みに失敗しました。（RSS・Atomのフィードではありません）\n";

TEST(Rssex, aFileThatIsNoFeedFailsEveryCommand) {
    ScratchFolder scratch;
    const fs::path out = scratch.root() / "out.xml";
    struct Input {
        fs::path path;
        std::string err;
    };
    const Input inputs[] = {
        {scratch.write("page.html",
                       "<!DOCTYPE html>\n<html><head><title>our feed </title><link rel=\"alternate\" "
                       "type=\"application/rss+xml\" href=\"/rss.xml\"></head><body>entry</body></html>\n"),
         kNotAFeed},
        {scratch.write("notes.txt", "just some words\n"), kNotAFeed},
        {scratch.write("note.xml", "<?xml version=\"1.0\"?>\n<note version=\"2.0\"><to>nobody</to></note>\n"),
         kNotAFeed},
        {scratch.write("empty.xml", ""), "ファイルの読み込みに失敗しました。（ファイルが空です）\n"},
    };
    for (const Input& input : inputs) {
        const std::string file = input.path.string();
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"info", file}, {"dump", file}, {"check", file}, {"check", file, "--json"}, {"write", file, out}}) {
            const Ran ran = runRssex(scratch, args);
            EXPECT_EQ(ran.exitStatus, 2) << args[0] << " " << file;
            EXPECT_EQ(ran.err, input.err) << args[0] << " " << file;
            // info, dump and any command asked for JSON print their answer; check and write print nothing.
            if (args[0] == "info" || args[0] == "dump" || args.back() == "--json")
                EXPECT_THAT(ran.out, testing::HasSubstr("\"format\": 0")) << args[0] << " " << file;
            else
                EXPECT_EQ(ran.out, "") << args[0] << " " << file;
        }
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST(Rssex, anRssRootWithoutVersionIsReadAsRss20) {
    ScratchFolder scratch;
    const std::string feed =
        scratch
            .write("feed.xml",
                   "<?xml version=\"1.0\"?>\n<!-- no version -->\n<rss>\n<channel><title>t</title>"
                   "<link>http://example.org/</link><description>d</description></channel>\n</rss>\n")
            .string();
    const fs::path out = scratch.root() / "out.xml";
    const Ran info = runRssex(scratch, {"info", feed});
    EXPECT_EQ(info.exitStatus, 0);
    EXPECT_EQ(info.err, "");
    EXPECT_THAT(info.out, testing::HasSubstr("\"format\": 200"));
    EXPECT_EQ(runRssex(scratch, {"dump", feed}).exitStatus, 0);
    EXPECT_EQ(runRssex(scratch, {"check", feed}).exitStatus, 0);
    const Ran written = runRssex(scratch, {"write", feed, out.string()});
    EXPECT_EQ(written.exitStatus, 0);
    EXPECT_EQ(written.out, "書き込みました。\n");
    EXPECT_THAT(readFile(out), testing::HasSubstr("<rss version=\"2.0\""));
}

// The file names of an argument list: what follows the command and is no option.
std::vector<std::string> filesOf(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i].rfind("--", 0) != 0) files.push_back(args[i]);
    return files;
}

// Argument lists as a user types them, in the files of one folder: the exit status, the keys of each JSON
// line on standard output (none: no JSON expected), its "file" and "result" values, and what standard
// error must say.
TEST(Rssex, answersEachArgumentList) {
    ScratchFolder scratch;
    const std::string good = (fs::path(RSSEX_TEST_DATA) / "golden" / "rss20.xml").string();
    const std::string atom = (fs::path(RSSEX_TEST_DATA) / "golden" / "atom10.xml").string();
    // Three faults: no channel description, an item without title and link, an item with a bad date.
    const fs::path bad = scratch.write("bad.xml",
                                       "<rss version=\"2.0\"><channel><title>t</title><link>http://x/</link>"
                                       "<item><description>d</description></item>"
                                       "<item><title>i</title><pubDate>someday</pubDate></item></channel></rss>");
    const std::string notes = scratch.write("notes.txt", "just words\n").string();
    const std::string missing = (scratch.root() / "missing.xml").string();
    const std::string out = (scratch.root() / "out.xml").string();
    const std::string outInNoFolder = (scratch.root() / "none" / "out.xml").string();

    using Keys = std::vector<std::string>;
    const Keys checked = {"result", "format", "code", "itemNo", "subjectNo", "message"};
    const Keys unchecked = {"result", "format", "message"};
    const Keys info = {"result", "format", "encoding", "bufferLength"};
    const Keys infoLine = {"file", "result", "format", "encoding", "bufferLength"};
    const Keys allChecked = {"result", "format", "code", "itemNo", "subjectNo", "message", "failures"};
    const Keys checkLine = {"file", "result", "format", "code", "itemNo", "subjectNo", "message"};
    struct Case {
        std::vector<std::string> args;
        int exitStatus;
        std::vector<Keys> lines;           // the keys of each JSON line, in order
        std::vector<std::string> results;  // the "result" of each line
        std::string err;                   // a part of standard error; empty: nothing there
        fs::path input = {};
        std::string out = {};  // a part of standard output when it is no JSON
    };
    const Case cases[] = {
        // Options before or after the file, and every outcome in JSON with the one "result" key.
        {{"check", "--json", bad.string()}, 1, {checked}, {"rule-failed"}, ""},
        {{"check", bad.string(), "--json"}, 1, {checked}, {"rule-failed"}, ""},
        {{"check", "--json", good}, 0, {checked}, {"ok"}, ""},
        {{"check", "--json", atom}, 2, {unchecked}, {"not-checkable"}, "Atomの書込みはできません。"},
        {{"check", "--json", notes}, 2, {unchecked}, {"not-a-feed"}, "フィードではありません"},
        {{"check", "--json", missing}, 2, {unchecked}, {"not-loaded"}, "ファイルが見つかりません"},
        {{"info", "--json", notes}, 2, {info}, {"not-a-feed"}, "フィードではありません"},
        {{"dump", "--no-crlf", good}, 0, {{"result", "format", "document"}}, {"ok"}, ""},
        {{"write", good, out, "--json", "--no-indent"}, 0, {unchecked}, {"ok"}, ""},
        {{"write", "--json", bad.string(), out}, 1, {checked}, {"rule-failed"}, ""},
        {{"write", good, outInNoFolder}, 3, {}, {}, "書き込みに失敗しました。", {}},
        // Every failure, in order.
        {{"check", "--all", "--json", bad.string()}, 1, {allChecked}, {"rule-failed"}, ""},
        {{"check", bad.string(), "--all"},
         1,
         {},
         {},
         "",
         {},
         "item №:1\r\nchannel要素のitem要素のpubDateが異常です｡\n"},
        // Several files: one line each, in order, and the worst exit status.
        {{"info", good, missing, "--json", atom},
         2,
         {infoLine, infoLine, infoLine},
         {"ok", "not-loaded", "ok"},
         "missing.xml: ファイルの読み込みに失敗しました。"},
        {{"check", "--json", good, bad.string()}, 1, {checkLine, checkLine}, {"ok", "rule-failed"}, ""},
        {{"check", good, bad.string()}, 1, {}, {}, "", {}, "bad.xml: channel要素のdescriptionが設定されていない｡\n"},
        // Standard input.
        {{"check", "--json", "-"}, 1, {checked}, {"rule-failed"}, "", bad},
        {{"info", "-", "--json", good}, 0, {infoLine, infoLine}, {"ok", "ok"}, "", fs::path(good)},
        // Usage: the problem on standard error, nothing on standard output.
        {{}, 64, {}, {}, "no command given"},
        {{"frobnicate", good}, 64, {}, {}, "unknown command 'frobnicate'"},
        {{"check"}, 64, {}, {}, "no FILE given"},
        {{"check", "--bogus", good}, 64, {}, {}, "--bogus"},
        {{"dump", "--no-indent", good}, 64, {}, {}, "--no-indent"},
        {{"write", good, out, good}, 64, {}, {}, "too many files"},
        {{"write", good}, 64, {}, {}, "no OUT given"},
        {{"check", "--help"}, 0, {}, {}, "", {}, "usage: rssex <command>"},
        {{"--version"}, 0, {}, {}, "", {}, std::string("rssex ") + RSSEX_VERSION + "\n"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += " " + arg;
        SCOPED_TRACE("rssex" + name);
        const Ran ran = runRssex(scratch, c.args, c.input);
        EXPECT_EQ(ran.exitStatus, c.exitStatus);
        if (c.err.empty())
            EXPECT_EQ(ran.err, "");
        else
            EXPECT_THAT(ran.err, testing::HasSubstr(c.err));
        if (c.exitStatus == 64) {
            EXPECT_THAT(ran.err, testing::Not(testing::HasSubstr("usage:")));
        }
        if (!c.out.empty()) {
            EXPECT_THAT(ran.out, testing::HasSubstr(c.out));
        }
        if (c.lines.empty()) continue;
        // One file: one object, laid out; several: one object per line.
        std::vector<nlohmann::ordered_json> answers;
        if (c.lines.size() == 1) {
            answers.push_back(nlohmann::ordered_json::parse(ran.out));
        } else {
            std::istringstream lines(ran.out);
            for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::ordered_json::parse(line));
        }
        ASSERT_EQ(answers.size(), c.lines.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            Keys keys;
            for (const auto& [key, value] : answers[i].items()) keys.push_back(key);
            EXPECT_EQ(keys, c.lines[i]);
            EXPECT_EQ(answers[i]["result"], c.results[i]);
            if (c.lines.size() > 1) {
                EXPECT_EQ(answers[i]["file"], filesOf(c.args).at(i));
            }
        }
    }
    // Every failure with its code, item and subject, in the order of the check.
    const auto every = nlohmann::json::parse(runRssex(scratch, {"check", "--json", "--all", bad.string()}).out);
    EXPECT_EQ(every["failures"], nlohmann::json::parse(R"([
        {"code": 113, "message": "channel要素のdescriptionが設定されていない｡", "item": null, "subject": null},
        {"code": 200, "message": "item №:0\r\nchannel要素のitem要素のtitleとlinkの両方が設定されていません｡",
         "item": 0, "subject": null},
        {"code": 202, "message": "item №:1\r\nchannel要素のitem要素のpubDateが異常です｡", "item": 1, "subject": null}
    ])"));
    EXPECT_TRUE(scratch.leftovers().empty()) << "standard input's copy and the loads' files are removed";
}

}  // namespace
