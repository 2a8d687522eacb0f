// The RSS 2.0 writer: whole files compared byte for byte with hand-written files under
// tests/data/writer, the builders' special forms, and the failures that must write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <csignal>

#include "rss20/rss20_writer.hpp"
#include "test_support.hpp"
#include "workbench.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex;
using namespace rssex::testing_support;

std::string expectedFile(const std::string& name) {
    const fs::path path = fs::path(RSSEX_TEST_DATA) / "writer" / (name + ".expected.xml");
    EXPECT_TRUE(fs::exists(path)) << path;
    return readFile(path);
}

Typ_RSS20CategoryList category(TextList names, std::u16string domain = u"") {
    return {static_cast<int32_t>(names.size()), std::move(names), std::move(domain)};
}

Typ_RSS20Info minimalDocument() {
    Typ_RSS20Info doc;
    doc.title = u"T";
    doc.link = u"http://example.jp/";
    doc.description = u"D";
    return doc;
}

// Every channel element, a category of several names, a cloud, an image without width and height,
// two items: one with every element, one with a link, a date as held and a guid only.
Typ_RSS20Info fullDocument() {
    Typ_RSS20Info doc;
    doc.title = u" T ";
    doc.link = u"http://example.jp/";
    doc.description = u"Tom &amp; Jerry";
    doc.language = u"ja";
    doc.copyright = u"(c) 例";
    doc.managingEditor = u"ed@example.jp";
    doc.webMaster = u"   ";
    doc.pubDate = u"mon, 2 jan 2005 7:05 GMT";
    doc.lastBuildDate = u"2005/01/02 10:20:30";
    doc.category = category({u"News", u"", u" Tech "}, u"d");
    doc.generator = u"gen";
    doc.docs = u"http://example.jp/docs";
    doc.cloud = {u"rpc.example.jp", u"80", u"/RPC2", u"ping", u"xml-rpc"};
    doc.ttl = u"60";
    doc.image = {u"http://example.jp/logo.png", u"Logo", u"http://example.jp/", u"", u"", u""};
    doc.rating = u"r";
    doc.textinput = {u"Search", u"Find", u"q", u"http://example.jp/s"};
    doc.skipHours[0] = doc.skipHours[23] = true;
    doc.skipDays[0] = doc.skipDays[6] = true;

    Typ_RSS20Item first;
    first.title = u"A";
    first.link = u"http://example.jp/a";
    first.description = u"d";
    first.author = u"a@example.jp";
    first.comments = u"http://example.jp/c";
    first.pubDate = u"Sun, 02 Jan 2005 10:20:30 +0900";
    first.enclosure = {u"http://example.jp/a.mp3", u"1234", u"audio/mpeg"};
    first.guid = {u"http://example.jp/a", u"true"};
    first.source = {u"Src", u"http://example.jp/src"};
    first.category = category({u"X"});
    Typ_RSS20Item second;
    second.link = u"http://example.jp/b";
    second.pubDate = u"mon, 2 jan 2005 7:05 GMT";
    second.guid = {u"g1", u""};
    second.category = category({u""});  // a new item's single blank name
    doc.itemCount = 2;
    doc.items = {first, second};
    return doc;
}

