// Structural edits of the RSS 1.0 document: where items and subjects go, what deleting leaves, and
// that an edit that cannot be made leaves the document exactly as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "case_names.hpp"

#include "allocation_failure.hpp"

namespace rssex {
namespace {

using Titles = std::vector<std::u16string>;

Typ_RSS10Item item(const std::u16string& title) {
    Typ_RSS10Item made;
    made.title = title;
    made.link = u"http://example.com/" + title;
    return made;
}

// The second field stays empty, so in these tests subjects are told apart by value alone.
Typ_DublinCoreSubject subject(const std::u16string& value) { return {value, u""}; }

// The count and the array are set together. An empty list gives count 0 and an array with no
// entries, which is not equal to the one blank entry that deleting the last subject leaves.
Typ_DublinCore dublinCoreWith(const Titles& values) {
    Typ_DublinCore dc;
    for (const auto& value : values) dc.subjects.push_back(subject(value));
    dc.subjectCount = static_cast<int32_t>(values.size());
    return dc;
}

// Starts every document with a count that agrees with its array. A test that needs the two to
// disagree changes itemCount afterwards.
Typ_RSS10Info documentWithItems(const Titles& titles) {
    Typ_RSS10Info doc;
    doc.title = u"channel";
    for (const auto& title : titles) doc.items.push_back(item(title));
    doc.itemCount = static_cast<int32_t>(titles.size());
    return doc;
}

// The titles of the items in use, read by the count; fails the test when the array is short.
Titles itemTitles(const Typ_RSS10Info& doc) {
    Titles titles;
    // Entries beyond the count are not seen here, so the tests using this check items.size()
    // separately.
    for (int32_t i = 0; i < doc.itemCount; ++i) titles.push_back(doc.items.at(static_cast<size_t>(i)).title);
    return titles;
}

// ---- Items ---------------------------------------------------------------------------------------

struct PositionCase {
    // Handed unchanged to the add or delete call; negative values and values past the end are
    // deliberate inputs.
    int32_t position;
    // The titles in document order once the edit is done.
    Titles expected;
};

// Without this, GoogleTest would print a parameter of this type as raw bytes.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << "position " << c.position; }

// Test names may hold only letters, digits and underscores, so a minus sign has to be spelled out:
// -1 becomes at_minus1.
std::string positionName(const ::testing::TestParamInfo<PositionCase>& info) {
    return "at_" + case_names::fromNumber(info.param.position);
}

class AddRss10Item : public ::testing::TestWithParam<PositionCase> {};

// The array size is compared as well as the titles, because itemTitles stops at itemCount and
// would miss a surplus entry. The channel title stands for the rest of the document, which an
// added item must not touch.
TEST_P(AddRss10Item, GoesToItsPlaceAndTheOthersKeepTheirOrder) {
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS10Info(documentWithItems({u"A", u"B"}));
    ASSERT_TRUE(module.Fnc_AddRSS10Item(item(u"X"), GetParam().position));
    const Typ_RSS10Info doc = module.Fnc_GetRSS10Info();
    EXPECT_EQ(itemTitles(doc), GetParam().expected);
    EXPECT_EQ(doc.items.size(), 3u);
    EXPECT_EQ(doc.title, u"channel");
}

// -1 puts a new item in front; any other position that is not in use appends it.
INSTANTIATE_TEST_SUITE_P(Positions, AddRss10Item,
                         ::testing::Values(PositionCase{-1, {u"X", u"A", u"B"}}, PositionCase{0, {u"X", u"A", u"B"}},
                                           PositionCase{1, {u"A", u"X", u"B"}}, PositionCase{2, {u"A", u"B", u"X"}},
                                           PositionCase{7, {u"A", u"B", u"X"}}, PositionCase{-2, {u"A", u"B", u"X"}}),
                         positionName);

// Two documents count as having no items: one with an empty array and one with count 0 beside a
// single blank entry, the state that deleting the last item leaves. From either, positions -1, 0
// and 3 must all give the same one-item document.
TEST(AddRss10ItemTest, ToADocumentWithoutItemsTheItemBecomesTheOnlyEntry) {
    Typ_RSS10Info withBlankEntry;
    // Only the array grows; itemCount stays 0, so the entry is a placeholder and not an item.
    withBlankEntry.items.resize(1);
    for (const Typ_RSS10Info& start : {Typ_RSS10Info{}, withBlankEntry}) {
        for (int32_t position : {-1, 0, 3}) {
            Mdl_Rss_Ex module;
            module.Fnc_SetRSS10Info(start);
            ASSERT_TRUE(module.Fnc_AddRSS10Item(item(u"X"), position));
            const Typ_RSS10Info doc = module.Fnc_GetRSS10Info();
            EXPECT_EQ(doc.itemCount, 1);
            // This has to stop the test on failure, since the next line indexes the array.
            ASSERT_EQ(doc.items.size(), 1u) << "the blank entry is not kept beside the new item";
            EXPECT_EQ(doc.items[0], item(u"X"));
        }
    }
}

// Changes the caller's item after adding it, once in a direct field and once inside its subject
// array. The second change would reveal a copy that still shares the nested array.
TEST(AddRss10ItemTest, TheDocumentHoldsItsOwnCopyOfTheItem) {
    Mdl_Rss_Ex module;
    Typ_RSS10Item added = module.Fnc_NewRSS10Item();
    ASSERT_TRUE(module.Fnc_AddRSS10Item(added, -1));
    added.title = u"changed afterwards";
    // Index 0 exists because a new item comes with one blank subject.
    added.dublinCore.subjects[0].value = u"changed afterwards";
    const Typ_RSS10Info doc = module.Fnc_GetRSS10Info();
    // A second new item serves as the reference for what was added, so the test doesn't depend on
    // what a blank item contains.
    EXPECT_EQ(doc.items.at(0), module.Fnc_NewRSS10Item());
}

// Here the blank subject is counted: subjectCount is 1. That differs from a set emptied by
// deletion, where one blank entry remains but the count is 0.
TEST(NewRss10ItemTest, IsBlankWithOneBlankSubject) {
    Mdl_Rss_Ex module;
    Typ_RSS10Item expected;
    expected.dublinCore.subjectCount = 1;
    expected.dublinCore.subjects = {Typ_DublinCoreSubject{}};
    EXPECT_EQ(module.Fnc_NewRSS10Item(), expected);
}

class DeleteRss10Item : public ::testing::TestWithParam<PositionCase> {};

// The size check shows that the array really shrinks and that the removed entry isn't just left
// behind the count.
TEST_P(DeleteRss10Item, RemovesThatItemOrTheLast) {
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS10Info(documentWithItems({u"A", u"B", u"C"}));
    ASSERT_TRUE(module.Fnc_DeleteRSS10Item(GetParam().position));
    const Typ_RSS10Info doc = module.Fnc_GetRSS10Info();
    EXPECT_EQ(itemTitles(doc), GetParam().expected);
    EXPECT_EQ(doc.items.size(), 2u);
}

// Positions 0 to 2 are in use and remove exactly that item, so 0 leaves B and C. The others, -1, 9
// and -3, all fall back to removing the last item, C.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteRss10Item,
                         ::testing::Values(PositionCase{-1, {u"A", u"B"}}, PositionCase{0, {u"B", u"C"}},
                                           PositionCase{1, {u"A", u"C"}}, PositionCase{2, {u"A", u"B"}},
                                           PositionCase{9, {u"A", u"B"}}, PositionCase{-3, {u"A", u"B"}}),
                         positionName);

// Also covers deleting from a document that has no items: the call still reports success and
// leaves the same state as removing the only item. Position 5 is in use in neither document, so
// for the one-item start it selects the last item.
TEST(DeleteRss10ItemTest, TheLastItemLeavesOneBlankEntry) {
    for (const Titles& start : {Titles{u"A"}, Titles{}}) {
        Mdl_Rss_Ex module;
        module.Fnc_SetRSS10Info(documentWithItems(start));
        ASSERT_TRUE(module.Fnc_DeleteRSS10Item(5));
        const Typ_RSS10Info doc = module.Fnc_GetRSS10Info();
        EXPECT_EQ(doc.itemCount, 0);
        // One default entry with a count of 0 is the stored form of no items after a deletion; an
        // empty array would fail here.
        EXPECT_EQ(doc.items, RecordArray<Typ_RSS10Item>(1));
        EXPECT_EQ(doc.title, u"channel");
    }
}

// ---- Subjects -----------------------------------------------------------------------------------

// A document whose four Dublin Core sets (channel, image, item 1, text input) each hold `values`.
Typ_RSS10Info documentWithSubjects(const Titles& values) {
    // Three items give index 1 a neighbour on both sides, so an edit that reaches the wrong item
    // shows up in the comparison.
    Typ_RSS10Info doc = documentWithItems({u"A", u"B", u"C"});
    // All four sets start out equal, which lets one expected list serve whichever target a case
    // picks.
    doc.dublinCore = doc.image.dublinCore = doc.items[1].dublinCore = doc.textinput.dublinCore = dublinCoreWith(values);
    return doc;
}

// Maps the target number that the subject calls take to the set it stands for. It returns a
// reference so that a test can replace that set in its expected document. Target 2 is fixed to
// items[1], so the tests must pass item index 1 to the call. Use it with 0 to 3 only, as any other
// number gives the text input.
Typ_DublinCore& targetOf(Typ_RSS10Info& doc, int32_t target) {
    switch (target) {
        case 0: return doc.dublinCore;
        case 1: return doc.image.dublinCore;
        case 2: return doc.items[1].dublinCore;
        default: return doc.textinput.dublinCore;
    }
}

struct SubjectCase {
    // Put into all four sets before the edit, not only into the target's.
    Titles start;
    int32_t position;
    // What the target alone holds afterwards; the other three keep `start`.
    Titles expected;
};

void PrintTo(const SubjectCase& c, std::ostream* os) { *os << c.start.size() << " subjects, position " << c.position; }

using TargetAndCase = std::tuple<int32_t, SubjectCase>;

// Pairs a target with a case, so each case runs against all four sets. The add and delete suites
// use it through aliases, which lets each have its own suite name and its own list of cases.
class Rss10SubjectTarget : public ::testing::TestWithParam<TargetAndCase> {
protected:
    int32_t target() const { return std::get<0>(GetParam()); }
    const SubjectCase& subjectCase() const { return std::get<1>(GetParam()); }
};

// The target's name, how many subjects it starts with and the position: item1_2subjects_at_minus1.
std::string targetAndCaseName(const ::testing::TestParamInfo<TargetAndCase>& info) {
    // The order must follow the switch in targetOf, or the test names would point at the wrong
    // set.
    static const char* const kTargets[] = {"channel", "image", "item1", "textInput"};
    const auto& [target, c] = info.param;
    return std::string(kTargets[target]) + "_" + std::to_string(c.start.size()) + "subjects_at_" +
           case_names::fromNumber(c.position);
}

using AddRss10Subject = Rss10SubjectTarget;

// Only the target's subjects change; the other three sets stay as they were.
TEST_P(AddRss10Subject, GoesToItsPlaceInTheTargetOnly) {
    Mdl_Rss_Ex module;
    Typ_RSS10Info expected = documentWithSubjects(subjectCase().start);
    module.Fnc_SetRSS10Info(expected);
    // The arguments are subject, target, item index and position. The item index 1 is passed for
    // every target, though only target 2 selects an item.
    ASSERT_TRUE(module.Fnc_AddRSS10Subject(subject(u"S"), target(), 1, subjectCase().position));
    // The expected document is the starting one with a single set replaced, so comparing whole
    // documents also proves that nothing else changed.
    targetOf(expected, target()) = dublinCoreWith(subjectCase().expected);
    EXPECT_EQ(module.Fnc_GetRSS10Info(), expected);
}

// Unlike items, -1 appends a subject.
INSTANTIATE_TEST_SUITE_P(Positions, AddRss10Subject,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(SubjectCase{{u"S1", u"S2"}, -1, {u"S1", u"S2", u"S"}},
                                                              SubjectCase{{u"S1", u"S2"}, 0, {u"S", u"S1", u"S2"}},
                                                              SubjectCase{{u"S1", u"S2"}, 1, {u"S1", u"S", u"S2"}},
                                                              SubjectCase{{u"S1", u"S2"}, 2, {u"S1", u"S2", u"S"}},
                                                              SubjectCase{{u"S1", u"S2"}, -4, {u"S1", u"S2", u"S"}},
                                                              SubjectCase{{}, -1, {u"S"}}, SubjectCase{{}, 0, {u"S"}})),
                         targetAndCaseName);

