// The RSS 1.0 writer: whole files compared byte for byte with hand-written files under
// tests/data/writer, the builders' special forms, and the failures that must write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <csignal>

#include "rss10/rss10_writer.hpp"
#include "test_support.hpp"
#include "workbench.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex;
using namespace rssex::testing_support;

// Resolves a bare name, so "rss10_minimal" reads writer/rss10_minimal.expected.xml below the test
// data folder. The existence check is an EXPECT, which reports the path and lets the function go
// on to the read; an ASSERT would not compile here, because it returns without a value.
std::string expectedFile(const std::string& name) {
    const fs::path path = fs::path(RSSEX_TEST_DATA) / "writer" / (name + ".expected.xml");
    EXPECT_TRUE(fs::exists(path)) << path;
    return readFile(path);
}

// Sets the title and link and leaves the other fields at their defaults, so a test adds just the
// field it is about.
Typ_RSS10Item item(std::u16string title, std::u16string link) {
    Typ_RSS10Item result;
    result.title = std::move(title);
    result.link = std::move(link);
    return result;
}

// Without a topic the subject is a plain one; with a topic the writer uses the longer
// rdf:Description form. The braces fill the record by position, value first and topic second.
Typ_DublinCoreSubject subject(std::u16string value, std::u16string topic = u"") {
    return {std::move(value), std::move(topic)};
}

// A document the writer accepts with few fields set. The refusal tests start from it and break one
// thing, such as the title or the item count, so the refusal can be put down to that one change.
Typ_RSS10Info minimalDocument() {
    Typ_RSS10Info doc;
    doc.about = u"http://example.jp/";
    doc.title = u"T";
    doc.link = u"http://example.jp/";
    doc.description = u"D";
    // The count is a field of its own and is not derived from the array, so the two have to be set
    // together.
    doc.itemCount = 1;
    doc.items = {item(u"A", u"http://example.jp/a")};
    return doc;
}

// Every module in use, quotes around the channel's about, texts with entity references, CDATA,
// Japanese and one character outside code page 932.
Typ_RSS10Info fullDocument() {
    Typ_RSS10Info doc;
    // The quotes are part of the stored text. The writer takes one off each end before it builds
    // the rdf:about attribute.
    doc.about = u"\"http://example.jp/rss\"";
    doc.title = u"日本語のフィード";
    doc.link = u"http://example.jp/";
    doc.description = u"Tom &amp; Jerry";
    doc.dublinCore.creator = u"山田";
    doc.dublinCore.subjectCount = 3;
    // One subject for each case: a value with a topic, a plain value, and an empty one that is
    // counted in subjectCount although it has nothing to write.
    doc.dublinCore.subjects = {subject(u" 経済 ", u"http://example.jp/t/economy"), subject(u"plain"), subject(u"")};
    doc.dublinCore.date = u"2004-05-06T07:08:09+09:00";
    doc.dublinCore.rights = u"caf\u00e9";
    // The frequency is stored as typed and becomes a whole number on output, here 2. The leading
    // space of the base date is part of the text as well.
    doc.syndication = {u"daily", u"2.4", u" 2000-01-01T12:00+00:00"};
    doc.image.title = u"Logo";
    doc.image.url = u"http://example.jp/logo.png";
    doc.image.link = u"http://example.jp/";
    doc.image.dublinCore.publisher = u"Pub";
    Typ_RSS10Item first = item(u"A", u"http://example.jp/a");
    first.content.encoded = u"<![CDATA[<p>x</p>]]>";
    first.dublinCore.subjectCount = 1;
    first.dublinCore.subjects = {subject(u"news")};
    first.dublinCore.date = u"2004-05-06";
    Typ_RSS10Item second = item(u"B", u"http://example.jp/b");
    second.description = u"B text";
    doc.itemCount = 2;
    doc.items = {first, second};
    // Filled by position: about, title, description, name, link and the Dublin Core block. All but
    // the last are texts, so two swapped values would still compile.
    doc.textinput = {u"http://example.jp/search", u"Search", u"Find", u"q", u"http://example.jp/s", {}};
    doc.textinput.dublinCore.language = u"ja";
    return doc;
}