// Texts that need repairs, and characters that take every UTF-8 length: an HTML entity, a bare '&', a
// stray '<', "]]>", a control character, an unpaired surrogate, a character beyond the BMP, CR LF
// line breaks, and kept elements with their namespace declaration.
Typ_RSS20Info repairsDocument() {
    Typ_RSS20Info doc = minimalDocument();
    doc.title = u"caf&eacute; & <3 ]]> \x01 \xD800 \U0001F600 \u00e9\u65e5";
    doc.description = u"line one\r\nline two <![CDATA[x ]]> y]]> <b>z</b>";
    doc.keptNamespaces = {u"xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""};
    doc.kept.elements = {u"<itunes:author>A &uuml; B</itunes:author>"};
    Typ_RSS20Item item;
    item.title = u"\U0001F600";
    item.description = u"<p>open & \r\nclose";
    item.category = category({u"a&b", u"\xDC00"}, u"d\"q\"");
    item.kept.elements = {u"<itunes:summary><![CDATA[<i>kept</i>]]></itunes:summary>"};
    doc.itemCount = 1;
    doc.items = {item};
    return doc;
}

class Rss20Writing : public testing::Test {
protected:
    // Whatever happened, the write leaves nothing in the temporary folder.
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    fs::path target() const { return scratch.root() / "out.xml"; }

    // A file that is written must be well-formed.
    bool write(const Typ_RSS20Info& doc, bool indent = true) {
        EXPECT_TRUE(lib.Fnc_SetRSS20Info(doc));
        const bool stored = lib.Fnc_WriteRSS20File(u16path(target()), indent);
        if (stored) {
            EXPECT_EQ(xmlParseError(readFile(target())), "");
        }
        return stored;
    }

    std::string written(const Typ_RSS20Info& doc, bool indent = true) {
        EXPECT_TRUE(write(doc, indent));
        return readFile(target());
    }

    std::vector<std::string> namesInRoot() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.root())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch;
    CountingClock clock;
    Mdl_Rss_Ex lib{clock.clock()};
    CurrentDocumentWriter<Rss20Writer> writer{lib};
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- Whole files ---------------------------------------------------------------------------------

TEST_F(Rss20Writing, writesTheExpectedFiles) {
    struct Row {
        const char* expected;
        Typ_RSS20Info doc;
        bool indent;
    };
    const Row rows[] = {
        {"rss20_minimal", minimalDocument(), true},       {"rss20_full", fullDocument(), true},
        {"rss20_full_flat", fullDocument(), false},       {"rss20_repairs", repairsDocument(), true},
        {"rss20_repairs_flat", repairsDocument(), false},
    };
    for (const Row& row : rows) EXPECT_EQ(written(row.doc, row.indent), expectedFile(row.expected)) << row.expected;
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"out.xml", "tmp"}));
}

// The channel's dates are normalised in the file only; the document keeps them as entered.
TEST_F(Rss20Writing, writingLeavesTheDocumentUnchanged) {
    const Typ_RSS20Info doc = fullDocument();
    ASSERT_TRUE(write(doc));
    EXPECT_EQ(lib.Fnc_GetRSS20Info(), doc);
}

// Dates as feeds write them (the golden feed rss20_dates.xml): the feed passes the check; the channel
// date with white space and a line break around it goes out in the normal form, the one the check
// cannot read in full goes out as held, and item dates are never rewritten.
TEST_F(Rss20Writing, writesFeedDatesOfEveryForm) {
    int32_t format = 0;
    const fs::path feed = fs::path(RSSEX_TEST_DATA) / "golden" / "rss20_dates.xml";
    ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(feed), format, 0, true));
    ASSERT_EQ(format, kFormatRss20);
    ASSERT_TRUE(lib.Fnc_WriteRSS20File(u16path(target()), true));
    const std::string text = readFile(target());
    EXPECT_TRUE(contains(text, "\n  <pubDate>Tue, 11 Jun 2024 07:00:00 +0100</pubDate>\n"));
    EXPECT_TRUE(contains(text, "\n  <lastBuildDate>Tue, 11 Jun 2024 8:56 am PST</lastBuildDate>\n"));
    const Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
    ASSERT_EQ(doc.itemCount, 16);
    for (const Typ_RSS20Item& item : doc.items) {
        const std::string date(item.pubDate.begin(), item.pubDate.end());  // ASCII
        EXPECT_TRUE(contains(text, "\n   <pubDate>" + date + "</pubDate>\n")) << date;
    }
}

TEST_F(Rss20Writing, writesTheExampleDocument) {
    Typ_RSS20Info doc = minimalDocument();
    doc.skipDays[6] = true;
    doc.itemCount = 1;
    doc.items.resize(1);
    doc.items[0].title = u"A";
    EXPECT_EQ(written(doc),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n <channel>\n  <title>T</title>\n"
              "  <link>http://example.jp/</link>\n  <description>D</description>\n  <skipDays>\n   <day>Sunday</day>\n"
              "  </skipDays>\n  <item>\n   <title>A</title>\n  </item>\n </channel>\n</rss>");
}

// Which channel texts are written: a blank optional element is left out, the three required ones
// are written as held even when blank, and only what would break the file is escaped.
TEST_F(Rss20Writing, channelTextsAreWrittenAsHeld) {
    Typ_RSS20Info doc = minimalDocument();
    doc.title = u" ";
    doc.description = u"A & B <i>";
    doc.language = u"  ";
    doc.ttl = u" 60 ";
    doc.rating = u"\t";  // only spaces count as blank
    const std::string text = written(doc);
    EXPECT_TRUE(contains(text, "\n  <title> </title>\n"));
    EXPECT_TRUE(contains(text, "\n  <description>A &amp; B &lt;i></description>\n"));
    EXPECT_FALSE(contains(text, "language"));
    EXPECT_TRUE(contains(text, "\n  <ttl> 60 </ttl>\n"));
    EXPECT_TRUE(contains(text, "\n  <rating>\t</rating>\n"));
}

