// The rssex tool as a user runs it: its exit status, standard output and standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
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

Ran runRssex(const ScratchFolder& scratch, const std::vector<std::string>& args) {
    std::string command = quoted(RSSEX_CLI);
    for (const std::string& arg : args) command += " " + quoted(arg);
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
            // info and dump keep printing their answer; check and write print nothing.
            if (args[0] == "info" || args[0] == "dump")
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

}  // namespace
