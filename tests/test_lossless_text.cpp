// Every character of a feed comes back as read, in every encoding that can carry it: in the record,
// in the text of any byte range, and in the written file, also where code page 932 has no code for it
// or its code reads back as another character.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>

#include "test_support.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex::testing_support;
using rssex::Mdl_Rss_Ex;
namespace host = rssex::host;

std::string feedText(const std::string& declared, const std::string& title) {
    return "<?xml version=\"1.0\" encoding=\"" + declared + "\"?>\n<rss version=\"2.0\">\n<channel>\n<title>" + title +
           "</title>\n<link>http://example.jp/</link>\n<description>d</description>\n<item><title>" + title +
           "</title><link>http://example.jp/1</link></item>\n</channel>\n</rss>\n";
}

struct Encoding {
    const char* name;      // for the message
    const char* declared;  // in the XML declaration
    const char* iconvName;
};

const Encoding kJapanese[] = {
    {"UTF-8", "UTF-8", "UTF-8"},
    {"Shift_JIS", "Shift_JIS", "CP932"},
    {"EUC-JP", "EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP"},
    {"UTF-16 with a byte-order mark", "UTF-16", "UTF-16"},
    {"UTF-32 with a byte-order mark", "UTF-32", "UTF-32"},
};

const Encoding kOthers[] = {
    {"ISO-8859-1", "ISO-8859-1", "ISO-8859-1"},
    {"windows-1252", "windows-1252", "WINDOWS-1252"},
    {"EUC-KR", "EUC-KR", "EUC-KR"},
    {"GB18030", "GB18030", "GB18030"},
    {"Big5", "Big5", "BIG5"},
    {"KOI8-R", "KOI8-R", "KOI8-R"},
};

class LosslessText : public testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    // Loads the bytes, checks the titles and the written file; an empty text when all is well.
    std::string roundTrip(const std::string& fileBytes, const std::u16string& title) {
        Mdl_Rss_Ex lib{clock.clock()};
        int32_t format = 0;
        const fs::path input = scratch.write("feed.xml", fileBytes);
        if (!lib.Fnc_ReadFeedFile(u16path(input), format, 0, true)) return "load failed";
        if (format != 200) return "format " + std::to_string(format);
        const rssex::Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
        if (doc.title != title) return "channel title " + host::utf16ToUtf8(doc.title);
        if (doc.itemCount < 1 || doc.items[0].title != title) return "item title differs";
        const fs::path output = scratch.root() / "out.xml";
        if (!lib.Fnc_WriteRSS20File(u16path(output), true)) return "write failed";
        const std::string written = readFile(output);
        if (const std::string error = xmlParseError(written); !error.empty()) return "written file: " + error;
        const std::string expected = "<title>" + host::utf16ToUtf8(title) + "</title>";
        if (written.find(expected) == std::string::npos) return "written file lacks " + expected;
        return {};
    }

    ScratchFolder scratch;
    CountingClock clock;
};

TEST_F(LosslessText, everyCharacterComesBackInEveryEncodingThatCarriesIt) {
    const char* characters[] = {
        "Caf\xc3\xa9",  // é: Latin-1, not in code page 932
        "\xc3\x85ngstr\xc3\xb6m",
        "\xf0\x9f\x98\x80",                                              // emoji, beyond the Basic Multilingual Plane
        "\xf0\xa0\xae\xb7\xe9\x87\x8e\xe5\xae\xb6",                      // 𠮷野家
        "\xed\x95\x9c\xea\xb5\xad",                                      // 한국
        "\xe6\xa3\xae\xe9\xb7\x97\xe5\xa4\x96\xe3\x81\xa8\xe4\xb8\x82",  // 森鷗外と丂: JIS X 0212
        "\xe3\x80\x9c",                                                  // U+301C WAVE DASH
        "\xef\xbd\x9e",                                                  // U+FF5E FULLWIDTH TILDE
        "\xe2\x88\x92",                                                  // U+2212 MINUS SIGN
        "\xe2\x91\xa0",                                                  // ①
        "\xef\xbd\xb1\xef\xbe\x9d",                                      // half-width ｱﾝ
        "a?b",                                                           // a literal question mark
        "\xc2\xa5"
        "100",           // ¥, which code page 932 writes as 0x5C
        "\xe2\x82\xac",  // €
        "\xce\xa9",      // Ω
    };
    int carried = 0;
    for (const char* character : characters) {
        const std::u16string title = host::utf8ToUtf16(character);
        for (const auto table : {std::span<const Encoding>(kJapanese), std::span<const Encoding>(kOthers)}) {
            for (const Encoding& encoding : table) {
                const std::optional<std::string> bytes =
                    encodeAs(encoding.iconvName, feedText(encoding.declared, character));
                if (!bytes) continue;  // this encoding cannot carry the character
                // The host's code page 932 gives a few characters codes that read back as others
                // (U+301C as U+FF5E): a Shift_JIS file cannot carry those.
                const auto back = host::decodeWithIconv(encoding.iconvName, *bytes);
                if (!back || host::utf16ToUtf8(*back) != feedText(encoding.declared, character)) continue;
                ++carried;
                EXPECT_EQ(roundTrip(*bytes, title), "") << character << " in " << encoding.name;
            }
        }
    }
    EXPECT_GT(carried, 60);
}