// Texts that need repairs, and characters that take every UTF-8 length: an HTML entity, a bare '&', a
// stray '<', "]]>", a control character, an unpaired surrogate, a character beyond the BMP, CR LF
// line breaks, and kept elements with their namespace declaration.
Typ_RSS10Info repairsDocument() {
    Typ_RSS10Info doc = minimalDocument();
    doc.title = u"caf&eacute; & <3 ]]> \x01 \xD800 \U0001F600 \u00e9\u65e5";
    // A CDATA section ends at the first "]]>", so the second one, after the y, is left in ordinary
    // text, where XML does not allow it.
    doc.description = u"line one\r\nline two <![CDATA[x ]]> y]]> <b>z</b>";
    // The entry is the complete declaration, attribute name and quotes included. Without it on the
    // root, the foaf prefix of the kept elements below would be unbound.
    doc.keptNamespaces = {u"xmlns:foaf=\"http://xmlns.com/foaf/0.1/\""};
    doc.kept.elements = {u"<foaf:maker>A &uuml; B</foaf:maker>"};
    // The paragraph is never closed, so copying it as markup would break the nesting of the file.
    doc.items[0].description = u"<p>open & \r\nclose \U0001F600";
    // The lone low surrogate is placed after the CDATA section, so one text holds both a part to
    // keep as it is and a part to repair.
    doc.items[0].content.encoded = u"<![CDATA[<i>kept</i>]]> \xDC00";
    doc.items[0].kept.elements = {u"<foaf:name><![CDATA[<i>kept</i>]]></foaf:name>"};
    return doc;
}

// The fixture drives the writer in two ways: write() stores a document in lib and goes through the
// public call to a file, while the builder tests call the pieces through writer, which works on
// the document last stored in lib. Googletest makes a new fixture for each test, so no document or
// prefix carries over to the next one.
class Rss10Writing : public testing::Test {
protected:
    // Whatever happened, the write leaves nothing in the temporary folder.
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    // One fixed path, so a second write in the same test replaces the file of the first.
    fs::path target() const { return scratch.root() / "out.rdf"; }

    // A file that is written must be well-formed.
    bool write(const Typ_RSS10Info& doc, bool indent = true) {
        // The document has to be stored first, because the write call takes only a path and the
        // indent choice and works on what lib holds.
        EXPECT_TRUE(lib.Fnc_SetRSS10Info(doc));
        const bool stored = lib.Fnc_WriteRSS10File(u16path(target()), indent);
        if (stored) {
            // Parsed only after a successful write; after a refusal the target may be absent or
            // still hold a test's old text. An empty string means that the parser found no error.
            EXPECT_EQ(xmlParseError(readFile(target())), "");
        }
        // Handed back without judging it, so the same helper serves the tests that expect a
        // refusal.
        return stored;
    }

    // Sorted because a directory iterator gives entries in no specified order. The folder "tmp" is
    // part of the result, so the expected lists name it too.
    std::vector<std::string> namesInRoot() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.root())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in the order of their declaration: lib needs the clock and writer needs
    // lib, so these lines cannot be reordered freely.
    ScratchFolder scratch;
    CountingClock clock;
    Mdl_Rss_Ex lib{clock.clock()};
    CurrentDocumentWriter<Rss10Writer> writer{lib};
};

// ---- Whole files ---------------------------------------------------------------------------------

TEST_F(Rss10Writing, writesTheExpectedFiles) {
    struct Row {
        const char* expected;
        Typ_RSS10Info doc;
        bool indent;
    };
    // The same documents appear with and without indentation, so a difference in just one of the
    // pair points at the layout and not at the content.
    const Row rows[] = {
        {"rss10_minimal", minimalDocument(), true},
        {"rss10_full", fullDocument(), true},
        {"rss10_full_flat", fullDocument(), false},
        {"rss10_repairs", repairsDocument(), true},
        {"rss10_repairs_flat", repairsDocument(), false},
    };
    for (const Row& row : rows) {
        // The ASSERT matters: after a failed write the target would still hold the file of the row
        // before, and the comparison below would report a misleading difference.
        ASSERT_TRUE(write(row.doc, row.indent)) << row.expected;
        EXPECT_EQ(readFile(target()), expectedFile(row.expected)) << row.expected;
    }
    // Five writes to one path leave one file, so each write replaced the last and put nothing
    // beside it.
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"out.rdf", "tmp"}));
}

