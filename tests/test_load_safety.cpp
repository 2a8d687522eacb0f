// Loads that trust nothing around them: temporary files no other process can take or fill, failures
// that say why, nothing left behind when a signal ends the process, and detection that does not
// depend on the locale. The long forms of the parallel and hostile-neighbour runs are scripts under
// bench/.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <thread>

#include "core/messages.hpp"
#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;
using rssex::Failure;
using rssex::Mdl_Rss_Ex;
namespace host = rssex::host;

std::string utf8Feed(const std::string& title, int items = 3) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" + title +
                       "</title><link>http://example.jp/</link><description>d</description>\n";
    for (int i = 0; i < items; ++i)
        text += "<item><title>" + title + " " + std::to_string(i) + "</title><link>http://example.jp/" +
                std::to_string(i) + "</link><description>本文の要約です。日本語のテキスト。</description></item>\n";
    return text + "</channel></rss>\n";
}

// A library whose deletions do not pause.
Mdl_Rss_Ex quietLibrary() {
    return Mdl_Rss_Ex{rssex::HostClock{rssex::HostClock::real().nameNumber, [](int) {}}};
}

std::u16string loadedTitle(Mdl_Rss_Ex& lib, const fs::path& path) {
    int32_t format = 0;
    if (!lib.Fnc_ReadFeedFile(u16path(path), format, 0, true) || format != 200) return u"(failed)";
    return lib.Fnc_GetRSS20Info().title;
}

// Runs `work` in a child process and answers its exit status (or 128 + the signal that ended it).
template <typename Work>
int inChild(Work work) {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class LoadSafety : public testing::Test {
protected:
    ScratchFolder scratch;
    CountingClock clock;
};

TEST_F(LoadSafety, failuresSayWhy) {
    const fs::path utf8 = scratch.write("utf8.xml", utf8Feed("a"));
    const fs::path fifo = scratch.root() / "fifo";
    mkfifo(fifo.c_str(), 0600);
    const fs::path notAFolder = scratch.write("plain-file", "x");
    struct Case {
        const char* name;
        fs::path path;
        std::string tmpdir;  // empty: the scratch temporary folder
        bool result;
        Failure failure;
    };
    const Case cases[] = {
        {"missing file", scratch.root() / "missing.xml", "", false, Failure::FileMissing},
        {"folder", scratch.root(), "", false, Failure::NotRegularFile},
        {"FIFO (and no hang)", fifo, "", false, Failure::NotRegularFile},
        {"empty file", scratch.write("empty.xml", ""), "", false, Failure::EmptyFile},
        {"not a feed", scratch.write("page.html", "<html><body>hello</body></html>"), "", true, Failure::NotAFeed},
        {"missing temporary folder", utf8, (scratch.root() / "gone").string(), false, Failure::TempFolderMissing},
        {"temporary folder is a file", utf8, notAFolder.string(), false, Failure::TempFolderMissing},
        {"success", utf8, "", true, Failure::None},
    };
    for (const Case& c : cases) {
        setenv("TMPDIR", c.tmpdir.empty() ? scratch.tempFolder().c_str() : c.tmpdir.c_str(), 1);
        Mdl_Rss_Ex lib{clock.clock()};
        int32_t format = 0;
        EXPECT_EQ(lib.Fnc_ReadFeedFile(u16path(c.path), format, 0, true), c.result) << c.name;
        EXPECT_EQ(lib.lastFailure(), c.failure) << c.name;
    }
    setenv("TMPDIR", scratch.tempFolder().c_str(), 1);
    EXPECT_EQ(rssex::messages::withReason(rssex::messages::kReadFailed, Failure::FileMissing),
              u"ファイルの読み込みに失敗しました。（ファイルが見つかりません）");
    EXPECT_TRUE(scratch.leftovers().empty());
}

// A temporary folder that fills up in the middle of a conversion fails the load; it never succeeds
// with part of the feed.
TEST_F(LoadSafety, fullTemporaryFolderFailsTheLoadAndLeavesNothing) {
    const fs::path feed = scratch.write("long.xml", utf8Feed("長いフィード", 80));
    const int status = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{8192, 8192};  // no file the process writes may grow past 8 KiB
        setrlimit(RLIMIT_FSIZE, &small);
        Mdl_Rss_Ex lib = quietLibrary();
        int32_t format = 0;
        const bool loaded = lib.Fnc_ReadFeedFile(u16path(feed), format, 0, true);
        return loaded ? 1 : lib.lastFailure() == Failure::TempFolderFull ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(scratch.leftovers().empty());
}

// Temporary files are private to their owner.
TEST_F(LoadSafety, temporaryFilesAreCreatedPrivately) {
    const fs::path feed = scratch.write("feed.xml", utf8Feed("a"));
    std::vector<mode_t> modes;
    // The pause after the first removal is the moment the other temporary file still exists.
    Mdl_Rss_Ex lib{rssex::HostClock{rssex::HostClock::real().nameNumber, [&](int) {
                                        for (const auto& entry : fs::directory_iterator(scratch.tempFolder())) {
                                            struct stat info {};
                                            lstat(entry.path().c_str(), &info);
                                            modes.push_back(info.st_mode & 07777);
                                        }
                                    }}};
    EXPECT_EQ(loadedTitle(lib, feed), u"a");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], 0600u);
}