// Random text of any plane, markup characters and controls left out, through a UTF-8 feed.
TEST_F(LosslessText, randomUnicodeTitlesSurviveAUtf8Feed) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<uint32_t> plane(0, 3);
    std::uniform_int_distribution<uint32_t> within(0, 0xFFFF);
    for (int round = 0; round < 60; ++round) {
        std::u16string title = u"t";
        for (int i = 0; i < 24; ++i) {
            char32_t c = (plane(random) == 0 ? 0x10000 * (1 + within(random) % 16) : 0) + within(random);
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0x20 || c == '<' || c == '&' || c == '>' ||
                (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF || c == 0xFEFF)
                c = 0x3042;
            host::appendUtf16(title, c);
        }
        title += u"t";
        const std::string utf8 = host::utf16ToUtf8(title);
        ASSERT_EQ(roundTrip(feedText("UTF-8", utf8), title), "") << utf8;
    }
}

// What an editor puts into a document (typed text) is written as it is, also where code page 932
// has no code or a code that reads back as another character.
TEST_F(LosslessText, typedTextIsWrittenAsTyped) {
    Mdl_Rss_Ex lib{clock.clock()};
    int32_t format = 0;
    ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(scratch.write("feed.xml", feedText("UTF-8", "t"))), format, 0, true));
    rssex::Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
    doc.title = u"\U0001F600 \u301C\u2212\u00A5 caf\u00e9 \ud55c";
    ASSERT_TRUE(lib.Fnc_SetRSS20Info(doc));
    const fs::path output = scratch.root() / "typed.xml";
    ASSERT_TRUE(lib.Fnc_WriteRSS20File(u16path(output), true));
    EXPECT_EQ(xmlParseError(readFile(output)), "");
    EXPECT_NE(readFile(output).find("<title>" + host::utf16ToUtf8(doc.title) + "</title>"), std::string::npos);
}

// Invalid and cut sequences: one U+FFFD each, and the markup after them is still markup.
TEST_F(LosslessText, invalidSequencesBecomeOneReplacementEach) {
    const std::string ff = "\xef\xbf\xbd";
    struct Case {
        const char* name;
        const char* declared;
        std::string title;     // bytes in the file
        std::string expected;  // UTF-8
    };
    const Case cases[] = {
        {"UTF-8 stray byte", "UTF-8",
         "a\x80"
         "b",
         "a" + ff + "b"},
        {"UTF-8 cut before markup", "UTF-8", "a\xe3\x81", "a" + ff},
        {"EUC-JP lead before markup", "EUC-JP", "a\xa4", "a" + ff},
        {"EUC-JP lone 0x8E", "EUC-JP",
         "\x8e"
         "a",
         ff + "a"},
        {"EUC-JP cut three-byte code", "EUC-JP", "\x8f\xb0", ff + ff},
        {"EUC-JP byte 0xFF", "EUC-JP", "x\xff", "x" + ff},
        {"ISO-2022-JP half a pair", "ISO-2022-JP", "\x1b$B\x30\x1b(B", ff},
        {"ISO-2022-JP 8-bit byte", "ISO-2022-JP", "a\xb1", "a" + ff},
        {"Shift_JIS lead before markup", "Shift_JIS", "a\x81", "a" + ff},
        {"Shift_JIS unassigned pair", "Shift_JIS", "\x85\x40", ff},
    };
    for (const Case& c : cases) {
        const std::string bytes = "<?xml version=\"1.0\" encoding=\"" + std::string(c.declared) +
                                  "\"?><rss version=\"2.0\"><channel><title>" + c.title +
                                  "</title><link>l</link></channel></rss>";
        Mdl_Rss_Ex lib{clock.clock()};
        int32_t format = 0;
        ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(scratch.write("bad.xml", bytes)), format, 0, true)) << c.name;
        const rssex::Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
        EXPECT_EQ(host::utf16ToUtf8(doc.title), c.expected) << c.name;
        EXPECT_EQ(doc.link, u"l") << c.name;
    }
}

// The text of a range that starts or ends inside a run of restored characters.
TEST(OriginalCharacters, bytesToTextRestoresOnlyWholeStandIns) {
    rssex::OriginalCharacters originals;
    originals.add(1, U'\u00E9');  // '?' at 1
    originals.add(3, U'\u301C');  // 0x81 0x60 at 3-4
    originals.add(5, U'\U0001F600');
    Mdl_Rss_Ex lib;
    lib.setBuffer({'a', '?', 'b', 0x81, 0x60, '?', 'c'}, false, std::move(originals));
    EXPECT_EQ(lib.Fnc_BytesToText(0, 6), u"a\u00E9b\u301C\U0001F600c");
    EXPECT_EQ(lib.Fnc_BytesToText(2, 4), u"b\u301C");
    EXPECT_NE(lib.Fnc_BytesToText(3, 3), u"\u301C") << "half a stand-in is no character";
    EXPECT_EQ(lib.Fnc_BytesToText(5, 5), u"\U0001F600");
    EXPECT_EQ(lib.Fnc_BytesToText(6, 6), u"c");
    lib.setBuffer({'?'}, false);
    EXPECT_EQ(lib.Fnc_BytesToText(0, 0), u"?") << "a new buffer comes without the old originals";
}

}  // namespace
