// Read, write, read: every RSS fixture feed that passes its check (the golden corpus and the writer's
// expected files) is written as a well-formed file and gives the same record after being written and read again, apart
// from what the writer rewrites by design: channel dates in their RFC 822 form, the rounded updateFrequency, the quotes
// around the channel's about, category names trimmed and joined, values that are written only when set (blank ones
// come back empty) and the order of kept elements. What the records have no field for is seen by a real parser in the
// written file.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

#include "rss10/rss10_validator.hpp"
#include "rss10/rss10_writer.hpp"
#include "rss20/rss20_validator.hpp"
#include "test_support.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex;
using namespace rssex::testing_support;
using rssex::text_rules::isBlank;

struct Feed {
    std::string path;
    int32_t format = 0;
};

void PrintTo(const Feed& feed, std::ostream* out) { *out << feed.path; }

// Reads a feed as the editor window does (line breaks made CR LF); the format read, or 0.
int32_t readFeed(Mdl_Rss_Ex& lib, const fs::path& path) {
    int32_t format = 0;
    return lib.Fnc_ReadFeedFile(u16path(path), format, 0, true) ? format : 0;
}

bool passesItsCheck(const Mdl_Rss_Ex& lib, int32_t format) {
    int32_t code = 0, itemNo = 0, subjectNo = 0;
    if (format == kFormatRss10) return lib.Fnc_CheckRSS10Info(code, itemNo, subjectNo);
    return lib.Fnc_CheckRSS20Info(code, itemNo);
}

// The RSS feeds of the corpus (under the given folders of tests/data) that may be written.
std::vector<Feed> writableFeeds(std::initializer_list<const char*> folders = {"golden", "writer"}) {
    ScratchFolder scratch;  // the loader's temporary files
    CountingClock clock;
    std::vector<Feed> feeds;
    for (const char* folder : folders) {
        for (const auto& entry : fs::directory_iterator(fs::path(RSSEX_TEST_DATA) / folder)) {
            if (entry.path().extension() != ".xml") continue;
            Mdl_Rss_Ex lib{clock.clock()};
            const int32_t format = readFeed(lib, entry.path());
            const bool rss = format == kFormatRss10 || format == kFormatRss20 || format == kFormatRss09x;
            if (rss && passesItsCheck(lib, format)) feeds.push_back({entry.path().string(), format});
        }
    }
    std::sort(feeds.begin(), feeds.end(), [](const Feed& a, const Feed& b) { return a.path < b.path; });
    return feeds;
}

// Only the entries in use are part of a record's value.
template <typename Array>
void keepEntriesInUse(Array& array, int32_t count) {
    array.resize(static_cast<size_t>(std::max(count, 0)));
}

void emptyIfBlank(RecordText& text) {
    if (isBlank(text)) text.clear();
}

// ---- RSS 1.0 ------------------------------------------------------------------------------------------

// Kept elements are compared regardless of order: the writer puts the earlier occurrences of a held
// element before the known children and the others after them, so that order is not the file's.
void normalise(Typ_KeptElements& kept) {
    std::vector<std::u16string_view> sorted(kept.elements.begin(), kept.elements.end());
    std::sort(sorted.begin(), sorted.end());
    kept.elements = TextList(sorted.begin(), sorted.end());
}

void normalise(Typ_DublinCore& dc) {
    keepEntriesInUse(dc.subjects, dc.subjectCount);
    RecordArray<Typ_DublinCoreSubject> kept;
    for (const Typ_DublinCoreSubject& subject : std::as_const(dc.subjects))
        if (!isBlank(subject.value)) kept.push_back(subject);
    dc.subjects = std::move(kept);
    for (Typ_DublinCoreSubject& subject : dc.subjects) {
        emptyIfBlank(subject.topic);
        if (!subject.topic.empty()) subject.value = std::u16string(text_rules::trimSpaces(subject.value));
    }
    dc.subjectCount = static_cast<int32_t>(dc.subjects.size());
    for (RecordText* text :
         {&dc.title, &dc.creator, &dc.description, &dc.publisher, &dc.contributor, &dc.date, &dc.type, &dc.format,
          &dc.identifier, &dc.source, &dc.language, &dc.relation, &dc.coverage, &dc.rights})
        emptyIfBlank(*text);
}