using DeleteRss10Subject = Rss10SubjectTarget;

TEST_P(DeleteRss10Subject, RemovesThatSubjectOrTheLastInTheTargetOnly) {
    Mdl_Rss_Ex module;
    Typ_RSS10Info expected = documentWithSubjects(subjectCase().start);
    module.Fnc_SetRSS10Info(expected);
    // The order differs from adding: here the position comes before the item index.
    ASSERT_TRUE(module.Fnc_DeleteRSS10Subject(target(), subjectCase().position, 1));
    Typ_DublinCore& dc = targetOf(expected, target());
    dc = dublinCoreWith(subjectCase().expected);
    if (subjectCase().expected.empty()) dc.subjects.resize(1);  // the blank entry of no subjects
    EXPECT_EQ(module.Fnc_GetRSS10Info(), expected);
}

// Position 9 and -1 remove the last subject. The last two cases both end without subjects, and the
// one that starts empty must still return true and gain the blank entry.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteRss10Subject,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(SubjectCase{{u"S1", u"S2", u"S3"}, -1, {u"S1", u"S2"}},
                                                              SubjectCase{{u"S1", u"S2"}, 0, {u"S2"}},
                                                              SubjectCase{{u"S1", u"S2", u"S3"}, 1, {u"S1", u"S3"}},
                                                              SubjectCase{{u"S1", u"S2", u"S3"}, 9, {u"S1", u"S2"}},
                                                              SubjectCase{{u"S1"}, 0, {}}, SubjectCase{{}, -1, {}})),
                         targetAndCaseName);