// The full document has texts that differ between record and file, such as the quoted about and
// the frequency 2.4 written as 2. Comparing the record afterwards shows that these changes are
// made on the way out and not in the stored document.
TEST_F(Rss10Writing, writingLeavesTheDocumentUnchanged) {
    const Typ_RSS10Info doc = fullDocument();
    ASSERT_TRUE(write(doc));
    EXPECT_EQ(lib.Fnc_GetRSS10Info(), doc);
}

// The root declares exactly the modules whose elements were written.
TEST_F(Rss10Writing, rootDeclaresOnlyTheModulesInUse) {
    // Writes the document and answers the declared prefixes in the fixed order of the list, each
    // followed by a space, so a file with both Dublin Core and taxonomy gives "dc taxo ". The
    // order in the file plays no part here. The search includes "xmlns:" and "=", so a prefix used
    // on an element is not taken for a declaration.
    const auto declarations = [this](const Typ_RSS10Info& doc) {
        EXPECT_TRUE(write(doc));
        const std::string text = readFile(target());
        std::string found;
        for (const char* prefix : {"dc", "taxo", "sy", "content"})
            if (text.find(std::string(" xmlns:") + prefix + "=") != std::string::npos)
                found += std::string(prefix) + " ";
        return found;
    };
    Typ_RSS10Info doc = minimalDocument();
    EXPECT_EQ(declarations(doc), "");
    doc.dublinCore.creator = u"c";
    EXPECT_EQ(declarations(doc), "dc ");
    doc.dublinCore.creator = u"  ";  // blank: no element, no declaration
    EXPECT_EQ(declarations(doc), "");

    // The module is used in an item this time, so the root's declarations must also take account
    // of what is written below the channel.
    Typ_RSS10Info plain = minimalDocument();
    plain.items[0].dublinCore.subjectCount = 1;
    plain.items[0].dublinCore.subjects = {subject(u"s")};
    EXPECT_EQ(declarations(plain), "dc ");
    // The topic is what brings in the taxonomy module; the same subject without one needed Dublin
    // Core alone.
    plain.items[0].dublinCore.subjects = {subject(u"s", u"http://t/")};
    EXPECT_EQ(declarations(plain), "dc taxo ");

    Typ_RSS10Info modules = minimalDocument();
    // One syndication field of the three is enough to need the declaration.
    modules.syndication.updateBase = u"2000";
    modules.items[0].content.encoded = u"x";
    EXPECT_EQ(declarations(modules), "sy content ");

    // An image or text input without a title writes nothing of itself, not even its Dublin Core.
    Typ_RSS10Info untitled = minimalDocument();
    untitled.image.dublinCore.creator = u"c";
    untitled.textinput.dublinCore.creator = u"c";
    EXPECT_EQ(declarations(untitled), "");
    // The bare word is searched for, which also covers the reference to the image inside the
    // channel.
    EXPECT_EQ(readFile(target()).find("image"), std::string::npos);
}