TEST_F(Rss20Writing, itemsWriteOnlyTheirHeldElements) {
    Typ_RSS20Info doc = minimalDocument();
    doc.itemCount = 2;
    doc.items.resize(3);  // the third entry is not in use
    doc.items[0].title = u" ";
    doc.items[0].link = u"http://l/";
    doc.items[0].guid = {u"", u"false"};  // no text: no guid
    doc.items[0].source = {u"", u""};
    doc.items[1].title = u"t";
    doc.items[1].enclosure = {u"", u"", u""};
    doc.items[2].title = u"not in use";
    EXPECT_TRUE(
        contains(written(doc, false),
                 "<item>\n<title> </title>\n<link>http://l/</link>\n</item>\n<item>\n<title>t</title>\n</item>\n"
                 "</channel>\n</rss>"));
    EXPECT_FALSE(contains(readFile(target()), "not in use"));
}

// ---- Well-formed files ---------------------------------------------------------------------------

// Texts typed in the window go into the record as typed. Wherever the writer puts one, in an element
// or in an attribute, the file stays well-formed (write() parses every file) and the record unchanged.
TEST_F(Rss20Writing, typedTextIsEscapedWhereverItGoes) {
    const std::u16string typed = u"Tom & Jerry <3";
    Typ_RSS20Info doc = fullDocument();
    doc.title = typed;
    doc.description = u"<b>bold</b> & <i>open";
    doc.category = category({typed, u"x"}, u"say \"d\"");
    doc.textinput.description = typed;
    doc.items[0].enclosure.text1 = u"http://example.jp/a.mp3?x=1&y=2";
    doc.items[0].guid = {typed, u"false"};
    doc.items[0].source = {typed, u"http://example.jp/?a=1&b=2"};
    const std::string text = written(doc);
    for (const char* expected : {
             "<title>Tom &amp; Jerry &lt;3</title>",
             "<description><b>bold</b> &amp; &lt;i>open</description>",
             "<category domain=\"say &quot;d&quot;\">Tom &amp; Jerry &lt;3/x/</category>",
             "<description>Tom &amp; Jerry &lt;3</description>",
             "<enclosure url=\"http://example.jp/a.mp3?x=1&amp;y=2\"",
             "<guid isPermaLink=\"false\">Tom &amp; Jerry &lt;3</guid>",
             "<source url=\"http://example.jp/?a=1&amp;b=2\">Tom &amp; Jerry &lt;3</source>",
         })
        EXPECT_TRUE(contains(text, expected)) << expected;
    EXPECT_EQ(lib.Fnc_GetRSS20Info(), doc);
}

// An RSS 0.91 feed may use HTML's entities through the Netscape DTD. The record keeps the references as
// they stand; the DTD is not written, so each goes out as the character reference of its entity.
TEST_F(Rss20Writing, htmlEntitiesOfADtdFeedBecomeCharacterReferences) {
    const fs::path feed = scratch.write(
        "netscape.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\"\n"
        "  \"http://my.netscape.com/publish/formats/rss-0.91.dtd\">\n"
        "<rss version=\"0.91\"><channel><title>M&uuml;nchen &amp; mehr</title><link>http://example.de/</link>\n"
        "<description>Stra&szlig;en &amp; Pl&auml;tze&hellip;</description><language>de</language>\n"
        "<item><title>Caf&eacute; &lt;3</title><link>http://example.de/1</link></item></channel></rss>\n");
    int32_t format = 0;
    ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(feed), format, 0, true));
    ASSERT_EQ(format, kFormatRss09x);
    ASSERT_EQ(lib.Fnc_GetRSS20Info().title, u"M&uuml;nchen &amp; mehr");
    ASSERT_TRUE(lib.Fnc_WriteRSS20File(u16path(target()), true));
    const std::string text = readFile(target());
    EXPECT_EQ(xmlParseError(text), "");
    EXPECT_FALSE(contains(text, "DOCTYPE"));
    for (const char* expected :
         {"<title>M&#252;nchen &amp; mehr</title>", "<description>Stra&#223;en &amp; Pl&#228;tze&#8230;</description>",
          "<title>Caf&#233; &lt;3</title>"})
        EXPECT_TRUE(contains(text, expected)) << expected;
}