// These calls return true although they do nothing, in contrast to the false returned when a count
// goes beyond its array. Callers can't tell from the result whether a subject was added.
TEST(Rss10SubjectTest, AnItemIndexNotInUseOrAnUnknownTargetChangesNothing) {
    const Typ_RSS10Info start = documentWithSubjects({u"S1"});
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS10Info(start);
    EXPECT_TRUE(module.Fnc_AddRSS10Subject(subject(u"S"), 2, 5, -1));
    // The document has items 0 to 2, so 3 is the first index not in use.
    EXPECT_TRUE(module.Fnc_AddRSS10Subject(subject(u"S"), 2, 3, -1));
    EXPECT_TRUE(module.Fnc_AddRSS10Subject(subject(u"S"), 2, -1, -1));
    EXPECT_TRUE(module.Fnc_AddRSS10Subject(subject(u"S"), 4, 0, -1));
    // The last argument is the item index, so this asks for subject 0 of item 3, which doesn't
    // exist.
    EXPECT_TRUE(module.Fnc_DeleteRSS10Subject(2, 0, 3));
    EXPECT_TRUE(module.Fnc_DeleteRSS10Subject(-1, 0, 0));
    EXPECT_EQ(module.Fnc_GetRSS10Info(), start);
}

// ---- Edits that cannot be made ----------------------------------------------------------------------