Typ_RSS10Info normalised(Typ_RSS10Info doc) {
    doc.about = Rss10Writer::Fnc_StripQuotes(doc.about).value();
    normalise(doc.dublinCore);
    emptyIfBlank(doc.syndication.updatePeriod);
    emptyIfBlank(doc.syndication.updateBase);
    if (isBlank(doc.syndication.updateFrequency)) {
        doc.syndication.updateFrequency.clear();
    } else {
        const std::string rounded = std::to_string(text_rules::roundedInt32(doc.syndication.updateFrequency).value());
        doc.syndication.updateFrequency = std::u16string(rounded.begin(), rounded.end());
    }
    if (isBlank(doc.image.title)) doc.image = {};
    normalise(doc.image.dublinCore);
    if (isBlank(doc.textinput.title)) doc.textinput = {};
    normalise(doc.textinput.dublinCore);
    for (Typ_KeptElements* kept : {&doc.kept, &doc.image.kept, &doc.textinput.kept}) normalise(*kept);
    keepEntriesInUse(doc.items, doc.itemCount);
    for (Typ_RSS10Item& item : doc.items) {
        normalise(item.dublinCore);
        emptyIfBlank(item.content.encoded);
        normalise(item.kept);
    }
    return doc;
}

// ---- RSS 2.0 ------------------------------------------------------------------------------------------

void normalise(Typ_RSS20CategoryList& category) {
    keepEntriesInUse(category.names, category.nameCount);
    TextList names;
    for (std::u16string_view name : category.names)
        if (!isBlank(name)) names.push_back(text_rules::trimSpaces(name));
    category.names = std::move(names);
    category.nameCount = static_cast<int32_t>(category.names.size());
    if (category.names.empty()) category.domain.clear();
    emptyIfBlank(category.domain);
}

void normaliseDate(RecordText& date) {
    std::u16string normal;
    if (isBlank(date) || !Rss20Validator::Fnc_CheckRFC822Date(date, normal, u"")) normal.clear();
    date = normal;
}

Typ_RSS20Info normalised(Typ_RSS20Info doc) {
    for (RecordText* text : {&doc.language, &doc.copyright, &doc.managingEditor, &doc.webMaster, &doc.generator,
                             &doc.docs, &doc.ttl, &doc.rating})
        emptyIfBlank(*text);
    normaliseDate(doc.pubDate);
    normaliseDate(doc.lastBuildDate);
    normalise(doc.category);
    for (Typ_KeptElements* kept : {&doc.kept, &doc.imageKept, &doc.textinput.kept}) normalise(*kept);
    keepEntriesInUse(doc.items, doc.itemCount);
    for (Typ_RSS20Item& item : doc.items) {
        normalise(item.category);
        normalise(item.kept);
    }
    return doc;
}

// ---- The round trip -------------------------------------------------------------------------------------

class RoundTrip : public testing::TestWithParam<Feed> {
protected:
    void TearDown() override { EXPECT_TRUE(scratch.leftovers().empty()) << "a temporary file survived"; }

    ScratchFolder scratch;
    CountingClock clock;
};