// The prefixes are those the last RSS 1.0 file bound, also for a document built from scratch.
TEST_F(Rss10Writing, usesThePrefixesOfTheLastFileRead) {
    lib.setBuffer(bytesOf("<rdf:RDF xmlns:foo=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:bar=\"http://purl.org/rss/1.0/modules/syndication/\" "
                          "xmlns:t=\"http://purl.org/rss/1.0/modules/taxonomy/\" "
                          "xmlns:c=\"http://purl.org/rss/1.0/modules/content/\">"),
                  false);
    // Parsing just the namespaces is enough to record the prefixes. The buffer holds a root start
    // tag and no feed.
    ASSERT_TRUE(lib.Fnc_ParseRSS10Namespaces());
    Typ_RSS10Info doc = minimalDocument();
    doc.dublinCore.subjectCount = 1;
    doc.dublinCore.subjects = {subject(u"v", u"http://t/")};
    doc.syndication.updatePeriod = u"hourly";
    doc.items[0].content.encoded = u"x";
    ASSERT_TRUE(write(doc));
    const std::string text = readFile(target());
    // The first text spans all the declarations, so it also fixes their order: Dublin Core,
    // taxonomy, syndication, content. The buffer bound syndication before taxonomy, so the order
    // is the writer's own and not that of the file read.
    for (const char* expected :
         {"\n xmlns:foo=\"http://purl.org/dc/elements/1.1/\"\n xmlns:t=\"http://purl.org/rss/1.0/modules/taxonomy/\"\n"
          " xmlns:bar=\"http://purl.org/rss/1.0/modules/syndication/\"\n"
          " xmlns:c=\"http://purl.org/rss/1.0/modules/content/\"\n xmlns:lang=\"ja\">\n",
          "\n <foo:subject>\n", "\n   <t:topic rdf:resource=\"http://t/\" />\n",
          "\n <bar:updatePeriod>hourly</bar:updatePeriod>\n", "\n <c:encoded>x</c:encoded>\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Spaces around the number are
// ignored, and exponent notation is read as a number, so 1e1 gives 10.
TEST_F(Rss10Writing, updateFrequencyIsWrittenAsItsRoundedWholeNumber) {
    const std::pair<std::u16string, std::string> rows[] = {
        {u"2.4", "2"}, {u"2.5", "2"}, {u"3.5", "4"}, {u" 7 ", "7"}, {u"1e1", "10"}};
    for (const auto& [frequency, written] : rows) {
        Typ_RSS10Info doc = minimalDocument();
        doc.syndication.updateFrequency = frequency;
        ASSERT_TRUE(write(doc));
        EXPECT_NE(readFile(target()).find(" <sy:updateFrequency>" + written + "</sy:updateFrequency>\n"),
                  std::string::npos)
            << written;
    }
}

// ---- Well-formed files ---------------------------------------------------------------------------

// Texts typed in the window go into the record as typed. Wherever the writer puts one, in an element
// or in an attribute built from it, the file stays well-formed (write() parses every file).
TEST_F(Rss10Writing, typedTextIsEscapedWhereverItGoes) {
    const std::u16string typed = u"Tom & Jerry <3";
    Typ_RSS10Info doc = fullDocument();
    // Only the outer pair of quotes is taken off. The inner pair around the 2 belongs to the
    // address and has to come out as &quot;, or it would end the attribute early.
    doc.about = u"\"http://example.jp/?a=1&b=\"2\"\"";
    doc.title = typed;
    doc.dublinCore.subjects[0] = subject(typed, u"http://example.jp/t?a=1&b=2");
    doc.image.url = u"http://example.jp/logo.png?s=1&t=2";
    // One link reaches the file in three places: the channel's rdf:li, the item's rdf:about and
    // the link element. Each is checked below, since an attribute and an element are built
    // separately.
    doc.items[0].link = u"http://example.jp/a?x=1&y=2";
    // Encoded content mixes markup to keep with text to repair: the paragraph tags stay, the bare
    // '&' and the '<' before the 3 are escaped, and &uuml;, which XML does not define, becomes
    // &#252;.
    doc.items[0].content.encoded = u"<p>Tom & Jerry</p> <3 &uuml;";
    // Shows which characters an attribute needs escaped: '<' and '&' are, while '>' stays as it
    // is.
    doc.textinput.about = u"http://example.jp/search?q=<&>";
    ASSERT_TRUE(write(doc));
    const std::string text = readFile(target());
    for (const char* expected : {
             "<channel rdf:about=\"http://example.jp/?a=1&amp;b=&quot;2&quot;\">",
             "<title>Tom &amp; Jerry &lt;3</title>",
             "<taxo:topic rdf:resource=\"http://example.jp/t?a=1&amp;b=2\" />",
             "<rdf:value>Tom &amp; Jerry &lt;3</rdf:value>",
             "<image rdf:resource=\"http://example.jp/logo.png?s=1&amp;t=2\" />",
             "<rdf:li rdf:resource=\"http://example.jp/a?x=1&amp;y=2\"/>",
             "<item rdf:about=\"http://example.jp/a?x=1&amp;y=2\">",
             "<link>http://example.jp/a?x=1&amp;y=2</link>",
             "<content:encoded><p>Tom &amp; Jerry</p> &lt;3 &#252;</content:encoded>",
             "<textinput rdf:about=\"http://example.jp/search?q=&lt;&amp;>\">",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The record still holds the typed text. Escaping it there would escape it a second time on
    // the next write.
    EXPECT_EQ(lib.Fnc_GetRSS10Info(), doc);
}

// ---- Builders --------------------------------------------------------------------------------------

TEST_F(Rss10Writing, elementAndStripQuotesForms) {
    // Empty text gives the short form. A single space, two lines down, is not empty and keeps its
    // start and end tags.
    EXPECT_EQ(Rss10Writer::Fnc_MakeElement(u"title", u""), u"<title/>");
    // An entity reference already in the text is left alone and does not become &amp;amp;, while
    // the '<' of a tag is escaped, because this builder writes text and not markup.
    EXPECT_EQ(Rss10Writer::Fnc_MakeElement(u"dc:title", u" a &amp; <b> "), u"<dc:title> a &amp; &lt;b> </dc:title>");
    EXPECT_EQ(Rss10Writer::Fnc_MakeElement(u"t", u" "), u"<t> </t>");

    // At most one quote goes from each end, and the two ends are judged separately: a doubled pair
    // keeps its inner quotes, a quote on one side alone is removed, and a lone quote leaves empty
    // text. With a space outside the quotes nothing is removed, since the text is not trimmed
    // first.
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"\"http://a/\"", u"http://a/"},
        {u"\"\"a\"\"", u"\"a\""},
        {u"\"a", u"a"},
        {u"a\"", u"a"},
        {u"\"", u""},
        {u" \"a\" ", u" \"a\" "},
        {u"", u""},
    };
    for (const auto& [text, stripped] : rows) EXPECT_EQ(Rss10Writer::Fnc_StripQuotes(text), stripped);
}

// The fields are set here in a different order from the expected one, so the output order comes
// from the builder. The blank creator writes nothing, while the date keeps the spaces around its
// text.
TEST_F(Rss10Writing, dublinCoreBlockWritesSetFieldsInOrderAndSubjectsInTheirForms) {
    Typ_DublinCore dc;
    dc.rights = u"r";
    dc.title = u"t";
    dc.date = u" d ";
    dc.creator = u"  ";
    dc.subjectCount = 4;
    // Four subjects are counted and two are written: a topic without a value is dropped, and so is
    // a value of spaces.
    dc.subjects = {subject(u" v ", u"http://t/"), subject(u"p"), subject(u"", u"http://orphan/"), subject(u" ")};
    bool taxonomy = false;
    // The last argument is the indent of one level and is repeated with depth: with two spaces the
    // subject starts at two, rdf:Description at four and the topic at six. In the topic form the
    // value is trimmed, from " v " to "v".
    EXPECT_EQ(writer->Fnc_MakeDublinCore(dc, taxonomy, u"  "),
              u"  <dc:title>t</dc:title>\n"
              u"  <dc:subject>\n"
              u"    <rdf:Description>\n"
              u"      <taxo:topic rdf:resource=\"http://t/\" />\n"
              u"      <rdf:value>v</rdf:value>\n"
              u"    </rdf:Description>\n"
              u"  </dc:subject>\n"
              u"  <dc:subject>p</dc:subject>\n"
              u"  <dc:date> d </dc:date>\n"
              u"  <dc:rights>r</dc:rights>\n");
    // The builder reports through this argument that it wrote a topic; a root element that
    // declares the modules in use depends on that.
    EXPECT_TRUE(taxonomy);

    // Plain subjects leave the flag as it was; an empty block is empty text.
    taxonomy = false;
    // A blank topic counts as none, so the subject falls back to the plain form, which keeps the
    // spaces around its value.
    dc.subjects[0].topic = u" ";
    EXPECT_NE(writer->Fnc_MakeDublinCore(dc, taxonomy, u"")->find(u"<dc:subject> v </dc:subject>\n"),
              std::u16string::npos);
    EXPECT_FALSE(taxonomy);
    // Empty text, not nullopt: nothing to write is a success, and the two answers have to stay
    // distinct.
    EXPECT_EQ(writer->Fnc_MakeDublinCore(Typ_DublinCore{}, taxonomy, u" "), u"");

    // Only the entries in use count: a blank spare entry after a count of 0 writes nothing.
    Typ_DublinCore spare;
    spare.subjects = {subject(u"not in use")};
    EXPECT_EQ(writer->Fnc_MakeDublinCore(spare, taxonomy, u""), u"");
}

TEST_F(Rss10Writing, imageAndTextInputAreWrittenOnlyWithATitle) {
    Typ_RSS10Info doc = minimalDocument();
    // The title is blank and the other fields are filled, so the title alone decides. The text
    // input below does the same with an empty title.
    doc.image = {u"  ", u"http://u/", u"http://l/", {}};
    doc.textinput = {u"http://ti/", u"", u"d", u"n", u"http://l/", {}};
    lib.Fnc_SetRSS10Info(doc);
    bool dublinCore = false, syndication = false, taxonomy = false;
    EXPECT_EQ(writer->Fnc_MakeRSS10Image(dublinCore, taxonomy, true), u"");
    EXPECT_EQ(writer->Fnc_MakeRSS10TextInput(dublinCore, taxonomy, true), u"");
    // value() throws on nullopt, so a channel that could not be built fails the test here before
    // the searches run.
    const std::u16string channel = writer->Fnc_MakeRSS10Channel(dublinCore, syndication, taxonomy, true).value();
    EXPECT_EQ(channel.find(u"<image"), std::u16string::npos);
    EXPECT_EQ(channel.find(u"<textinput"), std::u16string::npos);
    // Parts that are left out must not raise a flag either, or the root would declare modules that
    // the file does not use.
    EXPECT_FALSE(dublinCore || syndication || taxonomy);

    doc.image.title = u"i";
    doc.textinput.title = u"t";
    doc.textinput.dublinCore.creator = u"c";
    lib.Fnc_SetRSS10Info(doc);
    // The rdf:about of the image comes from its url. The indent argument is false here, so the
    // lines start at the margin.
    EXPECT_EQ(
        writer->Fnc_MakeRSS10Image(dublinCore, taxonomy, false),
        u"<image rdf:about=\"http://u/\">\n<title>i</title>\n<url>http://u/</url>\n<link>http://l/</link>\n</image>\n");
    // The flags are shared by the calls of this test, so this has to be checked before the text
    // input, whose creator raises the flag.
    EXPECT_FALSE(dublinCore);
    EXPECT_EQ(
        writer->Fnc_MakeRSS10TextInput(dublinCore, taxonomy, true),
        u"<textinput rdf:about=\"http://ti/\">\n <title>t</title>\n <description>d</description>\n <name>n</name>\n"
        u" <link>http://l/</link>\n <dc:creator>c</dc:creator>\n</textinput>\n");
    EXPECT_TRUE(dublinCore);
    // With a title the channel refers to the image by the same url that the image element carries
    // in rdf:about, and the reference stands just before the item list.
    EXPECT_NE(writer->Fnc_MakeRSS10Channel(dublinCore, syndication, taxonomy, true)
                  ->find(u"\n <image rdf:resource=\"http://u/\" />\n <items>\n"),
              std::u16string::npos);
}

// ---- Failures ----------------------------------------------------------------------------------------

TEST_F(Rss10Writing, refusedOrFailedWritesLeaveNoFile) {
    // The array still has one entry, a blank one, so it is the count of 0 that makes this a
    // document without items.
    Typ_RSS10Info noItem = minimalDocument();
    noItem.itemCount = 0;
    noItem.items = {Typ_RSS10Item{}};
    Typ_RSS10Info badDate = minimalDocument();
    // A date of spaces is refused, unlike a blank creator, which is simply left out.
    badDate.dublinCore.date = u" ";
    EXPECT_FALSE(write(noItem));
    EXPECT_FALSE(write(badDate));
    EXPECT_FALSE(fs::exists(target()));

    EXPECT_FALSE(lib.Fnc_WriteRSS10File(u16path(scratch.root() / "missing" / "out.rdf"), true));
    EXPECT_FALSE(lib.Fnc_WriteRSS10File(u"", true));
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"tmp"}));
}

