// Arrays of records that hold blank entries without storage: their value semantics, and that the
// parsers leave the entries of bare start tags unheld, so a file of bare tags costs no more memory
// than its bytes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "core/record_array.hpp"
#include "core/records.hpp"
#include "field_filling.hpp"

namespace rssex {
namespace {

Typ_Text3 person(const char16_t* name) { return Typ_Text3{name, u"", u""}; }

size_t heldCount(const auto& array) {
    size_t held = 0;
    for (size_t i = 0; i < array.size(); ++i) held += array.isHeld(i) ? 1 : 0;
    return held;
}

TEST(RecordArray, blankEntriesAreValuesWhetherHeldOrNot) {
    RecordArray<Typ_Text3> unheld(2);
    RecordArray<Typ_Text3> held(2);
    held[1] = Typ_Text3{};  // storage of its own, still blank
    EXPECT_FALSE(unheld.isHeld(1));
    EXPECT_TRUE(held.isHeld(1));
    EXPECT_EQ(unheld, held);
    EXPECT_EQ(std::as_const(unheld)[1], Typ_Text3{});

    // An absent array and one blank entry are different values.
    EXPECT_NE(RecordArray<Typ_Text3>(), RecordArray<Typ_Text3>(1));

    // Storing a blank value keeps the slot without storage.
    unheld.set(0, Typ_Text3{});
    unheld.push_back(Typ_Text3{});
    unheld.insert(0, Typ_Text3{});
    EXPECT_EQ(heldCount(unheld), 0u);
    EXPECT_EQ(unheld.size(), 4u);
}

TEST(RecordArray, copiesShareStorageYetWritesReachOnlyTheirArray) {
    RecordArray<Typ_Text3> original{person(u"A"), Typ_Text3{}, person(u"C")};
    RecordArray<Typ_Text3> copy = original;
    const auto entry = [](const RecordArray<Typ_Text3>& array, size_t i) { return &array[i]; };
    EXPECT_EQ(entry(copy, 0), entry(original, 0));  // nothing is copied until a write

    copy[0].text1 = u"changed";
    copy[1].text1 = u"filled";
    EXPECT_EQ(std::as_const(original)[0].text1, u"A");
    EXPECT_FALSE(original.isHeld(1));
    EXPECT_NE(copy, original);
    EXPECT_EQ(entry(copy, 2), entry(original, 2));  // only the written entries were copied

    // The other way round, and for changes of the list itself.
    RecordArray<Typ_Text3> snapshot = original;
    original.erase(0);
    original[0].text1 = u"B";
    original.push_back(person(u"D"));
    EXPECT_EQ(snapshot, (RecordArray<Typ_Text3>{person(u"A"), Typ_Text3{}, person(u"C")}));

    copy = snapshot;
    EXPECT_EQ(copy, snapshot);
    EXPECT_EQ(std::as_const(copy)[2].text1, u"C");
}

TEST(RecordArray, insertEraseAndIterationKeepTheOrder) {
    RecordArray<Typ_Text3> people{person(u"A"), person(u"C")};
    people.insert(1, person(u"B"));
    people.insert(people.end(), person(u"D"));
    people.erase(people.begin());
    std::vector<std::u16string> names;
    for (const Typ_Text3& p : std::as_const(people)) names.push_back(p.text1);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"B", u"C", u"D"}));
    EXPECT_THROW(std::as_const(people).at(3), std::out_of_range);

    people.resize(1);
    EXPECT_EQ(people, RecordArray<Typ_Text3>{person(u"B")});
}

// ---- Packed entries ------------------------------------------------------------------------------