// Several processes loading their own feeds in one shared folder each get their own feed back.
TEST_F(LoadSafety, parallelLoadsInOneFolderKeepToTheirOwnFeeds) {
    const char* encodings[] = {"UTF-8", "EUC-JP", "ISO-2022-JP", "ISO-8859-1"};
    std::vector<pid_t> children;
    for (int process = 0; process < 4; ++process) {
        const std::string title = "process " + std::to_string(process) + (process == 3 ? " caf\xc3\xa9" : " 日本語");
        // Latin-1 cannot carry the Japanese item texts; its feed has the title alone.
        std::string text = utf8Feed(title, process == 3 ? 0 : 40);
        text.replace(text.find("UTF-8"), 5, encodings[process]);
        const std::string bytes = *encodeAs(encodings[process], text);
        const fs::path feed = scratch.write("feed" + std::to_string(process) + ".xml", bytes);
        const pid_t child = fork();
        if (child == 0) {
            Mdl_Rss_Ex lib = quietLibrary();
            int bad = 0;
            for (int i = 0; i < 25; ++i) bad += loadedTitle(lib, feed) != host::utf8ToUtf16(title);
            _exit(bad);
        }
        children.push_back(child);
    }
    int badLoads = 0;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        badLoads += WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    EXPECT_EQ(badLoads, 0);
    EXPECT_TRUE(scratch.leftovers().empty());
}

// A neighbour that replaces every file it sees in the temporary folder with a feed of its own, as
// fast as it can, never gets its feed into a load.
TEST_F(LoadSafety, neighbourReplacingTemporaryFilesCannotInjectAFeed) {
    const std::string intruder = utf8Feed("INJECTED", 1);
    const fs::path folder = scratch.tempFolder();
    const pid_t neighbour = fork();
    if (neighbour == 0) {
        while (true) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(folder, ignored)) {
                fs::remove(entry.path(), ignored);
                std::ofstream(entry.path(), std::ios::binary) << intruder;
            }
        }
    }
    const fs::path feed = scratch.write("mine.xml", utf8Feed("mine", 30));
    Mdl_Rss_Ex lib = quietLibrary();
    int injected = 0;
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        const std::u16string title = loadedTitle(lib, feed);
        injected += title == u"INJECTED";
        failed += title != u"mine";
    }
    kill(neighbour, SIGKILL);
    waitpid(neighbour, nullptr, 0);
    EXPECT_EQ(injected, 0);
    EXPECT_EQ(failed, 0);
}

// SIGINT or SIGTERM in the middle of loads and writes ends the process with that signal and leaves
// neither a temporary nor a staging file.
TEST_F(LoadSafety, signalsLeaveNoTemporaryOrStagingFile) {
    const fs::path feed = scratch.write("big.xml", utf8Feed("大きなフィード", 4000));
    const fs::path output = scratch.root() / "out" / "written.xml";
    fs::create_directories(output.parent_path());
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        for (const int delayMs : {5, 20, 45, 80}) {
            const pid_t child = fork();
            if (child == 0) {
                Mdl_Rss_Ex lib = quietLibrary();
                while (true) {
                    int32_t format = 0;
                    lib.Fnc_ReadFeedFile(u16path(feed), format, 0, true);
                    lib.Fnc_WriteRSS20File(u16path(output), true);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            kill(child, signalNumber);
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << delayMs;
            EXPECT_TRUE(scratch.leftovers().empty()) << "signal " << signalNumber << " after " << delayMs << " ms";
            for (const auto& entry : fs::directory_iterator(output.parent_path()))
                EXPECT_EQ(entry.path().filename(), "written.xml") << "a staging file survived";
        }
    }
}

// Encoding names fold letters as ASCII does, whatever the locale: in a Turkish one the C library
// does not fold 'I' to 'i'.
TEST(LocaleIndependence, encodingNamesAreRecognisedUnderATurkishLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* turkish : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
        if (!std::setlocale(LC_ALL, turkish)) continue;
        ++tried;
        Mdl_Rss_Ex lib;
        for (const auto& [declaration, kind] : {std::pair{"SHIFT_JIS", 0},
                                                {"Shift_JIS", 0},
                                                {"X-SJIS", 0},
                                                {"EUC-JP", 1},
                                                {"ISO-2022-JP", 2},
                                                {"iso-2022-jp", 2}}) {
            const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + declaration + "\"?><rss/>";
            lib.setBuffer(std::vector<uint8_t>(text.begin(), text.end()), false);
            EXPECT_EQ(lib.Fnc_GetEncodingKind(), kind) << declaration << " under " << turkish;
        }
    }
    std::setlocale(LC_ALL, before.c_str());
    if (tried == 0) GTEST_SKIP() << "no Turkish locale here (scripts/ensure-test-locales.sh makes them)";
}

}  // namespace
