/*
 * Writes feeds into a scratch folder, loads them through one library object and checks the result,
 * the format number, the buffer's bytes and the pauses the clock counted. Each test gets a fresh
 * fixture, but loads within a test share the library and the format, so what one load leaves is
 * still there at the next. The format number tells a file that was merely read from one that was
 * parsed. When a test ends, the fixture checks that no temporary file remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;
using rssex::Mdl_Rss_Ex;

// The title is あ in Shift_JIS, the two bytes 0x82 0xA0.
const std::string kRss20Sjis =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<rss version=\"2.0\"><channel><title>\x82\xa0</title>"
    "</channel></rss>\n";

class Load : public testing::Test {
protected:
    bool load(const fs::path& path, int32_t defaultFormat = 0) {
        return lib.Fnc_ReadFeedFile(u16path(path), format, defaultFormat, crLf);
    }
    // Runs before the members are destroyed, so the scratch folder still exists to be searched.
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    ScratchFolder scratch;
    // Must stay declared before lib, whose initialiser calls clock.clock(): members are built in
    // declaration order.
    CountingClock clock;
    Mdl_Rss_Ex lib{clock.clock()};
    int32_t format = 77;  // a load that runs no parser leaves this as it is
    bool crLf = true;
};

TEST_F(Load, missingOrBlankPathChangesNothing) {
    lib.setBuffer(bytesOf("old"), false);
    for (const std::u16string& path :
         std::vector<std::u16string>{u"", u"   ", u16path(scratch.root() / "nothing-here.xml")}) {
        EXPECT_FALSE(lib.Fnc_ReadFeedFile(path, format, 0, crLf));
        EXPECT_EQ(lib.bufferLength(), 3);
        // The load was given crLf = true, so a flag still false shows that it gave up before
        // storing its arguments.
        EXPECT_FALSE(lib.newlineFlag());
        EXPECT_EQ(format, 77);
    }
}

TEST_F(Load, folderFails) {
    EXPECT_FALSE(load(scratch.root()));
    EXPECT_EQ(format, 77);
}

TEST_F(Load, unreadableFileFails) {
    // Permission bits do not stop root, so the load would succeed there and the test would fail.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path path = scratch.write("locked.xml", kRss20Sjis);
    chmod(path.c_str(), 0);
    EXPECT_FALSE(load(path));
}

TEST_F(Load, emptyFileFailsAndKeepsTheOldBytes) {
    lib.setBuffer(bytesOf("old"), false);
    EXPECT_FALSE(load(scratch.write("empty.xml", "")));
    // Length and bytes part ways here: the length drops to 0 while the three old bytes stay in the
    // buffer.
    EXPECT_EQ(lib.bufferLength(), 0);
    EXPECT_EQ(lib.buffer(), bytesOf("old"));
}

TEST_F(Load, fileOf2GiBOrMoreFailsWithoutReading) {
    const fs::path path = scratch.write("huge.xml", "<rss version=\"2.0\">");
    // 2^31 is one more than the largest int32_t, the type of the format and of the lengths
    // compared here. The uintmax_t matters, as 1 << 31 does not fit a 32-bit int.
    fs::resize_file(path, uintmax_t{1} << 31);  // sparse: no disk space used
    lib.setBuffer(bytesOf("old"), false);
    EXPECT_FALSE(load(path));
    EXPECT_EQ(lib.buffer(), bytesOf("old"));
}

TEST_F(Load, unrecognisedFileIsReadButNotParsed) {
    EXPECT_TRUE(load(scratch.write("notes.txt", "plain text, no feed"), 200));
    // The default of 200 is not applied: it serves feeds of undecided format, not files that are
    // no feed.
    EXPECT_EQ(format, 77);
    EXPECT_EQ(lib.bufferLength(), 19);
    EXPECT_EQ(clock.pauses, 0) << "no temporary files for an unrecognised file";
}

TEST_F(Load, undecidedFormatTakesTheDefault) {
    const fs::path rdf = scratch.write(
        "rss090.rdf", "<rdf:RDF xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><channel></channel></rdf:RDF>");
    // With a default of 0 no parser is chosen, yet the read itself counts as a success.
    EXPECT_TRUE(load(rdf, 0));
    EXPECT_EQ(format, 77);
    EXPECT_TRUE(load(rdf, 200));
    EXPECT_EQ(format, 200);
    format = 77;
    EXPECT_FALSE(load(rdf, 70000)) << "a default outside 16 bits fails";
    EXPECT_EQ(format, 77);
}

TEST_F(Load, shiftJisFeedIsParsedAsStoredWithTwoTemporaryFiles) {
    crLf = false;
    EXPECT_TRUE(load(scratch.write("sjis.xml", kRss20Sjis)));
    EXPECT_EQ(format, 200);
    // With crLf false the lone \n after the declaration comes through unchanged.
    EXPECT_EQ(lib.buffer(), bytesOf(kRss20Sjis));
    EXPECT_FALSE(lib.newlineFlag());
    EXPECT_EQ(clock.pauses, 2) << "both temporary files are created and deleted";
}

TEST_F(Load, utf8FeedIsConvertedToShiftJis) {
    const std::string utf8 = "<rss version=\"2.0\"><channel><title>\xe3\x81\x82</title></channel></rss>";
    EXPECT_TRUE(load(scratch.write("utf8.xml", utf8)));
    EXPECT_EQ(format, 200);
    const std::string sjis = "<rss version=\"2.0\"><channel><title>\x82\xa0</title></channel></rss>";
    // あ shrinks from three bytes (E3 81 82) to two (82 A0), so the buffer is one byte shorter than
    // the file.
    EXPECT_EQ(lib.buffer(), bytesOf(sjis));
    EXPECT_EQ(lib.bufferLength(), static_cast<int32_t>(sjis.size()));
    EXPECT_EQ(clock.pauses, 2) << "two temporary files, each removed once and never re-created";
}

// The conversion goes a chunk at a time: three-byte characters from a multiple of three on put one
// across the ends of chunks of 512 KB and 1 MB, and each comes out whole.
TEST_F(Load, utf8FeedOfSeveralChunksKeepsTheCharactersAtTheirEdges) {
    const std::string head = "<rss version=\"2.0\">\n<channel><title>";  // 36 bytes
    const std::string tail = "</title></channel></rss>";
    std::string utf8 = head, sjis = head;
    // Six bytes a turn keep every character at a multiple of three. 512 KB is 524288, which leaves
    // 2 when divided by 3, so that edge falls after a character's second byte; 1 MB leaves 1, so
    // that one falls after the first. The loop runs to 1200 KB to pass both.
    while (utf8.size() < (1200u << 10)) {
        utf8 += "\xe3\x81\x82\xe3\x81\x84";
        sjis += "\x82\xa0\x82\xa2";
    }
    EXPECT_TRUE(load(scratch.write("long.xml", utf8 + tail)));
    // The \n in the head is expected back alone although crLf is true; the EUC-JP feed in the next
    // test gets \r\n.
    EXPECT_EQ(lib.buffer(), bytesOf(sjis + tail));
}

TEST_F(Load, eucJpAndIso2022JpFeedsAreConvertedWithCrLf) {
    const std::string eucJp = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<rss version=\"2.0\">\xa4\xa2</rss>";
    EXPECT_TRUE(load(scratch.write("euc.xml", eucJp)));
    // Only the text is converted: the declaration still names EUC-JP although あ is now in
    // Shift_JIS.
    EXPECT_EQ(lib.buffer(),
              bytesOf("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\r\n<rss version=\"2.0\">\x82\xa0</rss>"));
    EXPECT_EQ(clock.pauses, 2);

    // Between the escape sequences stand the bytes 0x24 0x22, which are あ: the EUC-JP pair A4 A2
    // without its high bits.
    const std::string jis =
        "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><rss version=\"0.91\">\x1b$B$\"\x1b(B</rss>";
    EXPECT_TRUE(load(scratch.write("jis.xml", jis)));
    EXPECT_EQ(format, 99);
    EXPECT_EQ(lib.buffer(),
              bytesOf("<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><rss version=\"0.91\">\x82\xa0</rss>"));
}

// A Latin-1 feed is read as Latin-1: the buffer holds a stand-in where the é stood, the text the é.
TEST_F(Load, latin1FeedKeepsItsAccentedLetters) {
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss version=\"2.0\"><channel><title>caf\xe9</title>"
        "</channel></rss>";
    EXPECT_TRUE(load(scratch.write("latin1.xml", latin1)));
    const std::string standIn =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss "
        "version=\"2.0\"><channel><title>caf?</title></channel></rss>";
    EXPECT_EQ(lib.buffer(), bytesOf(standIn));
    // The title cannot come from the buffer's bytes alone, which hold only the question mark.
    EXPECT_EQ(lib.Fnc_GetRSS20Info().title, u"caf\u00e9");
    // Valid UTF-8 under the same declaration stays UTF-8.
    const std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss version=\"2.0\"><channel><title>caf\xc3\xa9"
        "</title></channel></rss>";
    EXPECT_TRUE(load(scratch.write("utf8.xml", utf8)));
    // Read as Latin-1, the bytes C3 A9 would give two characters, Ã and ©, instead of one é.
    EXPECT_EQ(lib.Fnc_GetRSS20Info().title, u"caf\u00e9");
}

TEST_F(Load, truncatedInputStillLoads) {
    // The cuts fall inside a UTF-8 character, inside an attribute value and after the first byte
    // of an EUC-JP pair.
    for (const std::string& bytes :
         {std::string("<rss version=\"2.0\"><title>\xe3\x81"),
          std::string("<rss version=\"2.0\"><channel><title lang=\"ja"),
          std::string("<?xml version=\"1.0\" encoding=\"EUC-JP\"?><rss version=\"2.0\">\xa4")}) {
        // Reset each time, or the 200 from the previous input would hide a load that set nothing.
        format = 77;
        EXPECT_TRUE(load(scratch.write("cut.xml", bytes)));
        EXPECT_EQ(format, 200);
    }
}

TEST_F(Load, missingTemporaryFolderOnlyHurtsConvertedFeeds) {
    // TMPDIR belongs to the whole process, so it is put back at the end. The checks between are
    // EXPECT, not ASSERT, so that a failure does not skip that step.
    setenv("TMPDIR", (scratch.root() / "gone").c_str(), 1);
    // A Shift_JIS feed needs no conversion, so it loads even without a temporary folder.
    EXPECT_TRUE(load(scratch.write("sjis.xml", kRss20Sjis)));
    EXPECT_EQ(format, 200);
    format = 77;
    EXPECT_FALSE(load(scratch.write("utf8.xml", "<rss version=\"2.0\"><title>a</title></rss>")));
    EXPECT_EQ(format, 77);
    EXPECT_EQ(lib.lastFailure(), rssex::Failure::TempFolderMissing);
    setenv("TMPDIR", scratch.tempFolder().c_str(), 1);
}

}  // namespace