// A record with every field set, its texts both long and short (held inline), packed and then read
// in each way there is: it reads as it was, and a write makes it whole with every field.
template <typename Record>
void expectPackedEntryReadsAsWritten(RecordText Record::*shortText) {
    Record filled;
    testing_support::EveryFieldFilled().fill(filled);
    filled.*shortText = u"ab";
    RecordArray<Record> array{Record{}, filled};
    array.pack(0);
    array.pack(1);
    EXPECT_FALSE(array.isHeld(0));
    ASSERT_TRUE(array.isPacked(1));
    EXPECT_TRUE(array.read(1, [&](const Record& lent) { return lent == filled; }));
    const Record& byReference = std::as_const(array)[1];
    EXPECT_EQ(byReference, filled);
    EXPECT_EQ(&std::as_const(array)[1], &byReference);  // one whole copy, kept

    RecordArray<Record> copy = array;
    copy[1].*shortText = u"changed";  // the copy's entry alone is made whole
    EXPECT_TRUE(array.isPacked(1));
    EXPECT_FALSE(copy.isPacked(1));
    EXPECT_EQ(std::as_const(array)[1], filled);
    EXPECT_EQ(copy[1].*shortText, u"changed");

    Record& whole = array[1];
    EXPECT_FALSE(array.isPacked(1));
    EXPECT_EQ(whole, filled);
    array.pack(1);
    EXPECT_EQ(array, (RecordArray<Record>{Record{}, filled}));
}

TEST(RecordArray, packedEntriesReadAndWriteAsWholeOnes) {
    expectPackedEntryReadsAsWritten(&Typ_RSS20Item::title);
    expectPackedEntryReadsAsWritten(&Typ_RSS10Item::link);
    expectPackedEntryReadsAsWritten(&Typ_AtomEntry::updated);
}

// A parser fills entry after entry in one record: packing an entry hands its storage, blank again,
// to the spare, and the next entry filled starts from a blank record.
TEST(RecordArray, packingHandsTheStorageBackToTheSpareBlank) {
    RecordArray<Typ_Text3> array(3);
    RecordArray<Typ_Text3>::Spare spare;
    const std::u16string longName = u"a name long enough to live on the heap";
    array.update(0, spare, [&](Typ_Text3& entry) { entry.text1 = longName; });
    array.pack(0, spare);
    array.update(1, spare, [](Typ_Text3& entry) {
        EXPECT_EQ(entry, Typ_Text3{});
        entry.text2 = u"B";
    });
    array.pack(1, spare);
    array.hold(2, spare).text3 = u"C";
    EXPECT_EQ(array,
              (RecordArray<Typ_Text3>{person(longName.c_str()), Typ_Text3{u"", u"B", u""}, Typ_Text3{u"", u"", u"C"}}));
    EXPECT_TRUE(array.isPacked(0) && array.isPacked(1));
}

// An entry another array shares is left whole: packing it would take it from under the other.
TEST(RecordArray, anEntryHeldByACopyIsNotPacked) {
    RecordArray<Typ_Text3> array{person(u"A")};
    const RecordArray<Typ_Text3> copy = array;
    array.pack(0);
    EXPECT_FALSE(array.isPacked(0));
    array = RecordArray<Typ_Text3>{person(u"A")};
    array.pack(0);
    EXPECT_TRUE(array.isPacked(0));
    EXPECT_EQ(array, copy);
}

// ---- What the parsers hold -----------------------------------------------------------------------

