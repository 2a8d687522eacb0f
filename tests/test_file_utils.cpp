/*
 * Runs the library's file operations against real files in a scratch folder: existence tests,
 * temporary names, deletion, conversion between Shift_JIS, UTF-16 and UTF-8, and the saving of
 * output text. The fixtures hold the scratch folder, a clock that counts pauses and a library
 * built on that clock; tests that need chosen name numbers build a second library on a scripted
 * clock. Results are judged by return values, by out-parameters and by the bytes, modes and names
 * then found on disk. A temporary file still present at teardown fails the test, so a test that
 * creates one has to delete it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <stdexcept>

#include "core/unicode.hpp"
#include "test_support.hpp"
#include "write/output_stage.hpp"

namespace {

using namespace rssex::testing_support;
using namespace std::string_literals;
using rssex::Mdl_Rss_Ex;
namespace host = rssex::host;

// Gives an empty string when times is zero or negative, as the loop body is then skipped.
std::string repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

// Looks one level deep and takes folders and links under their own names. Returning a set makes
// comparisons independent of the order in which the directory is read.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// The order of the members matters: lib is constructed from clock, so clock has to be declared
// before it. TearDown runs while the members are still alive, so it can still ask scratch what was
// left behind.
class FileUtils : public testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    // Adds the separator that Fnc_GetTempFolder also returns, so an expected path is this plus a
    // bare file name.
    std::u16string tempFolder() const { return u16path(scratch.tempFolder()) + u"/"; }

    ScratchFolder scratch;
    CountingClock clock;
    Mdl_Rss_Ex lib{clock.clock()};
};

TEST_F(FileUtils, fileExistsForFilesAndFolders) {
    const std::u16string file = u16path(scratch.write("feed.xml", "x"));
    const std::u16string folder = u16path(scratch.root());
    struct Row {
        std::u16string path;
        bool exists;
    };
    // Blanks around a path are ignored, and a path of blanks counts as empty and does not exist. A
    // plain file followed by a slash is still found, although a POSIX lookup of that spelling
    // fails because the file is not a folder.
    const Row rows[] = {
        {file, true},          {u"  " + file + u" ", true},   {folder, true},
        {folder + u"/", true}, {file + u"/", true},           {u"", false},
        {u"   ", false},       {folder + u"/missing", false},
    };
    for (const auto& row : rows) EXPECT_EQ(lib.Fnc_FileExists(row.path), row.exists) << host::toNativePath(row.path);
}

TEST_F(FileUtils, tempFolderHasATrailingSeparator) {
    // Both out-parameters start with values the call must not leave in place, so a success that
    // forgot to set one of them would show.
    std::u16string folder = u"old";
    int16_t error = 99;
    EXPECT_TRUE(lib.Fnc_GetTempFolder(folder, error));
    EXPECT_EQ(folder, tempFolder());
    EXPECT_EQ(error, 0);
}

// Name numbers read in turn from the given values; running out fails, so a test that would spin
// for ever fails instead.
rssex::HostClock ticking(std::vector<uint32_t> ticks, int& reads) {
    // The ticks are copied into the closure but reads is held by reference, so the caller's
    // counter must outlive the clock. It tells the test how many numbers were drawn. The pause
    // function does nothing.
    return rssex::HostClock{[ticks, &reads]() -> uint32_t {
                                if (reads >= static_cast<int>(ticks.size())) throw std::runtime_error("tick");
                                return ticks[static_cast<size_t>(reads++)];
                            },
                            [](int) {}};
}

TEST_F(FileUtils, temporaryNamesComeFromTheNameNumber) {
    struct Row {
        std::u16string prefix;
        uint32_t tick;
        std::u16string name;
    };
    // A name is the prefix, eight hex digits and a letter. The letter is the size of the number,
    // taken as signed, modulo 26: 26 gives A again, and 4294967295 is -1, so B and not the V that
    // 4294967295 modulo 26 would give. 0x80000000 has no positive signed counterpart, yet must
    // count as 2147483648, which leaves 24, so Y. A prefix is trimmed, then cut to three
    // characters.
    const Row rows[] = {
        {u"", 305419896u, u"12345678C"},  {u"", 4294967295u, u"FFFFFFFFB"}, {u"", 0u, u"00000000A"},
        {u"", 25u, u"00000019Z"},         {u"", 26u, u"0000001AA"},         {u"", 0x80000000u, u"80000000Y"},
        {u"", 0xFFFFFFE6u, u"FFFFFFE6A"}, {u"abcd", 1u, u"abc00000001B"},   {u"  x ", 2u, u"x00000002C"},
    };
    for (const auto& row : rows) {
        int reads = 0;
        // One tick per library: a second draw would throw, so success also proves that the first
        // name was accepted.
        Mdl_Rss_Ex fixed{ticking({row.tick}, reads)};
        std::u16string path = u"old";
        int16_t error = 99;
        ASSERT_TRUE(fixed.Fnc_CreateTempFile(row.prefix, path, error)) << row.tick;
        EXPECT_EQ(path, tempFolder() + row.name);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(fs::file_size(host::toNativePath(path)), 0u);
        // Without this the file would count as a leftover in TearDown.
        EXPECT_TRUE(fixed.Fnc_DeleteFile(path));
    }
}

TEST_F(FileUtils, createTempFileDrawsAgainUntilANameIsFree) {
    // 7 leads to this name because H is the letter at index 7 counting from A; 8 leads to the next
    // one in the same way.
    const fs::path taken = scratch.tempFolder() / "00000007H";
    const fs::path planted = scratch.tempFolder() / "00000008I";
    const fs::path victim = scratch.root() / "victim";
    std::ofstream(taken).put('x');
    fs::create_symlink(victim, planted);  // a link planted under the next name is passed over

    int reads = 0;
    // The first call draws 7, 7 and 7 (a file is there), 8 (the link is there) and 9, which is
    // free: five reads. The second draws 9 and 9, now taken by the first result, then 10, written
    // 0000000A with the letter K: eight reads in total.
    Mdl_Rss_Ex spinning{ticking({7, 7, 7, 8, 9, 9, 9, 10}, reads)};
    std::u16string first;
    std::u16string second;
    int16_t error = 0;
    ASSERT_TRUE(spinning.Fnc_CreateTempFile(u"", first, error));
    EXPECT_EQ(first, tempFolder() + u"00000009J");
    EXPECT_EQ(reads, 5);
    ASSERT_TRUE(spinning.Fnc_CreateTempFile(u"", second, error));
    EXPECT_EQ(second, tempFolder() + u"0000000AK");
    EXPECT_EQ(reads, 8);
    // Had creation followed the planted link, the victim would now exist. The next check shows
    // that the file already there was not truncated either.
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(readFile(taken), "x");

    for (const auto& path : {first, second}) EXPECT_TRUE(spinning.Fnc_DeleteFile(path));
    fs::remove(taken);
    fs::remove(planted);
}

TEST_F(FileUtils, createTempFileFailures) {
    std::u16string path = u"old";
    int16_t error = 99;
    // A run-time failure (here of the tick) is reported with its error number.
    int reads = 0;
    // With no ticks at all the first draw throws inside the library; the call has to turn that
    // into a false return, an emptied path and a nonzero error number.
    Mdl_Rss_Ex broken{ticking({}, reads)};
    EXPECT_FALSE(broken.Fnc_CreateTempFile(u"", path, error));
    EXPECT_EQ(path, u"");
    EXPECT_NE(error, 0);

    // A missing folder is an ordinary refusal, so the error number is 0 here, unlike the exception
    // above. The call must also give up instead of drawing further names, since no name can
    // succeed in that folder.
    setenv("TMPDIR", (scratch.root() / "missing").c_str(), 1);
    path = u"old";
    EXPECT_FALSE(lib.Fnc_CreateTempFile(u"", path, error));
    EXPECT_EQ(path, u"");
    EXPECT_EQ(error, 0);
}

TEST_F(FileUtils, deleteFilePausesOnlyAfterADeletion) {
    const fs::path file = scratch.write("gone", "x");
    EXPECT_TRUE(lib.Fnc_DeleteFile(u16path(file)));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(clock.pauses, 1);
    EXPECT_EQ(clock.pausedMilliseconds, 100);
    // A file already gone, an empty path and a folder are all refused. None of them may add to the
    // single 100 millisecond pause counted above, and the folder must survive.
    for (const std::u16string& path : {u16path(file), std::u16string(), u16path(scratch.root())}) {
        EXPECT_FALSE(lib.Fnc_DeleteFile(path));
    }
    EXPECT_TRUE(fs::is_directory(scratch.root()));
    EXPECT_EQ(clock.pauses, 1);
}

TEST(SjisLeadByte, coversTheTwoLeadRanges) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(Mdl_Rss_Ex::Fnc_IsSjisLeadByte(static_cast<uint8_t>(byte)), lead) << byte;
    }
}

TEST_F(FileUtils, shiftJisToUtf16WithEachByteOrderMarkMode) {
    // The three characters are a, U+3042 and U+30BD. The last has 0x5C, the ASCII backslash, as
    // its trail byte, so a converter that looked at bytes singly would get it wrong.
    const fs::path source = scratch.write("sjis", "a\x82\xa0\x83\x5c");
    const fs::path dest = scratch.root() / "utf16";
    struct Row {
        int32_t mode;
        std::string bytes;
    };
    // Mode 2 writes little-endian with a mark, 1 big-endian with a mark, 0 little-endian without
    // one. The s suffix keeps the embedded zero bytes, and the first literal is split because the
    // hex escape would otherwise take in the letter a.
    const Row rows[] = {
        {2,
         "\xff\xfe"
         "a\0\x42\x30\xbd\x30"s},
        {1, "\xfe\xff\0a\x30\x42\x30\xbd"s},
        {0, "a\0\x42\x30\xbd\x30"s},
    };
    // The rows share one destination. The last result is two bytes shorter than those before it,
    // so it also shows that an older, longer file is cut.
    for (const auto& row : rows) {
        ASSERT_TRUE(lib.Fnc_SjisToUnicodeFile(u16path(source), u16path(dest), row.mode));
        EXPECT_EQ(readFile(dest), row.bytes) << row.mode;
    }
    // Converting a file onto itself is refused.
    EXPECT_FALSE(lib.Fnc_SjisToUnicodeFile(u16path(source), u16path(source), 2));
}

TEST_F(FileUtils, shiftJisToUtf16NeverSplitsACharacter) {
    const fs::path dest = scratch.root() / "utf16";
    // The two-byte character starts at byte offset count, so the loop slides it over a whole range
    // of positions. At 255 it lies on bytes 255 and 256, and at 511 on 511 and 512, where reading
    // in blocks of those sizes would cut it in two.
    for (int count = 240; count <= 520; ++count) {
        const fs::path source = scratch.write("sjis", repeat("a", count) +
                                                          "\x82\xa0"
                                                          "b");
        ASSERT_TRUE(lib.Fnc_SjisToUnicodeFile(u16path(source), u16path(dest), 2));
        ASSERT_EQ(readFile(dest), "\xff\xfe" + repeat("a\0"s, count) +
                                      "\x42\x30"
                                      "b\0"s)
            << count;
    }
    // Here the text really ends after a lead byte, so there is no trail byte to wait for.
    const fs::path source = scratch.write("sjis", "a\x82");
    ASSERT_TRUE(lib.Fnc_SjisToUnicodeFile(u16path(source), u16path(dest), 0));
    EXPECT_EQ(readFile(dest), "a\0\xfd\xff"s) << "a cut character is one U+FFFD";
}

TEST_F(FileUtils, utf16ToUtf8HonoursTheByteOrderMark) {
    const fs::path dest = scratch.root() / "utf8";
    struct Row {
        std::string utf16;
        bool checkBom;
        std::string utf8;
    };
    // With checkBom set, a mark selects the byte order and is dropped; without a mark the text is
    // read as little-endian. With checkBom off, the mark is converted like any other character and
    // comes out as EF BB BF. The last two rows join D83D DE00 into one four-byte character and
    // turn a D800 without a partner into U+FFFD, keeping the a behind it.
    const Row rows[] = {
        {"\xff\xfe\x42\x30"s, true, "\xe3\x81\x82"},
        {"\xfe\xff\x30\x42\0\n"s, true, "\xe3\x81\x82\n"},
        {"\x42\x30"s, true, "\xe3\x81\x82"},
        {"\xff\xfe\x42\x30"s, false, "\xef\xbb\xbf\xe3\x81\x82"},
        {"\xff\xfe\x3d\xd8\x00\xde"s, true, "\xf0\x9f\x98\x80"},
        {"\xff\xfe\x00\xd8"
         "a\0"s,
         true,
         "\xef\xbf\xbd"
         "a"},
    };
    for (const auto& row : rows) {
        const fs::path source = scratch.write("utf16", row.utf16);
        ASSERT_TRUE(lib.Fnc_UnicodeToUtf8File(u16path(source), u16path(dest), row.checkBom));
        EXPECT_EQ(readFile(dest), row.utf8);
    }
}

// ---- The output stage ------------------------------------------------------------------------------------

class OutputStage : public FileUtils {
protected:
    // The file need not exist; several tests create it first as a file or as a link.
    fs::path target() const { return scratch.root() / "out.xml"; }
    bool store(const std::u16string& text) { return lib.storeOutputText(text, u16path(target())); }
};

TEST_F(OutputStage, writesEveryCharacterAsUtf8) {
    struct Row {
        const char* name;
        std::u16string text;
        std::string bytes;
    };
    // The rows around runs of eight put the first non-ASCII unit at index 7, at index 8 after a
    // full run, or a surrogate pair on indexes 7 and 8, where code that copies eight ASCII units
    // at a time could go wrong. U+07FF is the last character of two bytes and U+0800 the first of
    // three.
    const Row rows[] = {
        {"mixed", u"<a>あ</a>\n", "\x3c\x61\x3e\xe3\x81\x82\x3c\x2f\x61\x3e\x0a"},
        {"outside the code page", u"caf\u00e9", "caf\xc3\xa9"},
        {"surrogate pair", u"<\U0001F600>", "<\xf0\x9f\x98\x80>"},
        {"fullwidth tilde", u"\uFF5E", "\xef\xbd\x9e"},
        {"wave dash stays a wave dash", u"\u301C", "\xe3\x80\x9c"},
        {"yen sign stays a yen sign", u"\u00a5", "\xc2\xa5"},
        {"a lone surrogate becomes U+FFFD", std::u16string(1, u'\xD800'), "\xef\xbf\xbd"},
        {"a lone low surrogate, then a high one at the end", u"abcdefgh\xDC00ijklmnop\xD800",
         "abcdefgh\xef\xbf\xbdijklmnop\xef\xbf\xbd"},
        {"non-ASCII at the end of an ASCII run of eight", u"abcdefg\u00e9abcdefgh\u3042",
         "abcdefg\xc3\xa9"
         "abcdefgh\xe3\x81\x82"},
        {"a pair across a run of eight", u"abcdefg\U0001F600h", "abcdefg\xf0\x9f\x98\x80h"},
        {"U+07FF, U+0800, U+FFFD", u"\u07FF\u0800\uFFFD", "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd"},
        {"empty text", u"", ""},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(store(row.text)) << row.name;
        EXPECT_EQ(readFile(target()), row.bytes) << row.name;
    }
    // Besides the output, only the scratch folder's own tmp may be there, so no staging file
    // survived the repeated saves. Replacing a file also costs no pause, unlike Fnc_DeleteFile.
    EXPECT_EQ(namesIn(scratch.root()), (std::set<std::string>{"out.xml", "tmp"}));
    EXPECT_EQ(clock.pauses, 0);
}

// A writer's text arrives in pieces, encoded as the pending stretch grows, and its start tag may come
// last: the bytes are those of the whole text encoded at once, even where a surrogate pair is split
// between two pieces and across the point where a stretch gets encoded.
TEST(OutputTextPieces, encodeAsTheWholeText) {
    std::u16string whole;
    rssex::OutputText output;
    // Calling settle after each piece lets a stretch be encoded at any piece boundary, while whole
    // collects the same units for the comparison at the end.
    const auto append = [&](std::u16string_view piece) {
        output.pending() += piece;
        whole += piece;
        output.settle();
    };
    for (int line = 0; line < 4000; ++line) append(u"<item>日本語 text \U0001F600 &amp;</item>\n");
    // The x run fills the pending text up to a multiple of 20000 units and the high surrogate goes
    // one past it: with 19990 units pending, 10 are added and then the surrogate. Its low half
    // arrives with the next piece, so encoding must hold the high half back.
    append(std::u16string(20000 - output.pending().size() % 20000, u'x') + u'\xD83D');  // half a pair ends a stretch
    append(u"\xDE00 after the pair, then a lone one \xD800");
    // A high surrogate after a high one forms no pair, so this and the one ending the previous
    // piece must each become U+FFFD.
    append(u"\xD800");
    output.prepend(u"<?xml version=\"1.0\"?>\n<rss \u00e9>\n");
    EXPECT_EQ(output.bytes(), rssex::toUtf8(u"<?xml version=\"1.0\"?>\n<rss \u00e9>\n" + whole));
}

TEST_F(OutputStage, newFilesGetTheUsualModeAndOldFilesKeepTheirs) {
    // A new file gets 0666 without the masked bits: 0666 and not 027 leaves 0640. The mask belongs
    // to the whole process, so it is put back right after the save.
    const mode_t oldMask = umask(027);
    ASSERT_TRUE(store(u"x"));
    umask(oldMask);
    EXPECT_EQ(fs::status(target()).permissions(), fs::perms(0640));

    // 0604 differs from what the mask produced above, so finding it again shows that the mode came
    // from the old file.
    chmod(target().c_str(), 0604);
    ASSERT_TRUE(lib.storeOutputText(u"longer text", u"  " + u16path(target()) + u" "));
    EXPECT_EQ(readFile(target()), "longer text");
    EXPECT_EQ(fs::status(target()).permissions(), fs::perms(0604));
    EXPECT_FALSE(lib.storeOutputText(u"x", u"   "));
}

// A save through a link replaces the file it points at, through a chain of links and a relative one,
// and to a file not there yet; the links stay links.
TEST_F(OutputStage, savesThroughLinksAndKeepsThem) {
    fs::create_directory(scratch.root() / "feeds");
    const fs::path feed = scratch.write("feeds/real.xml", "old feed");
    // A relative link counts from the folder that holds the link. The chain runs from out.xml over
    // middle to feeds/real.xml, and the new contents must land at its end.
    fs::create_symlink("feeds/real.xml", scratch.root() / "middle");
    fs::create_symlink(scratch.root() / "middle", target());
    ASSERT_TRUE(store(u"new"));
    EXPECT_TRUE(fs::is_symlink(target()));
    EXPECT_TRUE(fs::is_symlink(scratch.root() / "middle"));
    EXPECT_EQ(readFile(feed), "new");
    // The listing is of the folder of the real file, which must hold no staging file after the
    // save.
    EXPECT_EQ(namesIn(scratch.root() / "feeds"), (std::set<std::string>{"real.xml"}));

    const fs::path dangling = scratch.root() / "dangling";
    fs::create_symlink("feeds/later.xml", dangling);
    ASSERT_TRUE(lib.storeOutputText(u"later", u16path(dangling)));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readFile(scratch.root() / "feeds" / "later.xml"), "later");

    const fs::path loop = scratch.root() / "loop";
    // This link points at itself, so following it has no end; the save has to fail rather than
    // keep going, and must not replace the link.
    fs::create_symlink(loop, loop);
    EXPECT_FALSE(lib.storeOutputText(u"x", u16path(loop)));
    EXPECT_TRUE(fs::is_symlink(loop));
}

// A file without write permission is refused, even to root, and keeps its contents; the failure names
// the permission.
TEST_F(OutputStage, refusesAReadOnlyFile) {
    for (const fs::path& named : {target(), scratch.root() / "link"}) {
        scratch.write("out.xml", "old feed");
        chmod(target().c_str(), 0444);
        // In the first round named is the target itself; in the second it is a link to it, and the
        // permission that counts is that of the file behind the link.
        if (named != target()) fs::create_symlink(target(), named);
        EXPECT_FALSE(lib.storeOutputText(u"new", u16path(named))) << named;
        EXPECT_EQ(lib.lastFailure(), rssex::Failure::OutputPermissionDenied) << named;
        EXPECT_EQ(readFile(target()), "old feed");
        EXPECT_EQ(fs::status(target()).permissions(), fs::perms(0444));
        // In the first round this already removes the target; the second call then finds nothing,
        // which fs::remove reports as false without throwing.
        fs::remove(named);
        fs::remove(target());
    }
    EXPECT_THAT(namesIn(scratch.root()), testing::Not(testing::Contains(testing::StartsWith(".rssex"))));
}

TEST_F(OutputStage, keepsTheOwnerAndGroupItMaySet) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    scratch.write("out.xml", "old feed");
    // Giving a file away needs root, hence the skip above. The ids need no matching accounts, and
    // they differ from root's own, which a newly created file would carry.
    ASSERT_EQ(chown(target().c_str(), 4321, 8765), 0);
    ASSERT_TRUE(store(u"new"));
    struct stat info {};
    ASSERT_EQ(stat(target().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
}

// Whatever fails, an existing file keeps its contents and no staging file is left behind.
TEST_F(OutputStage, failureLeavesTheOldFileAndNoStrayFile) {
    scratch.write("out.xml", "old feed");
    // Taken after the old file is written, so the comparison at the end catches both a stray file
    // and a missing one.
    const auto before = namesIn(scratch.root());

    EXPECT_FALSE(lib.storeOutputText(u"x", u16path(scratch.root() / "missing" / "out.xml")));

    // The target is a folder: the staging file is written, then cannot take its place.
    fs::create_directories(scratch.root() / "folder" / "inside");
    // A plain file cannot be renamed over a folder, and this one is not even empty, so its
    // contents must still be there afterwards.
    EXPECT_FALSE(lib.storeOutputText(u"x", u16path(scratch.root() / "folder")));
    EXPECT_TRUE(fs::is_directory(scratch.root() / "folder" / "inside"));
    fs::remove_all(scratch.root() / "folder");

    // Writing fails part-way: the file size limit stands in for a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so an unprivileged process may raise it again. With SIGXFSZ
    // ignored, a write beyond four bytes fails with an error instead of ending the process.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and handler are restored, so that a failure
    // message is not itself subject to the four-byte limit.
    const bool stored = store(u"<rss>a feed longer than four bytes</rss>\n");
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(stored);

    EXPECT_EQ(readFile(target()), "old feed");
    EXPECT_EQ(namesIn(scratch.root()), before);
}

TEST_F(OutputStage, readOnlyFolderLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = scratch.root() / "locked";
    fs::create_directory(folder);
    std::ofstream(folder / "out.xml") << "old feed";
    // Without write permission on the folder no file can be created in it or renamed into it,
    // whatever the mode of out.xml itself.
    chmod(folder.c_str(), 0555);
    EXPECT_FALSE(lib.storeOutputText(u"new", u16path(folder / "out.xml")));
    // Write permission has to come back before cleanup, as entries cannot be removed from a folder
    // that lacks it.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(readFile(folder / "out.xml"), "old feed");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"out.xml"}));
}

}  // namespace