TEST_P(RoundTrip, writtenFeedReadsBackAsTheSameRecord) {
    const fs::path written = scratch.root() / "written.xml";
    Mdl_Rss_Ex first{clock.clock()};
    ASSERT_EQ(readFeed(first, GetParam().path), GetParam().format);
    Mdl_Rss_Ex second{clock.clock()};
    if (GetParam().format == kFormatRss10) {
        ASSERT_TRUE(first.Fnc_WriteRSS10File(u16path(written), true));
        ASSERT_EQ(readFeed(second, written), kFormatRss10);
        EXPECT_EQ(normalised(second.Fnc_GetRSS10Info()), normalised(first.Fnc_GetRSS10Info()));
    } else {
        ASSERT_TRUE(first.Fnc_WriteRSS20File(u16path(written), true));
        ASSERT_EQ(readFeed(second, written), kFormatRss20);
        EXPECT_EQ(normalised(second.Fnc_GetRSS20Info()), normalised(first.Fnc_GetRSS20Info()));
    }
    // Written once, a record is written the same way again.
    const std::string bytes = readFile(written);
    EXPECT_EQ(xmlParseError(bytes), "");
    const bool rewritten = GetParam().format == kFormatRss10 ? second.Fnc_WriteRSS10File(u16path(written), true)
                                                             : second.Fnc_WriteRSS20File(u16path(written), true);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(readFile(written), bytes);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RoundTrip, testing::ValuesIn(writableFeeds()),
                         [](const testing::TestParamInfo<Feed>& info) {
                             std::string name = fs::path(info.param.path).parent_path().filename().string() + "_" +
                                                fs::path(info.param.path).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// ---- The written bytes --------------------------------------------------------------------------------

// Each writable golden feed, written byte for byte as pinned under tests/data/written: read as the window
// reads it (line breaks made CR LF) and written with indentation as <name>.xml, and read with its line
// breaks as they stand and written flat as <name>.flat.xml. Kept elements, CDATA sections, comments and
// entity references all reach the file through these.
class WrittenBytes : public RoundTrip {};

TEST_P(WrittenBytes, areThePinnedOnes) {
    struct Row {
        bool crLf;
        bool indent;
        const char* suffix;
    };
    for (const Row& row : {Row{true, true, ".xml"}, Row{false, false, ".flat.xml"}}) {
        const fs::path pinned =
            fs::path(RSSEX_TEST_DATA) / "written" / (fs::path(GetParam().path).stem().string() + row.suffix);
        const fs::path written = scratch.root() / "written.xml";
        Mdl_Rss_Ex lib{clock.clock()};
        int32_t format = 0;
        ASSERT_TRUE(lib.Fnc_ReadFeedFile(u16path(GetParam().path), format, 0, row.crLf));
        ASSERT_TRUE(format == kFormatRss10 ? lib.Fnc_WriteRSS10File(u16path(written), row.indent)
                                           : lib.Fnc_WriteRSS20File(u16path(written), row.indent));
        ASSERT_TRUE(fs::exists(pinned)) << pinned;
        EXPECT_EQ(readFile(written), readFile(pinned)) << pinned;
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, WrittenBytes, testing::ValuesIn(writableFeeds({"golden"})),
                         [](const testing::TestParamInfo<Feed>& info) {
                             std::string name = fs::path(info.param.path).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// Without feeds of both formats the round trip above would pass without testing anything.
TEST(RoundTripCorpus, holdsWritableFeedsOfBothFormats) {
    const std::vector<Feed> feeds = writableFeeds();
    const auto count = [&](int32_t format) {
        return std::count_if(feeds.begin(), feeds.end(), [&](const Feed& f) { return f.format == format; });
    };
    EXPECT_GE(count(kFormatRss10), 1);
    EXPECT_GE(count(kFormatRss20), 1);
}

// ---- What the records have no field for ----------------------------------------------------------------

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The category names of one item: the writer puts all of them into one element, joined by "/".
std::multiset<std::string> categoryNames(const std::vector<std::string>& elementTexts) {
    std::multiset<std::string> names;
    for (const std::string& text : elementTexts) {
        for (size_t from = 0; from <= text.size();) {
            const size_t slash = std::min(text.find('/', from), text.size());
            if (std::string name = trimmed(text.substr(from, slash - from)); !name.empty()) names.insert(name);
            from = slash + 1;
        }
    }
    return names;
}

class KeptElements : public testing::TestWithParam<std::string> {
protected:
    ScratchFolder scratch;
    CountingClock clock;
};

// Real feeds full of module elements (iTunes, Media RSS, Atom links, FeedBurner, WordPress's dc:creator,
// wfw and slash, categories in CDATA), one with item markup in a comment and a CDATA section, and RSS 1.0
// modules under prefixes of their own: every namespaced child of the channel and the items goes out as
// often as it came in, under the namespace it came in, and every item keeps every category name.
TEST_P(KeptElements, surviveTheWrite) {
    const fs::path feed = fs::path(RSSEX_TEST_DATA) / "golden" / (GetParam() + ".xml");
    const fs::path written = scratch.root() / "written.xml";
    Mdl_Rss_Ex lib{clock.clock()};
    const int32_t format = readFeed(lib, feed);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(passesItsCheck(lib, format));
    ASSERT_TRUE(format == kFormatRss10 ? lib.Fnc_WriteRSS10File(u16path(written), true)
                                       : lib.Fnc_WriteRSS20File(u16path(written), true));
    const std::string bytes = readFile(written);
    ASSERT_EQ(xmlParseError(bytes), "");

    // A blank line before the XML declaration, common in real feeds, is read past by the library but
    // refused by the parser.
    std::string input = readFile(feed);
    input.erase(0, input.find_first_not_of(" \t\r\n"));
    const FeedOutline read = feedOutline(input);
    ASSERT_EQ(read.error, "");
    const FeedOutline writtenOutline = feedOutline(bytes);
    EXPECT_EQ(writtenOutline.namespacedChildren, read.namespacedChildren);
    ASSERT_EQ(writtenOutline.itemCategories.size(), read.itemCategories.size());
    for (size_t item = 0; item < read.itemCategories.size(); ++item)
        EXPECT_EQ(categoryNames(writtenOutline.itemCategories[item]), categoryNames(read.itemCategories[item]))
            << "item " << item + 1;
}

INSTANTIATE_TEST_SUITE_P(RealFeeds, KeptElements,
                         testing::Values("podcast_itunes_media", "blog_categories_cdata", "rss20_comment_cdata_markup",
                                         "rss10_prefixes"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