// Counts beyond their arrays are never read: the edit fails and the document stays as stored.
TEST(Rss10EditingTest, ACountBeyondItsArrayFailsWithoutChange) {
    Typ_RSS10Info shortItems = documentWithSubjects({u"S1"});
    // The array still has three entries, so indexes 3 and 4 are in use by the count but have
    // nothing behind them.
    shortItems.itemCount = 5;
    Typ_RSS10Info shortSubjects = documentWithSubjects({u"S1"});
    shortSubjects.dublinCore.subjectCount = 2;
    // Both subject arrays hold one entry, so the counts of 2 here and 3 in the item go past it.
    shortSubjects.items[1].dublinCore.subjectCount = 3;
    Typ_RSS10Info oneItemWithoutArray;
    oneItemWithoutArray.itemCount = 1;

    struct Attempt {
        const char* name;
        // A reference, so the documents above must outlive the table. It also serves as the
        // expected result.
        const Typ_RSS10Info& start;
        std::function<bool(Mdl_Rss_Ex&)> edit;
    };
    // Item index 4 is below the count of 5 but past the three stored items, so it fails instead of
    // being passed over as not in use. Adding to the channel at position 0 must fail too, although
    // that entry exists: the count has to fit its array whatever the position.
    const Attempt attempts[] = {
        {"add item", shortItems, [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS10Item(item(u"X"), -1); }},
        {"delete item", shortItems, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Item(4); }},
        {"delete the only item", oneItemWithoutArray, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Item(-1); }},
        {"add to an item's subjects", shortItems,
         [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS10Subject(subject(u"S"), 2, 4, -1); }},
        {"add to the channel's subjects", shortSubjects,
         [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS10Subject(subject(u"S"), 0, 0, 0); }},
        {"delete from the channel's subjects", shortSubjects,
         [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Subject(0, 1, 0); }},
        {"delete from an item's subjects", shortSubjects,
         [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Subject(2, -1, 1); }},
    };
    for (const Attempt& attempt : attempts) {
        // Names the row in any failure message, since all rows run in one test.
        SCOPED_TRACE(attempt.name);
        Mdl_Rss_Ex module;
        module.Fnc_SetRSS10Info(attempt.start);
        EXPECT_FALSE(attempt.edit(module));
        EXPECT_EQ(module.Fnc_GetRSS10Info(), attempt.start);
    }
}

