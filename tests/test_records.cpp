// Blank states, value semantics and the absent-versus-blank-entry distinction of the feed records.
#include <gtest/gtest.h>

#include "core/records.hpp"

namespace rssex {
namespace {

// Checks that feed records start blank, copy deeply and compare by everything they hold. The
// filled builders return equal records on each call, so a copy test can change its copy and then
// compare the original with a freshly built record. The last test sets only array lengths, leaving
// the counts at 0, to show that equality and copying go by the arrays as held.
Typ_DublinCore dublinCoreWithSubject(const std::u16string& value) {
    Typ_DublinCore dc;
    dc.title = u"dc title";
    // Count and array are set separately, here and in the builders below; assigning the array does
    // not update the count.
    dc.subjectCount = 1;
    dc.subjects = {Typ_DublinCoreSubject{value, u"http://example.com/topic"}};
    return dc;
}

Typ_RSS10Info filledRss10() {
    Typ_RSS10Info info;
    info.about = u"http://example.com/";
    info.title = u"チャンネル";
    info.dublinCore = dublinCoreWithSubject(u"channel subject");
    // Each nested Dublin Core record gets a subject text of its own, so a mix-up between channel,
    // image, textinput and item would show in a comparison.
    info.image.dublinCore = dublinCoreWithSubject(u"image subject");
    info.textinput.dublinCore = dublinCoreWithSubject(u"textinput subject");
    Typ_RSS10Item item;
    item.title = u"item";
    item.content.encoded = u"<![CDATA[<p>x</p>]]>";
    item.dublinCore = dublinCoreWithSubject(u"item subject");
    // Two equal items, so that the copy test can change a different part of each.
    info.items = {item, item};
    info.itemCount = 2;
    return info;
}

Typ_RSS20Info filledRss20() {
    Typ_RSS20Info info;
    info.title = u"channel";
    info.category.nameCount = 2;
    info.category.names = {u"a", u"b"};
    info.image.text1 = u"http://example.com/logo.png";
    // One hour and one day are set so that a copy can both clear a set flag and set a clear one.
    info.skipHours[3] = true;
    info.skipDays[6] = true;
    Typ_RSS20Item item;
    item.title = u"item";
    item.enclosure = {u"http://example.com/a.mp3", u"100", u"audio/mpeg"};
    item.guid = {u"http://example.com/1", u"true"};
    item.category.nameCount = 1;
    item.category.names = {u"c"};
    info.items = {item};
    info.itemCount = 1;
    return info;
}

Typ_AtomInfo filledAtom() {
    Typ_AtomInfo info;
    info.feed.namespaceCount = 1;
    // Prefix and URI are parallel arrays: index 0 of both describes the same namespace, and
    // namespaceCount covers the two. The xmlAttribute arrays below work the same way.
    info.feed.namespacePrefix = {u"dc"};
    info.feed.namespaceUri = {u"http://purl.org/dc/elements/1.1/"};
    info.headPresent = true;
    info.head.linkCount = 1;
    // The address is the fourth text, the text4 that the Atom copy test changes.
    info.head.link = {Typ_Text6{u"alternate", u"text/html", u"", u"http://example.com/", u"ja", u""}};
    Typ_AtomEntry entry;
    entry.title = {u"text", u"entry"};
    entry.content.xmlAttributeCount = 1;
    entry.content.xmlAttributeName = {u"lang"};
    entry.content.xmlAttributeValue = {u"ja"};
    info.entry = {entry};
    info.entryCount = 1;
    return info;
}

TEST(RecordsTest, BlankRecordsHaveNoCountsFlagsOrArrayEntries) {
    // Declared without braces, so the zeros must come from the type's own initialisers; with {} a
    // plain count could be zeroed by the language instead.
    const Typ_RSS10Info rss10;
    EXPECT_EQ(rss10.itemCount, 0);
    EXPECT_TRUE(rss10.items.empty());
    // Items have no Dublin Core to look at here, since a blank record holds no items.
    for (const Typ_DublinCore* dc : {&rss10.dublinCore, &rss10.image.dublinCore, &rss10.textinput.dublinCore}) {
        EXPECT_EQ(dc->subjectCount, 0);
        EXPECT_TRUE(dc->subjects.empty());
    }

    const Typ_RSS20Info rss20;
    EXPECT_EQ(rss20.itemCount, 0);
    EXPECT_TRUE(rss20.items.empty());
    EXPECT_EQ(rss20.category.nameCount, 0);
    EXPECT_TRUE(rss20.category.names.empty());
    EXPECT_EQ(rss20.skipHours.size(), 24u);
    EXPECT_EQ(rss20.skipDays.size(), 7u);
    for (bool hour : rss20.skipHours) EXPECT_FALSE(hour);
    for (bool day : rss20.skipDays) EXPECT_FALSE(day);

    const Typ_AtomInfo atom;
    EXPECT_FALSE(atom.headPresent);
    EXPECT_EQ(atom.entryCount, 0);
    EXPECT_TRUE(atom.entry.empty());
    EXPECT_EQ(atom.feed.namespaceCount, 0);
    EXPECT_EQ(atom.head.linkCount + atom.head.contributorCount + atom.head.categoryCount, 0);

    const Typ_AtomEntry entry;
    EXPECT_EQ(entry.linkCount + entry.contributorCount + entry.categoryCount, 0);
    EXPECT_EQ(entry.content.xmlAttributeCount, 0);
}

TEST(RecordsTest, ChangingACopyOfAnRss10DocumentLeavesTheOriginal) {
    const Typ_RSS10Info original = filledRss10();
    Typ_RSS10Info copy = original;
    // Stops here if the copy already differs, because the final EXPECT_NE would then prove nothing
    // about the changes.
    ASSERT_EQ(copy, original);

    copy.title = u"changed";
    // Reaches an array inside an array entry, where a shallow copy would also change the original.
    copy.items[1].dublinCore.subjects[0].value = u"changed";
    copy.image.dublinCore.subjects[0].topic.clear();
    copy.textinput.dublinCore.subjects.push_back({});
    copy.items[0].content.encoded += u"!";
    // Lowers the count while both items stay held.
    copy.itemCount = 1;

    // Compared with a newly built record and not with another copy, which could share the same
    // storage and change along with it.
    EXPECT_EQ(original, filledRss10());
    EXPECT_NE(copy, original);
}

TEST(RecordsTest, ChangingACopyOfAnRss20DocumentLeavesTheOriginal) {
    const Typ_RSS20Info original = filledRss20();
    Typ_RSS20Info copy = original;
    ASSERT_EQ(copy, original);

    copy.category.names[1] = u"changed";
    copy.items[0].category.names.push_back(u"d");
    // Changes the second enclosure text from 100 to 200 inside an item, while text6 of the image
    // below goes from blank to filled.
    copy.items[0].enclosure.text2 = u"200";
    copy.skipHours[3] = false;
    copy.skipDays[0] = true;
    copy.image.text6 = u"description";

    EXPECT_EQ(original, filledRss20());
    EXPECT_NE(copy, original);
}

TEST(RecordsTest, ChangingACopyOfAnAtomDocumentLeavesTheOriginal) {
    const Typ_AtomInfo original = filledAtom();
    Typ_AtomInfo copy = original;
    ASSERT_EQ(copy, original);

    copy.feed.namespaceUri[0] = u"changed";
    copy.head.link[0].text4 = u"changed";
    copy.entry[0].content.xmlAttributeValue[0] = u"en";
    copy.entry[0].title.text2 = u"changed";
    // Clears only the flag; the head and its link stay in the copy.
    copy.headPresent = false;

    EXPECT_EQ(original, filledAtom());
    EXPECT_NE(copy, original);
}

// With a count of 0, "no array" and "one blank, unused entry" are two states a record can be in;
// they must stay apart so that a round trip through a copy keeps whichever one was stored.
TEST(RecordsTest, AbsentArrayDiffersFromOneBlankEntry) {
    Typ_RSS10Info rss10Absent;
    Typ_RSS10Info rss10Blank;
    // itemCount is 0 in both records, so the array length is the only difference that equality can
    // see.
    rss10Blank.items.resize(1);
    EXPECT_NE(rss10Absent, rss10Blank);
    // The copy must keep the blank entry; one that trimmed the array to its count would have size
    // 0.
    EXPECT_EQ(Typ_RSS10Info(rss10Blank).items.size(), 1u);

    Typ_DublinCore subjectsAbsent;
    Typ_DublinCore subjectsBlank;
    subjectsBlank.subjects.resize(1);
    EXPECT_NE(subjectsAbsent, subjectsBlank);

    Typ_RSS20Info rss20Blank;
    rss20Blank.items.resize(1);
    EXPECT_NE(Typ_RSS20Info{}, rss20Blank);
    Typ_RSS20CategoryList namesBlank;
    // The same rule holds for a list of plain texts, where the blank entry is an empty name.
    namesBlank.names.resize(1);
    EXPECT_NE(Typ_RSS20CategoryList{}, namesBlank);

    Typ_AtomInfo atomBlank;
    atomBlank.entry.resize(1);
    EXPECT_NE(Typ_AtomInfo{}, atomBlank);
    EXPECT_EQ(Typ_AtomInfo(atomBlank).entry.size(), 1u);
}

}  // namespace
}  // namespace rssex