// ---- Builders --------------------------------------------------------------------------------------

TEST_F(Rss20Writing, categoryLineJoinsTheSetNames) {
    struct Row {
        const char* name;
        Typ_RSS20CategoryList category;
        std::u16string line;
    };
    Typ_RSS20CategoryList shortCount = category({u"A", u"B", u"C"});
    shortCount.nameCount = 2;
    const Row rows[] = {
        {"two names and a blank one", category({u"News", u"", u"Tech"}, u"d"),
         u"  <category domain=\"d\">News/Tech/</category>\n"},
        {"one name", category({u"News"}, u"d"), u"  <category domain=\"d\">News</category>\n"},
        {"names trimmed, domain as held", category({u" A ", u"B b"}, u" d "),
         u"  <category domain=\" d \">A/B b/</category>\n"},
        {"blank domain", category({u"A"}, u"  "), u"  <category>A</category>\n"},
        {"blank names only", category({u" ", u""}, u"d"), u""},
        {"no names", category({}, u"d"), u""},
        {"only the names in use", shortCount, u"  <category>A/B/</category>\n"},
    };
    for (const Row& row : rows) {
        Typ_RSS20Info doc = minimalDocument();
        doc.category = row.category;
        lib.Fnc_SetRSS20Info(doc);
        EXPECT_EQ(writer->Fnc_MakeRSS20ChannelCategory(u"  "), row.line) << row.name;
        Typ_RSS20Item item;
        item.category = row.category;
        EXPECT_EQ(writer->Fnc_MakeRSS20ItemCategory(item, u"  "), row.line) << row.name;
    }
}

TEST_F(Rss20Writing, singleElementForms) {
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Enclosure({u"http://e/", u"", u"t"}),
              u"<enclosure url=\"http://e/\" length=\"\" type=\"t\" />");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Enclosure({u"", u"1", u"t"}), u"");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Guid({u"g", u"false"}), u"<guid isPermaLink=\"false\">g</guid>");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Guid({u"g", u""}), u"<guid>g</guid>");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Guid({u"", u"true"}), u"");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Source({u"Name", u"http://s/"}), u"<source url=\"http://s/\">Name</source>");
    EXPECT_EQ(Rss20Writer::Fnc_MakeRSS20Source({u"Name", u""}), u"");

    Typ_RSS20Info doc = minimalDocument();
    lib.Fnc_SetRSS20Info(doc);
    EXPECT_EQ(writer->Fnc_MakeRSS20Cloud(), u"");
    doc.cloud = {u"d", u"80", u"/p", u"r", u"soap"};
    lib.Fnc_SetRSS20Info(doc);
    EXPECT_EQ(writer->Fnc_MakeRSS20Cloud(),
              u"<cloud domain=\"d\" port=\"80\" path=\"/p\" registerProcedure=\"r\" protocol=\"soap\" />");
    doc.cloud.protocol = u" ";  // partly set: not written
    lib.Fnc_SetRSS20Info(doc);
    EXPECT_EQ(writer->Fnc_MakeRSS20Cloud(), u"");
}

TEST_F(Rss20Writing, blocksKeepTheirOwnIndentation) {
    Typ_RSS20Info doc = minimalDocument();
    doc.image = {u"http://i/", u"", u"", u"", u"", u""};
    doc.textinput = {u"t", u"", u"", u""};
    doc.skipHours[5] = true;
    doc.skipDays[2] = true;
    lib.Fnc_SetRSS20Info(doc);
    EXPECT_EQ(
        writer->Fnc_MakeRSS20Image(true),
        u"<image>\n <url>http://i/</url>\n <title/>\n <link/>\n <width/>\n <height/>\n <description/>\n</image>\n");
    EXPECT_EQ(writer->Fnc_MakeRSS20TextInput(false),
              u"<textinput>\n<title>t</title>\n<description/>\n<name/>\n<link/>\n</textinput>\n");
    EXPECT_EQ(writer->Fnc_MakeRSS20SkipHours(u"\t", true), u"\t<skipHours>\n\t <hour>5</hour>\n\t</skipHours>\n");
    EXPECT_EQ(writer->Fnc_MakeRSS20SkipDays(u"", false), u"<skipDays>\n<day>Wednesday</day>\n</skipDays>\n");

    doc.image.text1 = u"";
    doc.textinput.title = u"";
    doc.skipHours = {};
    doc.skipDays = {};
    lib.Fnc_SetRSS20Info(doc);
    EXPECT_EQ(writer->Fnc_MakeRSS20Image(true), u"");
    EXPECT_EQ(writer->Fnc_MakeRSS20TextInput(true), u"");
    EXPECT_EQ(writer->Fnc_MakeRSS20SkipHours(u"  ", true), u"");
    EXPECT_EQ(writer->Fnc_MakeRSS20SkipDays(u"  ", true), u"");
}