TEST_F(Rss10Writing, aFailedWriteLeavesAnExistingFileUnchanged) {
    // Gives the target a content that no write would produce, so any change to it shows at the
    // end.
    scratch.write("out.rdf", "old feed");
    Typ_RSS10Info invalid = minimalDocument();
    invalid.title = u"";
    EXPECT_FALSE(write(invalid));

    // Storing fails part-way: the file size limit stands in for a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The default action of SIGXFSZ would end the test process. With the signal ignored, a write
    // beyond the limit returns an error that the code under test can handle.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Sixteen bytes are less than the root element alone, so the write is bound to stop inside the
    // file. Only the soft limit is lowered, since a process without privileges could not raise a
    // lowered hard limit again.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // This document is valid and is written without trouble elsewhere, so the failure here comes
    // from storing it.
    const bool written = write(fullDocument());
    // The limit and the signal handler apply to the whole process, so both are put back before the
    // result is judged.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);

    EXPECT_EQ(readFile(target()), "old feed");
    // The partly written file must be gone as well, not just kept away from the target.
    EXPECT_EQ(namesInRoot(), (std::vector<std::string>{"out.rdf", "tmp"}));
}

// Root is not held back by permission bits, so the write would succeed there and the test would
// prove nothing.
TEST_F(Rss10Writing, readOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = scratch.root() / "locked";
    fs::create_directory(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is locked.
    std::ofstream(folder / "out.rdf") << "old feed";
    // Takes away the right to create, rename or delete entries in the folder. The old file's own
    // permissions are not touched.
    chmod(folder.c_str(), 0555);
    lib.Fnc_SetRSS10Info(minimalDocument());
    // Calls the library directly, because write() has a fixed target outside the locked folder.
    const bool written = lib.Fnc_WriteRSS10File(u16path(folder / "out.rdf"), true);
    // Unlocked before the checks, so that the folder can be removed whatever they find.
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(folder / "out.rdf"), "old feed");
    // One entry, the old file: no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A stored record may claim more items or subjects than its arrays hold; the builders then answer
// nothing instead of reading past the arrays, and the write fails without touching the target.
TEST_F(Rss10Writing, countBeyondItsArrayFailsCleanly) {
    bool dublinCore = false, syndication = false, taxonomy = false, content = false;
    Typ_RSS10Info items = minimalDocument();
    items.itemCount = 3;
    lib.Fnc_SetRSS10Info(items);
    // Three items are claimed and one is held. The answer is nullopt and not the text of the item
    // that exists, so a caller cannot take a shortened list for a complete one.
    EXPECT_EQ(writer->Fnc_MakeRSS10Items(dublinCore, taxonomy, content, true), std::nullopt);
    // The channel lists a reference for each item, so it meets the same count and has to refuse
    // too.
    EXPECT_EQ(writer->Fnc_MakeRSS10Channel(dublinCore, syndication, taxonomy, true), std::nullopt);

    Typ_DublinCore subjects;
    subjects.subjectCount = 2;
    subjects.subjects = {subject(u"only one")};
    EXPECT_EQ(writer->Fnc_MakeDublinCore(subjects, taxonomy, u" "), std::nullopt);

    Typ_RSS10Info nested = minimalDocument();
    // The same broken subject list is put into the image, the text input, the item and the
    // channel. The item count is right this time, so each nullopt below has to be passed up from
    // the Dublin Core block.
    nested.image = {u"i", u"http://u/", u"http://l/", subjects};
    nested.textinput = {u"http://ti/", u"t", u"d", u"n", u"http://l/", subjects};
    nested.items[0].dublinCore = subjects;
    nested.dublinCore = subjects;
    lib.Fnc_SetRSS10Info(nested);
    EXPECT_EQ(writer->Fnc_MakeRSS10Image(dublinCore, taxonomy, true), std::nullopt);
    EXPECT_EQ(writer->Fnc_MakeRSS10TextInput(dublinCore, taxonomy, true), std::nullopt);
    EXPECT_EQ(writer->Fnc_MakeRSS10Items(dublinCore, taxonomy, content, true), std::nullopt);
    EXPECT_EQ(writer->Fnc_MakeRSS10Channel(dublinCore, syndication, taxonomy, true), std::nullopt);

    scratch.write("out.rdf", "old feed");
    // The same two documents go through the public write, which has to turn the missing parts into
    // false before it replaces the old file.
    EXPECT_FALSE(write(items));
    EXPECT_FALSE(write(nested));
    EXPECT_EQ(readFile(target()), "old feed");
}

}  // namespace