// Running out of memory at any point of an edit leaves either the old document (and false) or the
// finished one, never a part of the change.
template <typename Edit>
void expectAllOrNothing(const Typ_RSS10Info& start, const Typ_RSS10Info& finished, Edit edit) {
    long failures = 0;
    // Each round lets the edit get one allocation further than the round before. The loop has no
    // limit of its own; it ends with the first edit that succeeds, or when the assertion below
    // leaves the function.
    for (long successes = 0;; ++successes) {
        Mdl_Rss_Ex module;
        module.Fnc_SetRSS10Info(start);
        bool done;
        {
            // The block limits the failing allocations to the edit itself. Reading the document
            // back and comparing it allocate too, and must happen after this object is gone.
            AllocationFailureAfter failAfter(successes);
            done = edit(module);
        }
        const Typ_RSS10Info now = module.Fnc_GetRSS10Info();
        if (done) {
            EXPECT_EQ(now, finished);
            break;
        }
        ++failures;
        ASSERT_EQ(now, start) << "after " << successes << " allocations";
    }
    // An edit that succeeded in the first round would never have met a failure, and the test would
    // have shown nothing about one.
    EXPECT_GT(failures, 0);
}

TEST(Rss10EditingTest, AnEditThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    const Typ_RSS10Info start = documentWithSubjects({u"S1", u"S2"});
    // Made before any allocation is made to fail.
    const Typ_RSS10Item x = item(u"X");
    const Typ_DublinCoreSubject s = subject(u"S");

    Typ_RSS10Info itemAdded = start;
    itemAdded.items.insert(itemAdded.items.begin(), item(u"X"));
    // The starting document has three items, so one more in front makes four.
    itemAdded.itemCount = 4;
    expectAllOrNothing(start, itemAdded, [&](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS10Item(x, -1); });

    Typ_RSS10Info itemDeleted = start;
    // Removes the item at index 1, the one that carries subjects.
    itemDeleted.items.erase(itemDeleted.items.begin() + 1);
    itemDeleted.itemCount = 2;
    expectAllOrNothing(start, itemDeleted, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Item(1); });

    Typ_RSS10Info subjectAdded = start;
    subjectAdded.items[1].dublinCore = dublinCoreWith({u"S1", u"S2", u"S"});
    expectAllOrNothing(start, subjectAdded, [&](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS10Subject(s, 2, 1, -1); });

    Typ_RSS10Info subjectDeleted = start;
    // Target 3 is the text input, and removing position 0 leaves only S2.
    subjectDeleted.textinput.dublinCore = dublinCoreWith({u"S2"});
    expectAllOrNothing(start, subjectDeleted, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS10Subject(3, 0, 0); });
}

}  // namespace
}  // namespace rssex