TEST_F(Rss20Writing, withoutIndentationNoLineStartsWithASpace) {
    const std::string text = written(fullDocument(), false);
    EXPECT_FALSE(contains(text, "\n "));
    EXPECT_FALSE(contains(text, "\r"));
}

// ---- Failures ----------------------------------------------------------------------------------------

TEST_F(Rss20Writing, refusedOrFailedWritesLeaveNoFile) {
    Typ_RSS20Info noTitle = minimalDocument();
    noTitle.title = u"";
    Typ_RSS20Info badDate = minimalDocument();
    badDate.pubDate = u"abc";
    Typ_RSS20Info partCloud = minimalDocument();
    partCloud.cloud.domain = u"d";
    for (const Typ_RSS20Info& doc : {noTitle, badDate, partCloud}) EXPECT_FALSE(write(doc));
    EXPECT_FALSE(fs::exists(target()));

    lib.Fnc_SetRSS20Info(minimalDocument());
    EXPECT_FALSE(lib.Fnc_WriteRSS20File(u16path(scratch.root() / "missing" / "out.xml"), true));
    EXPECT_FALSE(lib.Fnc_WriteRSS20File(u"  ", true));
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"tmp"}));
}

TEST_F(Rss20Writing, aWriteReplacesAnExistingFileOnlyWhenItSucceeds) {
    scratch.write("out.xml", "old feed");
    Typ_RSS20Info invalid = minimalDocument();
    invalid.description = u"";
    EXPECT_FALSE(write(invalid));

    // Storing fails part-way: the file size limit stands in for a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool stored = write(fullDocument());
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(stored);
    EXPECT_EQ(readFile(target()), "old feed");
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"out.xml", "tmp"}));

    EXPECT_EQ(written(minimalDocument()), expectedFile("rss20_minimal"));
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"out.xml", "tmp"}));
}

TEST_F(Rss20Writing, readOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = scratch.root() / "locked";
    fs::create_directory(folder);
    std::ofstream(folder / "out.xml") << "old feed";
    chmod(folder.c_str(), 0555);
    lib.Fnc_SetRSS20Info(minimalDocument());
    const bool written = lib.Fnc_WriteRSS20File(u16path(folder / "out.xml"), true);
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(folder / "out.xml"), "old feed");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A stored record may claim more items or names than its arrays hold; the builders then answer
// nothing instead of reading past the arrays, and the write fails without touching the target.
TEST_F(Rss20Writing, countBeyondItsArrayFailsCleanly) {
    Typ_RSS20Info items = minimalDocument();
    items.itemCount = 2;
    items.items.resize(1);
    items.items[0].title = u"A";
    lib.Fnc_SetRSS20Info(items);
    EXPECT_EQ(writer->Fnc_MakeRSS20Items(u"  ", true), std::nullopt);

    Typ_RSS20Info names = minimalDocument();
    names.category = category({u"A"});
    names.category.nameCount = 5;
    lib.Fnc_SetRSS20Info(names);
    EXPECT_EQ(writer->Fnc_MakeRSS20ChannelCategory(u""), std::nullopt);

    Typ_RSS20Info itemNames = minimalDocument();
    itemNames.itemCount = 1;
    itemNames.items.resize(1);
    itemNames.items[0].title = u"A";
    itemNames.items[0].category.nameCount = 1;  // and no names at all
    lib.Fnc_SetRSS20Info(itemNames);
    EXPECT_EQ(writer->Fnc_MakeRSS20ItemCategory(itemNames.items[0], u""), std::nullopt);
    EXPECT_EQ(writer->Fnc_MakeRSS20Items(u"", false), std::nullopt);

    scratch.write("out.xml", "old feed");
    for (const Typ_RSS20Info& doc : {items, names, itemNames}) EXPECT_FALSE(write(doc));
    EXPECT_EQ(readFile(target()), "old feed");
}

}  // namespace
