/*
 * Tests the layer between the library and the system: text conversion for code page 932 and UTF-8,
 * file primitives, the source of name numbers and the return of memory pages. Conversions are
 * checked against fixed rows first; for code page 932, two helpers then build the expected result
 * with iconv, and the host functions must agree with them over the non-ASCII units and thousands
 * of mixed strings. The file tests work in a scratch folder whose temporary part must be empty at
 * the end. Random inputs use a fixed seed, so a reported round can be repeated.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

#include "test_support.hpp"

namespace {

using namespace rssex::testing_support;
namespace host = rssex::host;

// Builds text unit by unit, which lone surrogates need: in a string literal the hex escape for
// D800 followed by the letter a would be read as one longer number.
std::u16string units(std::initializer_list<char16_t> list) { return std::u16string(list); }

class HostFiles : public testing::Test {
protected:
    // Runs before scratch is destroyed, so leftovers can still be listed.
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()); }
    ScratchFolder scratch;
};

// ---- Code page 932 ----------------------------------------------------------------------------------

struct Cp932Case {
    const char* name;
    std::u16string text;
    // Code page 932 bytes in the Cp932 tests; the Utf8 test reuses the struct with UTF-8 bytes
    // here.
    std::string bytes;
};

TEST(Cp932, convertsBothWays) {
    // Units and bytes do not match one to one: half-width katakana take one byte, the other
    // Japanese characters two. The trail byte 0x5C equals the ASCII backslash and must not be read
    // as one.
    const Cp932Case cases[] = {
        {"ascii", u"<title>abc</title>", "<title>abc</title>"},
        {"backslash and tilde stay ASCII", u"\\~", "\\~"},
        {"hiragana", u"あ", "\x82\xa0"},
        {"kanji", u"亜", "\x88\x9f"},
        {"half-width katakana", u"ｱ", "\xb1"},
        {"NEC extension", u"①", "\x87\x40"},
        {"trail byte in the ASCII range", u"ソ", "\x83\x5c"},
        {"mixed", u"a<あ>ｱ\nb", "a<\x82\xa0>\xb1\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::utf16ToCp932(c.text), c.bytes) << c.name;
        EXPECT_EQ(host::cp932ToUtf16(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text)
            << c.name;
    }
}

TEST(Cp932, unrepresentableCharactersBecomeOneQuestionMarkEach) {
    // The count follows characters, not units: a surrogate pair gives one question mark, and so
    // does a lone surrogate. The unit after a lone one must still be converted by itself, as the a
    // and the U+3042 are here.
    const Cp932Case cases[] = {
        {"latin small e acute", u"caf\u00e9!", "caf?!"},
        {"replacement character", u"\uFFFD", "?"},
        {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
        {"lone high surrogate before ASCII", units({u'\xD800', u'a'}), "?a"},
        {"lone high surrogate at the end", units({u'a', u'\xD800'}), "a?"},
        {"lone low surrogate", units({u'\xDC00', u'あ'}), "?\x82\xa0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::utf16ToCp932(c.text), c.bytes) << c.name;
    }
}

// The codes the lossless load relies on: which characters read back as themselves.
TEST(Cp932, codesKnowWhetherTheyReadBackAsTheirCharacter) {
    const host::Cp932Code* codes = host::cp932Codes();
    // Checked with ASSERT because the rows below index straight into the table.
    ASSERT_NE(codes, nullptr);
    struct Row {
        char16_t unit;
        std::string bytes;
        bool exact;
    };
    // Two characters may share a code, but the code reads back as one of them: U+FF5E and U+301C
    // both give 81 60, and only U+FF5E is exact. U+00A5 becomes a backslash, which reads back as a
    // backslash, so it is inexact too. An empty byte string means the character has no code.
    const Row rows[] = {
        {u'a', "a", true},
        {u'\u3042', "\x82\xa0", true},
        {u'\u2460', "\x87\x40", true},
        {u'\uFF5E', "\x81\x60", true},
        {u'\u301C', "\x81\x60", false},
        {u'\u2212', "\x81\x7c", false},
        {u'\u00A5', "\\", false},
        {u'\u00E9', "", false},
        {u'\uFFFD', "", false},
    };
    for (const Row& row : rows) {
        // The table is indexed by the UTF-16 unit itself.
        const host::Cp932Code& code = codes[row.unit];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(code.bytes), code.length), row.bytes) << int(row.unit);
        // For a unit without a code, the exact flag is left unchecked.
        if (code.length) {
            EXPECT_EQ(code.exact, row.exact) << int(row.unit);
        }
    }
}

TEST(Cp932, undecodableBytesBecomeReplacementCharactersWithoutSwallowingASCII) {
    // A lead byte followed by something that cannot be a trail byte is replaced alone, so the
    // space or the < behind it survives and markup stays intact. 85 40 has the form of a pair but
    // no character, so both bytes go into one U+FFFD and the 0x40 does not reappear as @.
    const Cp932Case cases[] = {
        {"lone 0x80", u"a\uFFFDb",
         "a\x80"
         "b"},
        {"lead byte before a space", u"\uFFFD <", "\x81 <"},
        {"lead byte before '<'", u"\uFFFD<", "\x81<"},
        {"lead byte at the end", u"a\uFFFD", "a\x82"},
        {"unassigned pair is one character", u"\uFFFDx", "\x85\x40x"},
        {"a literal question mark stays", u"a?", "a?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::cp932ToUtf16(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text)
            << c.name;
    }
}

TEST(Cp932, longTextsKeepEveryCharacter) {
    std::u16string text;
    std::string bytes;
    // A third of the characters take two bytes, so 5000 units correspond to 6667 bytes and the
    // output cannot be sized by the input's count.
    for (int i = 0; i < 5000; ++i) {
        text += (i % 3 == 0) ? u"あ" : u"x";
        bytes += (i % 3 == 0) ? "\x82\xa0" : "x";
    }
    EXPECT_EQ(host::utf16ToCp932(text), bytes);
    EXPECT_EQ(host::cp932ToUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), text);
}

// The whole text handed to iconv at once, each character it refuses (a surrogate pair being one)
// replaced by one "?": what the table lookup must give for every text.
std::string cp932ByIconv(const std::u16string& text) {
    // Naming the byte order means iconv expects no mark; the units are passed as they lie in
    // memory, which fits a little-endian machine.
    const iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "no iconv";
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    size_t inLeft = text.size() * 2;
    // Code page 932 needs at most two bytes per unit, so the buffer cannot run full. The loop
    // below relies on this, as it takes each failure of iconv for a refused character.
    std::string out(text.size() * 2 + 16, '\0');
    char* at = out.data();
    size_t outLeft = out.size();
    // On a refused character iconv stops with in pointing at it and the output so far written. For
    // a, D83D, DE00, b it first writes a, the loop skips four bytes and writes one ?, and the next
    // call adds b, giving a?b.
    while (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1)) {
        char16_t first = 0, second = 0;
        // Copied with memcpy because in is a byte pointer. The second unit stays 0, which is no
        // low surrogate, when fewer than four bytes remain.
        std::memcpy(&first, in, 2);
        if (inLeft >= 4) std::memcpy(&second, in + 2, 2);
        const size_t skip = (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF) ? 4 : 2;
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
        *at++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    // outLeft counts the unused tail of the buffer, so this cuts the string to what was written.
    out.resize(out.size() - outLeft);
    return out;
}

// The bytes handed to iconv at once, each character it refuses (a lead byte with its trail byte, or
// one byte) replaced by U+FFFD: what the table lookup must give for every byte string.
std::u16string utf16ByIconv(const std::string& bytes) {
    const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return u"no iconv";
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    // A byte yields at most one UTF-16 unit, so one unit per byte is enough. outLeft counts bytes,
    // hence the doubling below and the halving before the final resize.
    std::u16string out(bytes.size() + 16, u'\0');
    char* at = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * 2;
    while (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1)) {
        const auto lead = static_cast<uint8_t>(in[0]);
        // Without a second byte the trail is 0, which lies outside both trail ranges.
        const auto trail = static_cast<uint8_t>(inLeft >= 2 ? in[1] : 0);
        // Decides how much one U+FFFD stands for. 85 40 fits both ranges and is skipped whole; 81
        // before < is skipped alone, since 0x3C is below 0x40. 0x7F is not a trail byte.
        const bool pair = inLeft >= 2 && ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                          ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
        in += pair ? 2 : 1;
        inLeft -= pair ? 2 : 1;
        const char16_t replacement = u'\xFFFD';
        std::memcpy(at, &replacement, 2);
        at += 2;
        outLeft -= 2;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft / 2);
    return out;
}

TEST(Cp932, decodingMatchesIconvForMixedBytes) {
    // Pairs, unassigned pairs, lone lead bytes before ASCII or at the end, single-byte kana, bytes
    // that are never a character, and ASCII markup, in every arrangement.
    const char* pieces[] = {"x",    "<",    "\x82\xa0", "\x88\x9f", "\x85\x40", "\x81",
                            "\xb1", "\x80", "\xfd",     "\xa0",     "\xfc\xfc", "\x81\x81"};
    // The standard fixes the numbers mt19937 gives for a seed. Taking the remainder directly keeps
    // the inputs equal across libraries, which the standard distributions do not promise.
    std::mt19937 random(932);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        // Lengths run from 0 to 11 pieces, so the empty string is covered as well.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) bytes += pieces[random() % std::size(pieces)];
        ASSERT_EQ(host::cp932ToUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), utf16ByIconv(bytes))
            << "round " << round;
    }
}

TEST(Cp932, encodingMatchesIconvForEveryUnitAndMixedTexts) {
    // The counter is wider than 16 bits because a char16_t would wrap after FFFF and the loop
    // would not end. The range includes the surrogates, which are alone here between a and b.
    for (uint32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
        const std::u16string text{u'a', static_cast<char16_t>(unit), u'b'};
        ASSERT_EQ(host::utf16ToCp932(text), cp932ByIconv(text)) << "unit " << unit;
    }
    // Runs of non-ASCII units with surrogates in every arrangement, between ASCII.
    const char16_t pieces[] = {u'x',      u'<',      u'\xE9',   u'\x3042', u'\xFF71', u'\x2460',
                               u'\xFFFD', u'\xD83D', u'\xDE00', u'\xDBFF', u'\xDC00', u'\x4E9C'};
    std::mt19937 random(932);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 12);
        // Random order lets high and low surrogates meet as real pairs, in reverse, or doubled,
        // which the single-unit loop above cannot produce.
        for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(host::utf16ToCp932(text), cp932ByIconv(text)) << "round " << round;
    }
}

// ---- UTF-8 ---------------------------------------------------------------------------------------------

TEST(Utf8, convertsBothWays) {
    const Cp932Case cases[] = {
        {"ascii", u"abc\n", "abc\n"},
        {"two bytes", u"\u00e9", "\xc3\xa9"},
        {"three bytes", u"あ", "\xe3\x81\x82"},
        {"four bytes", u"\U0001F600", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::utf16ToUtf8(c.text), c.bytes) << c.name;
        EXPECT_EQ(host::utf8ToUtf16(c.bytes), c.text) << c.name;
    }
    // Unlike code page 932, UTF-8 can express the replacement character, so lone surrogates become
    // EF BF BD and not a question mark.
    EXPECT_EQ(host::utf16ToUtf8(units({u'a', u'\xD800', u'b', u'\xDC00'})),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
    // E9 announces a three-byte character, but < cannot continue it, so E9 alone is replaced and
    // the markup is kept.
    EXPECT_EQ(host::utf8ToUtf16("caf\xe9</x>"), u"caf\uFFFD</x>");
}

TEST(Utf8, decodesOneStep) {
    using Kind = host::Utf8Step::Kind;
    struct Case {
        const char* bytes;
        Kind kind;
        char32_t codePoint;
        size_t length;
    };
    // For Malformed, the length covers the bytes that could still have begun a character: E3 81
    // before < is two, while E0 80 is one because 80 may not follow E0. Incomplete means the input
    // ended while more bytes could have completed the character, so a caller reading in blocks can
    // wait for them.
    const Case cases[] = {
        {"A", Kind::Character, U'A', 1},
        {"\xc3\xa9", Kind::Character, 0xE9, 2},
        {"\xe3\x81\x82", Kind::Character, 0x3042, 3},
        {"\xf0\x9f\x98\x80", Kind::Character, 0x1F600, 4},
        {"\xf4\x8f\xbf\xbf", Kind::Character, 0x10FFFF, 4},
        {"\x80", Kind::Malformed, 0, 1},              // stray continuation byte
        {"\xe9</", Kind::Malformed, 0, 1},            // Latin-1 byte before markup
        {"\xe3\x81<", Kind::Malformed, 0, 2},         // continuation missing: one bad part of two bytes
        {"\xc0\xaf", Kind::Malformed, 0, 1},          // overlong
        {"\xe0\x80\x80", Kind::Malformed, 0, 1},      // overlong
        {"\xed\xa0\x80", Kind::Malformed, 0, 1},      // surrogate
        {"\xf4\x90\x80\x80", Kind::Malformed, 0, 1},  // beyond U+10FFFF
        {"\xf8\x88\x80\x80", Kind::Malformed, 0, 1},  // no such lead
        {"\xff", Kind::Malformed, 0, 1},
        {"\xe3\x81", Kind::Incomplete, 0, 2},
        {"\xf0\x9f\x98", Kind::Incomplete, 0, 3},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes;
        const auto step = host::decodeUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(step.kind, c.kind) << bytes;
        EXPECT_EQ(step.length, c.length) << bytes;
        // The code point has a meaning only for a whole character, so it is not compared for the
        // other kinds.
        if (c.kind == Kind::Character) {
            EXPECT_EQ(step.codePoint, c.codePoint) << bytes;
        }
    }
}

// ---- Files ---------------------------------------------------------------------------------------------

TEST_F(HostFiles, tempFolderComesFromTmpdirWithATrailingSlash) {
    // Fetched before the variable is changed below, so the expected value does not depend on it.
    const std::string folder = scratch.tempFolder().string();
    EXPECT_EQ(host::tempFolder(), folder + "/");
    // A slash already there must not be doubled.
    setenv("TMPDIR", (folder + "/").c_str(), 1);
    EXPECT_EQ(host::tempFolder(), folder + "/");
    // An empty variable is treated like an unset one: both fall back to P_tmpdir.
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(host::tempFolder(), std::string(P_tmpdir) + "/");
    unsetenv("TMPDIR");
    EXPECT_EQ(host::tempFolder(), std::string(P_tmpdir) + "/");
}

TEST_F(HostFiles, createExclusiveMakesAnEmptyPrivateFile) {
    const fs::path path = scratch.root() / "new";
    ASSERT_EQ(host::createExclusive(path), host::CreateResult::Created);
    struct stat info {};
    // lstat describes the path itself, so a link in place of the regular file would be noticed.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // An existing name and a failure are told apart, so a caller can try another name in the first
    // case and give up in the second, as with a missing folder or an empty path.
    EXPECT_EQ(host::createExclusive(path), host::CreateResult::NameTaken);
    EXPECT_EQ(host::createExclusive((scratch.root() / "no-folder" / "x").string()), host::CreateResult::Failed);
    EXPECT_EQ(host::createExclusive(""), host::CreateResult::Failed);
}

TEST_F(HostFiles, createExclusiveNeverFollowsALink) {
    const fs::path victim = scratch.root() / "victim";
    const fs::path link = scratch.root() / "link";
    fs::create_symlink(victim, link);  // dangling: following it would create the victim
    EXPECT_EQ(host::createExclusive(link), host::CreateResult::NameTaken);
    host::OutputFile file;
    EXPECT_EQ(file.create(link), host::CreateResult::NameTaken);
    // The refused create left no file open, so writing has to report failure.
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_TRUE(host::pathExists(link));  // the existence test sees the link itself
}

TEST_F(HostFiles, readsWholeFilesAndTheirSizes) {
    // The zero byte in front would end a C string at once, and the last byte would be missing
    // after a short read.
    std::string content(70000, 'x');
    content[0] = '\0';
    content.back() = '\xff';
    const fs::path path = scratch.write("data", content);
    const auto bytes = host::readWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    std::vector<uint8_t> read;
    int64_t size = 0;
    // The return value is an error code, so false means success here, the reverse of the optional
    // returned by readWholeFile.
    EXPECT_FALSE(host::readRegularFile(path.string(), read, size));
    EXPECT_EQ(size, 70000);

    // An empty file gives an empty vector, which differs from the missing value returned for a
    // folder or an absent file.
    EXPECT_EQ(host::readWholeFile(scratch.write("empty", "")), std::vector<uint8_t>{});
    EXPECT_FALSE(host::readWholeFile(scratch.root()));
    EXPECT_FALSE(host::readWholeFile((scratch.root() / "missing").string()));
    // Why a read failed: the reasons a load reports.
    EXPECT_EQ(host::readRegularFile((scratch.root() / "missing").string(), read, size),
              std::errc::no_such_file_or_directory);
    // The size was 70000 from the earlier read, so a failed read must overwrite it with -1.
    EXPECT_EQ(size, -1);
    EXPECT_EQ(host::readRegularFile(scratch.root().string(), read, size), std::errc::not_supported);
}

TEST_F(HostFiles, removesFilesButNotFolders) {
    const fs::path path = scratch.write("gone", "x");
    EXPECT_TRUE(host::removeFile(path));
    EXPECT_FALSE(host::pathExists(path));
    // Removing a file that is already gone counts as failure, as do a folder and an empty path.
    EXPECT_FALSE(host::removeFile(path));
    EXPECT_FALSE(host::removeFile(scratch.tempFolder()));
    EXPECT_FALSE(host::removeFile(""));
}

TEST_F(HostFiles, nativePathsRoundTrip) {
    // Mixes three-byte and two-byte characters with a blank inside the name, which must be kept.
    const std::u16string name = u"/tmp/フィード é.xml";
    EXPECT_EQ(host::toNativePath(name), "/tmp/\xe3\x83\x95\xe3\x82\xa3\xe3\x83\xbc\xe3\x83\x89 \xc3\xa9.xml");
    EXPECT_EQ(host::fromNativePath(host::toNativePath(name)), name);
}

// ---- Clock -----------------------------------------------------------------------------------------------

// Temporary names must not be predictable from the time: numbers drawn in a row differ and do not
// follow each other.
TEST(HostClock, realNameNumbersAreUnpredictable) {
    const rssex::HostClock clock = rssex::HostClock::real();
    std::set<uint32_t> seen;
    uint32_t previous = clock.nameNumber();
    int successors = 0;
    for (int i = 0; i < 64; ++i) {
        const uint32_t number = clock.nameNumber();
        // The unsigned difference wraps, so a smaller number gives a huge value: 5 after 10 is
        // 4294967291. What gets counted is a step of 0 to 1000 upwards, as a clock or counter
        // would make.
        successors += number - previous <= 1000u;
        seen.insert(number);
        previous = number;
    }
    // Random numbers may repeat by chance, so one duplicate among the 64 and one close successor
    // are tolerated.
    EXPECT_GE(seen.size(), 63u);
    EXPECT_LE(successors, 1);
}

}  // namespace

namespace {

// Only the whole large pages inside the block go back: they read as zero afterwards, and not a byte
// around them changes, whatever the block's alignment.
TEST(HostMemory, returnedPagesAreThoseWhollyInsideTheBlock) {
    const size_t page = host::kLargePageSize;
    const auto smallPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Offset 0 makes the block start on a large page; the others shift it by one byte, by one
    // system page, and to one byte before the next large page.
    for (const size_t offset : {size_t{0}, size_t{1}, smallPage, page - 1}) {
        // Six pages leave room for the shifts: rounding up and the offset each cost less than one
        // page and the block takes three, so it stays inside the buffer with bytes around it to
        // check.
        std::vector<unsigned char> memory(6 * page, 0xAB);
        // Rounds up to the next large page boundary; the mask works because the page size is a
        // power of two.
        const auto aligned = (reinterpret_cast<uintptr_t>(memory.data()) + page - 1) & ~(page - 1);
        unsigned char* block = reinterpret_cast<unsigned char*>(aligned) + offset;
        const size_t size = 3 * page;
        host::returnPagesOf(block, size);
        const auto at = [&](const unsigned char* p) { return static_cast<size_t>(p - memory.data()); };
        // Rounds the block's start up and its end down to page boundaries. With offset 1 the first
        // whole page starts page - 1 bytes into the block and the last one ends 1 byte before the
        // block does, leaving two whole pages; with offset 0 all three count.
        const size_t firstWhole = at(block) + (page - offset) % page;
        const size_t endWhole = at(block) + size - (offset + size) % page;
        const auto wrong = [&](size_t i) { return memory[i] != (i >= firstWhole && i < endWhole ? 0 : 0xAB); };
        // Scans for the first wrong byte and compares once, so a failure gives a single message
        // with its position instead of one per byte.
        size_t i = 0;
        while (i < memory.size() && !wrong(i)) ++i;
        EXPECT_EQ(i, memory.size()) << "offset " << offset << ": byte " << i << " is wrong";
    }
}

}  // namespace
