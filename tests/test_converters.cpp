/*
 * Feeds exact bytes to the converters between EUC-JP, ISO-2022-JP, UTF-8, UTF-16 and Shift_JIS and
 * compares the exact bytes that come out. Table rows pass through the fixture's run(), which
 * writes a source file, calls one converter and reads the destination back. A separate test
 * without the fixture drives the in-memory conversions and compares one pass with two chained
 * steps. The remaining tests cover chunk boundaries, refused paths, the replacing of a destination
 * and links planted during the pause before it is created.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "load/file_conversion.hpp"
#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;
using rssex::Mdl_Rss_Ex;
using namespace std::string_literals;

const std::string kEscTwoByte = "\x1b$B";
const std::string kEscAscii = "\x1b(B";
const std::string kEscKatakana = "\x1b(I";

std::string repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

// UTF-16LE bytes of an ASCII text.
std::string wide(const std::string& ascii) {
    std::string bytes;
    // The braces build a two-character string, the letter and then its zero high byte; parentheses
    // would take the letter as a repeat count.
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

using Converter = std::function<bool(Mdl_Rss_Ex&, const std::u16string&, const std::u16string&)>;

// The fixed true asks for lone line feeds to become CR LF; the tests that need them kept call the
// method directly with false.
const Converter kEucToSjis = [](Mdl_Rss_Ex& lib, const std::u16string& from, const std::u16string& to) {
    return lib.Fnc_EucToSjisFile(from, to, true);
};
const Converter kJisToSjis = [](Mdl_Rss_Ex& lib, const std::u16string& from, const std::u16string& to) {
    return lib.Fnc_JisToSjisFile(from, to, true);
};
const Converter kUtf8ToUnicode = [](Mdl_Rss_Ex& lib, const std::u16string& from, const std::u16string& to) {
    return lib.Fnc_Utf8ToUnicodeFile(from, to);
};
// Here the fixed true concerns the byte-order mark, which is then dropped. With false it is
// converted like any character and, as code page 932 lacks U+FEFF, gives a question mark.
const Converter kUnicodeToSjis = [](Mdl_Rss_Ex& lib, const std::u16string& from, const std::u16string& to) {
    return lib.Fnc_UnicodeToSjisFile(from, to, true);
};

struct Case {
    const char* name;
    std::string input;
    std::string output;
};

class Converters : public testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()); }

    // Runs a converter from a fresh source file holding `input`; the converted bytes, or nullopt
    // when the converter reported failure.
    std::optional<std::string> run(const Converter& converter, const std::string& input) {
        const fs::path source = scratch.write("source", input);
        const fs::path dest = scratch.root() / "dest";
        // An existing destination would make the converter pause before replacing it, and its old
        // bytes could pass for a result. Removing a file that is not there is no error, so the
        // first call needs no special case.
        fs::remove(dest);
        if (!converter(lib, u16path(source), u16path(dest))) return std::nullopt;
        return readFile(dest);
    }

    void expectTable(const Converter& converter, std::initializer_list<Case> cases) {
        // A converter that reports failure gives nullopt, which is unequal even to an empty
        // expected string, so the rows with empty output still prove success. EXPECT lets the
        // later rows run after a mismatch.
        for (const auto& c : cases) EXPECT_EQ(run(converter, c.input), c.output) << c.name;
    }

    ScratchFolder scratch;
    CountingClock clock;
    // Built from the clock, so it must stay declared after it: members are initialised in order of
    // declaration.
    Mdl_Rss_Ex lib{clock.clock()};
};

TEST_F(Converters, eucJpToShiftJis) {
    // A4 A2 less 80 in each byte is 24 22, row 4 cell 2, which Shift_JIS writes as 82 A0. A pair
    // with a bad second byte loses only its lead: A4 0A gives a question mark, and the 0A is then
    // read again as a line feed. The bytes 8F B0 A1 are taken together and give a single question
    // mark.
    expectTable(kEucToSjis, {
                                {"ascii", "<a>x</a>", "<a>x</a>"},
                                {"hiragana", "\xa4\xa2", "\x82\xa0"},
                                {"kanji", "\xb0\xa1", "\x88\x9f"},
                                {"last row", "\xfc\xfe", "\xee\xfc"},
                                {"half-width katakana", "\x8e\xb1", "\xb1"},
                                {"0x8E before a non-katakana byte", "\x8e\x41", "?\x41"},
                                {"JIS X 0212 code is one character", "\x8f\xb0\xa1", "?"},
                                {"a lead byte before a line feed keeps the line feed", "\xa4\x0a", "?\r\n"},
                                {"controls pass, stray bytes are replaced", "\x01\x7f\x80\xa0\xff", "\x01\x7f???"},
                                {"LF", "a\nb", "a\r\nb"},
                                {"CR LF stays", "a\r\nb", "a\r\nb"},
                                {"LF LF", "\n\n", "\r\n\r\n"},
                                {"code cut by the end of the file", "a\xa4", "a?"},
                                {"empty", "", ""},
                            });
    EXPECT_EQ(run([](Mdl_Rss_Ex& lib, const std::u16string& from,
                     const std::u16string& to) { return lib.Fnc_EucToSjisFile(from, to, false); },
                  "a\nb\r\n"),
              "a\nb\r\n");
}

TEST_F(Converters, iso2022JpToShiftJis) {
    // The codes are those of EUC-JP without the high bit: 24 22 here is A4 A2 there. In katakana
    // mode 31 gains 80 and becomes B1, while after ESC ( B the same byte is the digit 1. Two line
    // feeds in two-byte mode are not taken as a pair. An escape sequence cut off by the end is
    // copied as it stands.
    expectTable(kJisToSjis, {
                                {"two-byte set", kEscTwoByte + "\x24\x22" + kEscAscii, "\x82\xa0"},
                                {"kanji then ASCII", kEscTwoByte + "\x30\x21" + kEscAscii + "x", "\x88\x9fx"},
                                {"katakana set", kEscKatakana + "\x31" + kEscAscii + "\x31", "\xb1\x31"},
                                {"ESC ( J is JIS-Roman, its 0x5C the yen sign", "\x1b(Jab\\", "ab?"},
                                {"ESC $ @ selects JIS X 0208 too", "\x1b$@\x24\x22", "\x82\xa0"},
                                {"LF", "a\nb", "a\r\nb"},
                                {"CR LF stays", "a\r\nb", "a\r\nb"},
                                {"LF in katakana mode", kEscKatakana + "\n", "\r\n"},
                                {"line feeds in two-byte mode stay line feeds", kEscTwoByte + "\n\n", "\r\n\r\n"},
                                {"pair cut by the end of the file", kEscTwoByte + "\x24", "?"},
                                {"ESC at the end", "a\x1b", "a\x1b"},
                                {"ESC $ at the end", "a\x1b$", "a\x1b$"},
                            });
    EXPECT_EQ(run([](Mdl_Rss_Ex& lib, const std::u16string& from,
                     const std::u16string& to) { return lib.Fnc_JisToSjisFile(from, to, false); },
                  "a\nb"),
              "a\nb");
}

TEST_F(Converters, utf8ToUtf16) {
    const std::string mark = "\xff\xfe";
    // U+1F600 less 10000 leaves F600; its upper ten bits, 3D, give D83D and its lower ten bits,
    // 200, give DE00, stored low byte first. The s suffix keeps that literal whole, since a plain
    // one would end at its zero byte. A malformed sequence becomes U+FFFD, bytes FD FF, and the
    // byte that breaks it is read afresh: E3 81 before < gives one U+FFFD and the < survives.
    expectTable(kUtf8ToUnicode,
                {
                    {"empty file gets the mark", "", mark},
                    {"ascii", "a<", mark + wide("a<")},
                    {"three bytes", "\xe3\x81\x82", mark + "\x42\x30"},
                    {"two bytes", "\xc3\xa9", mark + "\xe9" + std::string(1, '\0')},
                    {"four bytes become a surrogate pair", "\xf0\x9f\x98\x80", mark + "\x3d\xd8\x00\xde"s},
                    {"sequence cut by the end of the file", "a\xe3\x81", mark + wide("a") + "\xfd\xff"},
                    {"Latin-1 byte before markup", "\xe9</", mark + "\xfd\xff" + wide("</")},
                    {"stray continuation byte",
                     "\x80"
                     "a",
                     mark + "\xfd\xff" + wide("a")},
                    {"missing continuation byte", "\xe3\x81<", mark + "\xfd\xff" + wide("<")},
                    {"bad lead, then a good character", "\xf8\xe3\x81\x82", mark + "\xfd\xff\x42\x30"},
                });
}

TEST_F(Converters, utf16ToShiftJis) {
    const std::string zero(1, '\0');
    // Without a mark the bytes are read as little-endian. A surrogate pair is one character and
    // gives one question mark, not two. A single byte left at the end is dropped: after 61 00 the
    // lone 62 adds nothing.
    expectTable(kUnicodeToSjis, {
                                    {"little-endian mark", "\xff\xfe\x42\x30", "\x82\xa0"},
                                    {"big-endian mark", "\xfe\xff\x30\x42" + zero + "a",
                                     "\x82\xa0"
                                     "a"},
                                    {"no mark", "\x42\x30" + wide("<"), "\x82\xa0<"},
                                    {"outside the code page", "\xff\xfe\xe9" + zero, "?"},
                                    {"surrogate pair", "\xff\xfe\x3d\xd8\x00\xde"s, "?"},
                                    {"odd last byte", "\xff\xfe" + wide("a") + "b", "a"},
                                    {"mark only", "\xff\xfe", ""},
                                    {"empty", "", ""},
                                });
    EXPECT_EQ(run([](Mdl_Rss_Ex& lib, const std::u16string& from,
                     const std::u16string& to) { return lib.Fnc_UnicodeToSjisFile(from, to, false); },
                  "\xff\xfe\x42\x30"),
              "?\x82\xa0");
}

// The two steps of a UTF-8 load, as the loader chains them.
TEST_F(Converters, utf8ReachesShiftJisWithDefaultCharacters) {
    // The first step puts a mark in front of the UTF-16 file, so the second must be told to drop
    // it, or each result would begin with a question mark.
    const auto load = [&](const std::string& utf8) -> std::optional<std::string> {
        const fs::path source = scratch.write("feed.xml", utf8);
        const fs::path middle = scratch.root() / "utf16";
        const fs::path dest = scratch.root() / "sjis";
        if (!lib.Fnc_Utf8ToUnicodeFile(u16path(source), u16path(middle))) return std::nullopt;
        if (!lib.Fnc_UnicodeToSjisFile(u16path(middle), u16path(dest), true)) return std::nullopt;
        return readFile(dest);
    };
    EXPECT_EQ(load("<title>\xe3\x81\x82</title>"), "<title>\x82\xa0</title>");
    // This row and the next end alike by different routes: C3 A9 decodes to U+00E9, which the code
    // page lacks, while the lone E9 is malformed and becomes U+FFFD first.
    EXPECT_EQ(load("<title>caf\xc3\xa9</title>"), "<title>caf?</title>");
    EXPECT_EQ(load("<title>caf\xe9</title>"), "<title>caf?</title>");
    EXPECT_EQ(load("<title>\xf0\x9f\x98\x80!</title>"), "<title>?!</title>");
}

// The load takes UTF-8 to UTF-16 and code page 932 in one pass; whatever the text and wherever a call
// ends, it gives what the two converters give chained: the same UTF-16 bytes, code page bytes and
// originals.
TEST(Utf8ToUtf16AndCodePage, givesWhatTheTwoStepsGive) {
    namespace conversion = rssex::file_conversion;
    using Notes = std::vector<std::pair<int32_t, char32_t>>;
    const auto notesOf = [](const rssex::OriginalCharacters& originals) {
        Notes notes;
        for (const auto& entry : originals.within(0, INT32_MAX)) notes.emplace_back(entry.position, entry.character);
        return notes;
    };
    const auto bytesOf = [](const std::string& text) {
        return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    const std::string texts[] = {
        "<a>\xe3\x81\x82 caf\xc3\xa9</a>",                   // three and two bytes, one outside the code page
        "\xe3\x80\x9c\xef\xbd\x9e\xc2\xa5\\",                // codes that read back as another character
        "\xf0\x9f\x98\x80\xef\xbf\xbd\xef\xbb\xbf",          // beyond the basic plane, U+FFFD, a byte-order mark
        "\xe0\xa0\x80\xe0\x9f\xbf\xed\x9f\xbf\xed\xa0\x80",  // E0 and ED leads with their narrower ranges
        "\xc0\xaf\xc1\xbf\xf5\x80\xff\x80\xbf!",             // overlong forms, bad leads, stray continuations
        "a\xe3\x81<\xf0\x9f\x98<\xc3",                       // sequences cut by markup and by the end
        "0123456789abcdef\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n",
    };
    for (const std::string& text : texts) {
        rssex::OriginalCharacters expectedNotes;
        std::string expectedUtf16;
        ASSERT_TRUE(conversion::utf8ToUtf16()->convert(bytesOf(text), true, expectedUtf16));
        std::string expectedBytes;
        const auto narrowing = conversion::utf16ToCodePage(true);
        narrowing->noteOriginalsIn(&expectedNotes);
        ASSERT_TRUE(narrowing->convertCounted(bytesOf(expectedUtf16), true, expectedBytes));
        // Split into two calls at every point, and taken whole.
        for (size_t split = 0; split <= text.size(); ++split) {
            rssex::OriginalCharacters notes;
            conversion::Utf8ToUtf16AndCodePage both(&notes);
            std::string utf16;
            std::string_view piece;
            std::vector<uint8_t> bytes;
            const auto first = both.convert(bytesOf(text.substr(0, split)), split == text.size(), piece, bytes);
            ASSERT_TRUE(first);
            // piece is only a view and is passed in again for the second call, so its bytes are
            // copied out first. The bytes vector instead gathers the output of both calls.
            utf16 += piece;
            // The first call may leave the start of an unfinished character unused, so the second
            // begins at the count it returned and not at the split; starting at the split would
            // lose those bytes.
            if (split < text.size()) {
                const auto second = both.convert(bytesOf(text.substr(*first)), true, piece, bytes);
                ASSERT_EQ(second, text.size() - *first);
                utf16 += piece;
            }
            EXPECT_EQ(utf16, expectedUtf16) << text << ", split at " << split;
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expectedBytes) << text << ", split at " << split;
            EXPECT_EQ(notesOf(notes), notesOf(expectedNotes)) << text << ", split at " << split;
        }
    }
}

// Every converter reads in chunks of about 256 bytes; wherever a character or an escape sequence
// falls, the output is that of one pass over the whole file.
TEST_F(Converters, chunkBoundariesAreInvisible) {
    struct Boundary {
        const char* name;
        Converter converter;
        std::string lead, leadOut;  // repeated before the piece to move it across the boundaries
        std::string piece, pieceOut;
        // Written once in front and not repeated, as a byte-order mark must be; the rows that have
        // none leave the defaults.
        std::string head = "", headOut = "";
    };
    const std::string katakanaRun = kEscKatakana + repeat("\x31", 300) + kEscAscii;
    // Some literals are broken before a b because a hex escape takes in every hex digit that
    // follows it, and b is one.
    const Boundary boundaries[] = {
        {"EUC-JP two-byte code", kEucToSjis, "a", "a",
         "\xa4\xa2"
         "b",
         "\x82\xa0"
         "b"},
        {"EUC-JP katakana", kEucToSjis, "a", "a",
         "\x8e\xb1"
         "b",
         "\xb1"
         "b"},
        {"EUC-JP CR LF", kEucToSjis, "a", "a", "\r\n\n", "\r\n\r\n"},
        {"ISO-2022-JP escapes and mode", kJisToSjis, "a", "a", kEscTwoByte + repeat("\x24\x22", 300) + kEscAscii + "\n",
         repeat("\x82\xa0", 300) + "\r\n"},
        {"ISO-2022-JP katakana mode", kJisToSjis, "a", "a", katakanaRun + "b", repeat("\xb1", 300) + "b"},
        {"UTF-8 three bytes", kUtf8ToUnicode, "a", wide("a"),
         "\xe3\x81\x82"
         "b",
         "\x42\x30" + wide("b"), "", "\xff\xfe"},
        {"UTF-8 four bytes", kUtf8ToUnicode, "a", wide("a"),
         "\xf0\x9f\x98\x80"
         "b",
         "\x3d\xd8\x00\xde"s + wide("b"), "", "\xff\xfe"},
        {"UTF-16 surrogate pair", kUnicodeToSjis, wide("a"), "a", "\x3d\xd8\x00\xde\x42\x30"s, "?\x82\xa0", "\xff\xfe",
         ""},
        {"UTF-16 big-endian", kUnicodeToSjis, std::string(1, '\0') + "a", "a", std::string("\x30\x42", 2), "\x82\xa0",
         "\xfe\xff", ""},
    };
    for (const auto& b : boundaries) {
        // Counts run from 240 to 280, then jump by 210 to 490 and run to 530, so one-byte leads
        // carry the piece across offsets 256 and 512. UTF-16 leads take two bytes each after a
        // two-byte mark, which makes the same counts cross 512 and 1024.
        for (int count = 240; count <= 530; count += (count == 280 ? 210 : 1)) {
            const std::string input = b.head + repeat(b.lead, count) + b.piece + repeat(b.lead, 3);
            const std::string expected = b.headOut + repeat(b.leadOut, count) + b.pieceOut + repeat(b.leadOut, 3);
            const auto output = run(b.converter, input);
            ASSERT_EQ(output, expected) << b.name << ", " << count << " leading units";
        }
    }
}

TEST_F(Converters, refuseBadPathsAndMissingSources) {
    const fs::path source = scratch.write("source", "abc");
    const fs::path other = scratch.write("other", "keep");
    const std::u16string sourcePath = u16path(source);
    const std::u16string otherPath = u16path(other);
    const fs::path link = scratch.root() / "link";
    fs::create_symlink(source, link);
    struct Paths {
        const char* name;
        std::u16string from, to;
    };
    // Blanks around a path are cut off before the comparison. The last two rows name the same file
    // by different strings, so comparing text is not enough; accepting them would replace the very
    // file being read.
    const Paths rows[] = {
        {"same path", sourcePath, sourcePath},
        {"same path with blanks", u"  " + sourcePath + u" ", sourcePath},
        {"blank destination", sourcePath, u"   "},
        {"empty source", u"", otherPath},
        {"missing source", u16path(scratch.root() / "missing"), otherPath},
        {"same file spelt otherwise", sourcePath, u16path(scratch.root() / "." / "source")},
        {"destination the source links to", u16path(link), sourcePath},
    };
    for (const Converter& converter : {kEucToSjis, kJisToSjis, kUtf8ToUnicode, kUnicodeToSjis}) {
        for (const auto& row : rows) {
            EXPECT_FALSE(converter(lib, row.from, row.to)) << row.name;
        }
    }
    EXPECT_EQ(readFile(source), "abc");
    EXPECT_EQ(readFile(other), "keep");
    // Refusal comes before the destination is touched: replacing an existing file takes a pause,
    // and here none is counted over 28 calls.
    EXPECT_EQ(clock.pauses, 0);
}

TEST_F(Converters, replaceAnExistingDestinationAfterOnePause) {
    const fs::path source = scratch.write("source", "abc");
    // Longer than the new contents, so a tail left by overwriting in place would show.
    const fs::path dest = scratch.write("dest", "old contents, longer than the new");
    EXPECT_TRUE(lib.Fnc_EucToSjisFile(u" " + u16path(source) + u" ", u16path(dest) + u"  ", true));
    EXPECT_EQ(readFile(dest), "abc");
    EXPECT_EQ(clock.pauses, 1);
    EXPECT_EQ(clock.pausedMilliseconds, 100);
}

TEST_F(Converters, failCleanlyWhenTheDestinationCannotBeCreated) {
    const fs::path source = scratch.write("source", "abc");
    EXPECT_FALSE(lib.Fnc_JisToSjisFile(u16path(source), u16path(scratch.root() / "no-folder" / "dest"), true));
    // A folder cannot be deleted as a file, so it is still there when the destination is created.
    fs::create_directory(scratch.root() / "folder");
    EXPECT_FALSE(lib.Fnc_JisToSjisFile(u16path(source), u16path(scratch.root() / "folder"), true));
    EXPECT_TRUE(fs::is_directory(scratch.root() / "folder"));
    // A folder as source: it exists but cannot be read.
    EXPECT_FALSE(lib.Fnc_JisToSjisFile(u16path(scratch.root() / "folder"), u16path(scratch.root() / "d"), true));
}

// A link at the destination is removed, never written through; one planted in the moment between
// the deletion and the creation makes the conversion fail.
TEST_F(Converters, neverWriteThroughALinkAtTheDestination) {
    const fs::path source = scratch.write("source", "abc");
    const fs::path victim = scratch.write("victim", "precious");
    const fs::path dest = scratch.root() / "dest";

    fs::create_symlink(victim, dest);
    EXPECT_TRUE(lib.Fnc_EucToSjisFile(u16path(source), u16path(dest), true));
    EXPECT_FALSE(fs::is_symlink(dest));
    EXPECT_EQ(readFile(dest), "abc");
    EXPECT_EQ(readFile(victim), "precious");

    // Planted links: one to an existing file (written through, it would be overwritten), one to a
    // missing file (followed, it would be created).
    const fs::path missingVictim = scratch.root() / "created-through-the-link";
    int pauses = 0;
    // The second function is the pause between deletion and creation, so a link planted in it hits
    // that gap. create_symlink throws if the name is taken, so the old destination must be gone by
    // then. Odd pauses link to the existing file and even ones to the missing one: the EUC-JP and
    // UTF-8 converters meet the first, the other two the second.
    Mdl_Rss_Ex racing{rssex::HostClock{[] { return 1u; },
                                       [&](int) {
                                           ++pauses;
                                           fs::create_symlink(pauses % 2 ? victim : missingVictim, dest);
                                       }}};
    for (const Converter& converter : {kEucToSjis, kJisToSjis, kUtf8ToUnicode, kUnicodeToSjis}) {
        EXPECT_FALSE(converter(racing, u16path(source), u16path(dest)));
        // The planted link stays, and it is the existing destination that makes the next converter
        // delete and pause again; the first converter finds the regular file made above.
        EXPECT_TRUE(fs::is_symlink(dest));
        EXPECT_EQ(readFile(victim), "precious");
        EXPECT_FALSE(fs::exists(missingVictim));
    }
    // One pause per converter shows that each failed in the gap and not at an earlier check.
    EXPECT_EQ(pauses, 4);
}

}  // namespace