std::string repeated(std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

void load(Mdl_Rss_Ex& lib, const std::string& xml) {
    lib.setBuffer(std::vector<uint8_t>(xml.begin(), xml.end()), false);
}

constexpr int kTags = 5000;

// An unheld entry is filled in the caller's spare, which becomes its storage only once it holds
// something, also when the fill stops with an exception; a spare left blank serves the next entry.
TEST(RecordArray, updateGivesTheSpareToAnEntryOnlyWhenFilled) {
    RecordArray<Typ_Text3> array(4);
    RecordArray<Typ_Text3>::Spare spare;
    array.update(0, spare, [](Typ_Text3& entry) { entry.text1 = u"x", entry.text1.clear(); });
    EXPECT_FALSE(array.isHeld(0));

    array.update(1, spare, [](Typ_Text3& entry) { entry.text2 = u"B"; });
    array.update(1, spare, [](Typ_Text3& entry) { entry.text3 = u"b"; });  // a held entry is filled in place
    array.update(2, spare, [](Typ_Text3& entry) { entry.text1 = u"C"; });
    EXPECT_THROW(array.update(3, spare,
                              [](Typ_Text3& entry) {
                                  entry.text1 = u"D";
                                  throw std::runtime_error("stopped");
                              }),
                 std::runtime_error);
    EXPECT_EQ(array, (RecordArray<Typ_Text3>{Typ_Text3{}, Typ_Text3{u"", u"B", u"b"}, person(u"C"), person(u"D")}));
    EXPECT_EQ(heldCount(array), 3u);
    EXPECT_NE(&std::as_const(array)[1], &std::as_const(array)[2]);  // each entry got a spare of its own
}

// A fill may say whether it stored anything; one that says it did is held only if the entry is no
// longer blank, and a spare that a fill left alone serves the next entry.
TEST(RecordArray, updateTakesTheFillsWordThatItStoredNothing) {
    RecordArray<Typ_Text3> array(3);
    RecordArray<Typ_Text3>::Spare spare;
    array.update(0, spare, [](Typ_Text3&) { return false; });
    array.update(1, spare, [](Typ_Text3& entry) {
        entry.text2.clear();
        return true;
    });
    array.update(2, spare, [](Typ_Text3& entry) {
        entry.text1 = u"C";
        return true;
    });
    EXPECT_EQ(array, (RecordArray<Typ_Text3>{Typ_Text3{}, Typ_Text3{}, person(u"C")}));
    EXPECT_EQ(heldCount(array), 1u);
}

TEST(ParsedArrays, bareItemTagsGiveCountedEntriesWithoutStorage) {
    Mdl_Rss_Ex lib;
    // Items given only empty texts and bare ones after the channel: all counted, none filled but one.
    load(lib, "<rss><channel>" + repeated("<item><title></title></item>", kTags) +
                  "<item><title>T</title></item></channel>" + repeated("<item>", kTags) + "</rss>");
    ASSERT_TRUE(lib.Fnc_ParseRSS20());
    const Typ_RSS20Info doc = lib.Fnc_GetRSS20Info();
    EXPECT_EQ(doc.itemCount, 2 * kTags + 1);
    ASSERT_EQ(doc.items.size(), static_cast<size_t>(2 * kTags + 1));
    EXPECT_EQ(doc.items[kTags].title, u"T");
    EXPECT_EQ(heldCount(doc.items), 1u);
    EXPECT_TRUE(doc.items.isPacked(kTags));
}

TEST(ParsedArrays, listedRss10ItemsWithoutItemElementsStayUnheld) {
    Mdl_Rss_Ex lib;
    // Items with markup of no item element, then one with a title.
    load(lib, R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">)"
              R"(<channel rdf:about="c"><items><rdf:Seq>)" +
                  repeated("<rdf:li />", kTags) + "</rdf:Seq></items></channel>" +
                  repeated("<item rdf:about=\"i\"><!-- x --></x><title></title></item>", 2) +
                  "<item rdf:about=\"i\"><title>T</title></item></rdf:RDF>");
    lib.Fnc_ParseRSS10();
    const Typ_RSS10Info doc = lib.Fnc_GetRSS10Info();
    EXPECT_EQ(doc.itemCount, kTags);
    EXPECT_EQ(doc.items.size(), static_cast<size_t>(kTags));
    EXPECT_EQ(doc.items[2].title, u"T");
    EXPECT_EQ(heldCount(doc.items), 1u);
    EXPECT_TRUE(doc.items.isPacked(2));
}

TEST(ParsedArrays, emptyAtomEntriesAndValuelessLinksStayUnheld) {
    Mdl_Rss_Ex lib;
    // Elements found but empty leave an entry as blank as elements not known at all.
    load(lib, R"(<feed xmlns="http://www.w3.org/2005/Atom">)" +
                  repeated("<entry><x/><title></title><author><name></name></author></entry>", kTags - 1) +
                  "<entry><id>I</id></entry>" + repeated("<link href=", kTags));
    int16_t format = 0;
    ASSERT_TRUE(lib.Fnc_GetFeedFormat(format));
    lib.Fnc_ParseAtom();
    const Typ_AtomInfo doc = lib.Fnc_GetAtomInfo();
    EXPECT_EQ(doc.entryCount, kTags);
    EXPECT_EQ(doc.entry[kTags - 1].id.text1, u"I");
    EXPECT_EQ(heldCount(doc.entry), 1u);
    EXPECT_TRUE(doc.entry.isPacked(kTags - 1));
    EXPECT_EQ(doc.head.linkCount, kTags);
    EXPECT_EQ(doc.head.link.size(), static_cast<size_t>(kTags));
    EXPECT_EQ(heldCount(doc.head.link), 0u);
}

}  // namespace
}  // namespace rssex
