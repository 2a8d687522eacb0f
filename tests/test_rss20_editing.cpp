// Structural edits of the RSS 2.0 document: where items and category names go, what deleting
// leaves, and that an edit that cannot be made leaves the document exactly as it was.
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

using Names = std::vector<RecordText>;

// The start lists share this domain, so an edit that loses or replaces it shows up when whole
// documents are compared.
const std::u16string kDomain = u"http://example.com/categories";

// Keeps count and array in step. With no names it gives a count of 0 and an empty array, which
// differs from the single blank entry that a deletion leaves behind.
Typ_RSS20CategoryList categoryOf(const Names& names) {
    return Typ_RSS20CategoryList{static_cast<int32_t>(names.size()), TextList(names.begin(), names.end()), kDomain};
}

// The category names are derived from the title: item "A" holds "A1" and "A2". An item that
// received a neighbour's categories during a move would therefore be noticed.
Typ_RSS20Item item(const std::u16string& title) {
    Typ_RSS20Item made;
    made.title = title;
    made.category = categoryOf({title + u"1", title + u"2"});
    return made;
}

// Gives the channel a few values that are not defaults, a skipped day and two category names among
// them, so that an item edit which resets the channel cannot go unseen.
Typ_RSS20Info documentWithItems(const Names& titles) {
    Typ_RSS20Info doc;
    doc.title = u"channel";
    doc.skipDays[6] = true;
    doc.category = categoryOf({u"X", u"Y"});
    for (const auto& title : titles) doc.items.push_back(item(title));
    doc.itemCount = static_cast<int32_t>(titles.size());
    return doc;
}

// Reads as many titles as the count claims, not as many as the array holds. If the count is too
// large, at() throws and the test fails instead of reading past the end.
Names itemTitles(const Typ_RSS20Info& doc) {
    Names titles;
    for (int32_t i = 0; i < doc.itemCount; ++i) titles.push_back(doc.items.at(static_cast<size_t>(i)).title);
    return titles;
}

// A position handed to the edit, and the item titles expected afterwards in order. The adding and
// deleting tests share the type, each with its own start document.
struct PositionCase {
    int32_t position;
    Names expected;
};

// Googletest finds this by the argument's type and uses it in its messages; without it the case
// would be shown as raw bytes.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << "position " << c.position; }

// Test names may hold only letters, digits and underscores, so a negative position is spelled out:
// -1 gives at_minus1.
std::string positionName(const ::testing::TestParamInfo<PositionCase>& info) {
    return "at_" + case_names::fromNumber(info.param.position);
}

// ---- Items ---------------------------------------------------------------------------------------

class AddRss20Item : public ::testing::TestWithParam<PositionCase> {};

// Checks three things apart: the order of the titles, the length of the array, and the rest of the
// channel.
TEST_P(AddRss20Item, GoesToItsPlaceAndTheOthersKeepTheirOrder) {
    Mdl_Rss_Ex module;
    const Typ_RSS20Info start = documentWithItems({u"A", u"B"});
    module.Fnc_SetRSS20Info(start);
    ASSERT_TRUE(module.Fnc_AddRSS20Item(item(u"N"), GetParam().position));
    const Typ_RSS20Info doc = module.Fnc_GetRSS20Info();
    EXPECT_EQ(itemTitles(doc), GetParam().expected);
    // The titles above are read by the count, so the array's own length is checked here; a
    // leftover entry behind the last item would otherwise pass.
    EXPECT_EQ(doc.items.size(), 3u);
    Typ_RSS20Info channelOnly = doc;
    // Puts the old items and count back into the result. What then still differs from the start
    // can only be a channel field that the edit changed.
    channelOnly.items = start.items;
    channelOnly.itemCount = start.itemCount;
    EXPECT_EQ(channelOnly, start) << "the channel is copied unchanged";
}

// -1 puts a new item in front; any other position that is not in use appends it.
INSTANTIATE_TEST_SUITE_P(Positions, AddRss20Item,
                         ::testing::Values(PositionCase{-1, {u"N", u"A", u"B"}}, PositionCase{0, {u"N", u"A", u"B"}},
                                           PositionCase{1, {u"A", u"N", u"B"}}, PositionCase{2, {u"A", u"B", u"N"}},
                                           PositionCase{5, {u"A", u"B", u"N"}}, PositionCase{-9, {u"A", u"B", u"N"}}),
                         positionName);

// A document without items comes in two shapes, with an empty array or with one blank entry. Both
// have a count of 0 and must give the same result, so the blank entry is replaced and not kept
// beside the new item.
TEST(AddRss20ItemTest, ToADocumentWithoutItemsTheItemBecomesTheOnlyEntry) {
    Typ_RSS20Info withBlankEntry;
    withBlankEntry.items.resize(1);
    for (const Typ_RSS20Info& start : {Typ_RSS20Info{}, withBlankEntry}) {
        // One position for the front, one for the first place and one beyond the end: with no
        // items they all mean the same.
        for (int32_t position : {-1, 0, 4}) {
            Mdl_Rss_Ex module;
            module.Fnc_SetRSS20Info(start);
            ASSERT_TRUE(module.Fnc_AddRSS20Item(item(u"N"), position));
            const Typ_RSS20Info doc = module.Fnc_GetRSS20Info();
            EXPECT_EQ(doc.itemCount, 1);
            EXPECT_EQ(doc.items, RecordArray<Typ_RSS20Item>{item(u"N")});
        }
    }
}

// Changes the caller's item after the call. The name inside the category array is changed as well
// as the title, since an array still shared with the caller would show up only there.
TEST(AddRss20ItemTest, TheDocumentHoldsItsOwnCopyOfTheItem) {
    Mdl_Rss_Ex module;
    Typ_RSS20Item added = item(u"N");
    ASSERT_TRUE(module.Fnc_AddRSS20Item(added, -1));
    added.title = u"changed afterwards";
    added.category.names[0] = u"changed afterwards";
    EXPECT_EQ(module.Fnc_GetRSS20Info().items.at(0), item(u"N"));
}

// A new item differs from a default record in one respect: its category list counts one name, and
// that name is empty.
TEST(NewRss20ItemTest, IsBlankWithOneEmptyCategoryName) {
    Mdl_Rss_Ex module;
    Typ_RSS20Item expected;
    expected.category.nameCount = 1;
    expected.category.names = {u""};
    EXPECT_EQ(module.Fnc_NewRSS20Item(), expected);

    // Its empty name stays first when a name is added at the default place.
    ASSERT_TRUE(module.Fnc_AddRSS20Item(module.Fnc_NewRSS20Item(), -1));
    // The new item was put into an empty document, so it is item 0. For names, -1 means the end,
    // so the added one comes second.
    ASSERT_TRUE(module.Fnc_AddRSS20ItemCategory(0, u"新しいCategory", -1));
    const Typ_RSS20CategoryList category = module.Fnc_GetRSS20Info().items.at(0).category;
    EXPECT_EQ(category.nameCount, 2);
    EXPECT_EQ(category.names, (TextList{u"", u"新しいCategory"}));
}

// Separate from the adding suite because googletest ties parameters to the fixture class; on a
// shared class each suite would run with the other's cases too.
class DeleteRss20Item : public ::testing::TestWithParam<PositionCase> {};

// A position that is not in use removes the last item instead of failing, so -1, 7 and -2 all take
// away "C".
TEST_P(DeleteRss20Item, RemovesThatItemOrTheLast) {
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS20Info(documentWithItems({u"A", u"B", u"C"}));
    ASSERT_TRUE(module.Fnc_DeleteRSS20Item(GetParam().position));
    const Typ_RSS20Info doc = module.Fnc_GetRSS20Info();
    EXPECT_EQ(itemTitles(doc), GetParam().expected);
    // The array has to shrink together with the count; the titles alone would not show an entry
    // left behind.
    EXPECT_EQ(doc.items.size(), 2u);
}

// Positions 0 and 1 are in use and remove just that item; the other three fall back to the last
// one.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteRss20Item,
                         ::testing::Values(PositionCase{-1, {u"A", u"B"}}, PositionCase{0, {u"B", u"C"}},
                                           PositionCase{1, {u"A", u"C"}}, PositionCase{7, {u"A", u"B"}},
                                           PositionCase{-2, {u"A", u"B"}}),
                         positionName);

// The second round deletes from a document that has no items. It still answers true and must leave
// the same state: a count of 0 and one blank entry, not an empty array.
TEST(DeleteRss20ItemTest, TheLastItemLeavesOneBlankEntryAndDeletingAgainStillSucceeds) {
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS20Info(documentWithItems({u"A"}));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(module.Fnc_DeleteRSS20Item(-1));
        const Typ_RSS20Info doc = module.Fnc_GetRSS20Info();
        EXPECT_EQ(doc.itemCount, 0);
        // RecordArray with the argument 1 is an array of one default item, the blank entry that
        // remains.
        EXPECT_EQ(doc.items, RecordArray<Typ_RSS20Item>(1));
    }
}

// ---- Category names -------------------------------------------------------------------------------

// The channel's and item 1's categories are edited by the same rules; each edit touches only its own.
enum class Owner { Channel, Item1 };

// Answers a reference, so a test can change the expected document in place. Item1 is the entry
// with index 1, so the document needs at least two items.
Typ_RSS20CategoryList& categoryIn(Typ_RSS20Info& doc, Owner owner) {
    return owner == Owner::Channel ? doc.category : doc.items[1].category;
}

// Lets one test body cover both calls. The item index 1 is the same entry that categoryIn picks,
// and the two have to stay in agreement.
bool addName(Mdl_Rss_Ex& module, Owner owner, const std::u16string& name, int32_t position) {
    return owner == Owner::Channel ? module.Fnc_AddRSS20ChannelCategory(name, position)
                                   : module.Fnc_AddRSS20ItemCategory(1, name, position);
}

// The counterpart for deleting, with the same fixed item index.
bool deleteName(Mdl_Rss_Ex& module, Owner owner, int32_t position) {
    return owner == Owner::Channel ? module.Fnc_DeleteRSS20ChannelCategory(position)
                                   : module.Fnc_DeleteRSS20ItemCategory(1, position);
}

// Serves the failure messages and, through PrintToString, the test names, so the words must stay
// free of spaces and punctuation.
void PrintTo(Owner owner, std::ostream* os) { *os << (owner == Owner::Channel ? "channel" : "item1"); }

// The names before the edit, the position given to it, and the names after it. The start differs
// from case to case, unlike in PositionCase.
struct NameCase {
    Names start;
    int32_t position;
    Names expected;
};

// The number of names and the position tell the cases of one suite apart, so the names themselves
// are not printed.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.start.size() << " names, position " << c.position; }

using OwnerAndCase = std::tuple<Owner, NameCase>;

// The owner, how many names it starts with and the position: channel_2names_at_minus3.
std::string ownerAndCaseName(const ::testing::TestParamInfo<OwnerAndCase>& info) {
    // Item 1 with three names and position -1 gives item1_3names_at_minus1. Googletest refuses
    // duplicate names, so two cases of a suite must not share both the number of names and the
    // position.
    const auto& [owner, c] = info.param;
    return ::testing::PrintToString(owner) + "_" + std::to_string(c.start.size()) + "names_at_" +
           case_names::fromNumber(c.position);
}

// Combines an owner with a case, so each case runs once for the channel and once for item 1. The
// adding and deleting suites are both aliases of this class, told apart by the prefix of their
// instantiations and their test names.
class CategoryNames : public ::testing::TestWithParam<OwnerAndCase> {
protected:
    // The parameter is a tuple; these two accessors keep its positions out of the tests.
    Owner owner() const { return std::get<0>(GetParam()); }
    const NameCase& nameCase() const { return std::get<1>(GetParam()); }

    // A document whose channel and item 1 categories hold the case's start names.
    Typ_RSS20Info start() const {
        // Three items, so that item 1 has a neighbour on each side that must not change.
        Typ_RSS20Info doc = documentWithItems({u"A", u"B", u"C"});
        // Both owners start with the same names, so an edit that goes to the wrong one changes a
        // list that the expected document keeps.
        doc.category = doc.items[1].category = categoryOf(nameCase().start);
        return doc;
    }
};

using AddCategoryName = CategoryNames;

// Builds the expected document by replacing one list in the start document and then compares
// everything, so the other owner, the neighbouring items and the channel fields are covered too.
TEST_P(AddCategoryName, GoesToItsPlaceAndTheDomainStays) {
    Mdl_Rss_Ex module;
    Typ_RSS20Info expected = start();
    module.Fnc_SetRSS20Info(expected);
    ASSERT_TRUE(addName(module, owner(), u"Z", nameCase().position));
    // The replacement list carries the shared domain again, so the comparison also shows that the
    // domain survived.
    categoryIn(expected, owner()) = categoryOf(nameCase().expected);
    EXPECT_EQ(module.Fnc_GetRSS20Info(), expected);
}

// Unlike items, -1 appends a name.
INSTANTIATE_TEST_SUITE_P(Positions, AddCategoryName,
                         ::testing::Combine(::testing::Values(Owner::Channel, Owner::Item1),
                                            ::testing::Values(NameCase{{u"X", u"Y"}, -1, {u"X", u"Y", u"Z"}},
                                                              NameCase{{u"X", u"Y"}, 0, {u"Z", u"X", u"Y"}},
                                                              NameCase{{u"X", u"Y"}, 1, {u"X", u"Z", u"Y"}},
                                                              NameCase{{u"X", u"Y"}, 2, {u"X", u"Y", u"Z"}},
                                                              NameCase{{u"X", u"Y"}, 5, {u"X", u"Y", u"Z"}},
                                                              NameCase{{u"X", u"Y"}, -3, {u"X", u"Y", u"Z"}},
                                                              NameCase{{}, 0, {u"Z"}})),
                         ownerAndCaseName);

using DeleteCategoryName = CategoryNames;

// The expected document is built as in the adding test, except for the case in which no name is
// left.
TEST_P(DeleteCategoryName, RemovesThatNameOrTheLastAndTheDomainStays) {
    Mdl_Rss_Ex module;
    Typ_RSS20Info expected = start();
    module.Fnc_SetRSS20Info(expected);
    ASSERT_TRUE(deleteName(module, owner(), nameCase().position));
    Typ_RSS20CategoryList& category = categoryIn(expected, owner());
    category = categoryOf(nameCase().expected);
    // categoryOf gives an empty array for no names, while the module leaves one blank name with a
    // count of 0. This holds both after the only name is removed and after a deletion from an
    // empty list.
    if (nameCase().expected.empty()) category.names.resize(1);  // the blank entry of no names
    EXPECT_EQ(module.Fnc_GetRSS20Info(), expected);
}

// Position 8 is not in use and removes the last name, as -1 does. The final case deletes from an
// empty list and still has to succeed.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteCategoryName,
                         ::testing::Combine(::testing::Values(Owner::Channel, Owner::Item1),
                                            ::testing::Values(NameCase{{u"X", u"Y", u"Z"}, -1, {u"X", u"Y"}},
                                                              NameCase{{u"X", u"Y", u"Z"}, 0, {u"Y", u"Z"}},
                                                              NameCase{{u"X", u"Y", u"Z"}, 1, {u"X", u"Z"}},
                                                              NameCase{{u"X", u"Y", u"Z"}, 8, {u"X", u"Y"}},
                                                              NameCase{{u"X"}, -1, {}}, NameCase{{}, 0, {}})),
                         ownerAndCaseName);

// ---- Edits that cannot be made ----------------------------------------------------------------------

TEST(Rss20EditingTest, AnItemCategoryEditOfAnItemNotInUseFailsWithoutChange) {
    // The item index is strict, unlike the name position: 3 is one past the last item, and -1 does
    // not stand for the first or last one.
    const Typ_RSS20Info start = documentWithItems({u"A", u"B", u"C"});
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS20Info(start);
    for (int32_t itemIndex : {3, -1, 100}) {
        EXPECT_FALSE(module.Fnc_AddRSS20ItemCategory(itemIndex, u"Z", -1));
        EXPECT_FALSE(module.Fnc_DeleteRSS20ItemCategory(itemIndex, -1));
    }
    // One comparison after all six attempts is enough, since a change made by any of them would
    // still be there.
    EXPECT_EQ(module.Fnc_GetRSS20Info(), start);
}

// Counts beyond their arrays are never read: the edit fails and the document stays as stored.
TEST(Rss20EditingTest, ACountBeyondItsArrayFailsWithoutChange) {
    // Three documents whose counts claim more than their arrays hold: four items for two, three
    // and five names for two, and one name for none.
    Typ_RSS20Info shortItems = documentWithItems({u"A", u"B"});
    shortItems.itemCount = 4;
    Typ_RSS20Info shortNames = documentWithItems({u"A", u"B"});
    shortNames.category.nameCount = 3;
    shortNames.items[1].category.nameCount = 5;
    Typ_RSS20Info oneNameWithoutArray;
    // The smallest such case. A deletion that looked only at the count would try to remove a name
    // that is not there.
    oneNameWithoutArray.category.nameCount = 1;

    // The start is held by reference, so the documents above must outlive the table. The edit is
    // wrapped in std::function because each lambda has a type of its own.
    struct Attempt {
        const char* name;
        const Typ_RSS20Info& start;
        std::function<bool(Mdl_Rss_Ex&)> edit;
    };
    // Several positions lie inside the claimed count but outside the array, such as item 3 of a
    // claimed four with two held. Others, such as adding at 1, are inside both and must fail too:
    // a wrong count refuses the edit as a whole.
    const Attempt attempts[] = {
        {"add item", shortItems, [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20Item(item(u"N"), 1); }},
        {"delete item", shortItems, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20Item(3); }},
        {"item category of a held item", shortItems,
         [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20ItemCategory(0, u"Z", -1); }},
        {"item category of an item not held", shortItems,
         [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20ItemCategory(3, -1); }},
        {"add channel name", shortNames, [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20ChannelCategory(u"Z", 0); }},
        {"delete channel name", shortNames, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20ChannelCategory(2); }},
        {"delete the only channel name", oneNameWithoutArray,
         [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20ChannelCategory(-1); }},
        {"add item name", shortNames, [](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20ItemCategory(1, u"Z", -1); }},
        {"delete item name", shortNames, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20ItemCategory(1, 4); }},
    };
    for (const Attempt& attempt : attempts) {
        // Adds the attempt's name to any failure below, since all rows share the same two
        // expectations.
        SCOPED_TRACE(attempt.name);
        Mdl_Rss_Ex module;
        module.Fnc_SetRSS20Info(attempt.start);
        EXPECT_FALSE(attempt.edit(module));
        EXPECT_EQ(module.Fnc_GetRSS20Info(), attempt.start);
    }
}

// Running out of memory at any point of an edit leaves either the old document (and false) or the
// finished one, never a part of the change. Answers how many allocations the edit needed, which is
// how often it was made to fail.
template <typename Edit>
long expectAllOrNothing(const Typ_RSS20Info& start, const Typ_RSS20Info& finished, Edit edit) {
    // Counts the failed rounds. If an edit needs three allocations, the rounds that allow 0, 1 and
    // 2 fail, the round that allows 3 succeeds, and the answer is 3.
    long failures = 0;
    for (long successes = 0;; ++successes) {
        // A new module in each round, so that nothing allocated or changed in a failed round can
        // help the next one.
        Mdl_Rss_Ex module;
        module.Fnc_SetRSS20Info(start);
        bool done;
        {
            // The inner block ends the forced failures before the document is fetched and
            // compared, because those steps allocate memory themselves.
            AllocationFailureAfter failAfter(successes);
            done = edit(module);
        }
        const Typ_RSS20Info now = module.Fnc_GetRSS20Info();
        // The first success ends the loop: with more memory allowed the edit would do the same
        // again.
        if (done) {
            EXPECT_EQ(now, finished);
            break;
        }
        ++failures;
        EXPECT_EQ(now, start) << "after " << successes << " allocations";
        EXPECT_EQ(module.lastFailure(), Failure::OutOfMemory) << "after " << successes << " allocations";
        // Stops at the first wrong outcome, so that one fault is not reported again for each
        // further round.
        if (now != start || module.lastFailure() != Failure::OutOfMemory) break;
    }
    return failures;
}

// An edit that names nothing in use is refused and says so; the next edit that succeeds clears it.
TEST(Rss20EditingTest, ARefusedEditLeavesItsReason) {
    // The document has one item, so index 3 names nothing and the edit is refused for that reason,
    // not for lack of memory.
    Mdl_Rss_Ex module;
    module.Fnc_SetRSS20Info(documentWithItems({u"A"}));
    EXPECT_FALSE(module.Fnc_AddRSS20ItemCategory(3, u"x", -1));
    EXPECT_EQ(module.lastFailure(), Failure::NoSuchElement);
    // Does two jobs: it shows that a success resets the reason to None, and it removes the only
    // item, so that index 0 is no longer in use for the next call.
    EXPECT_TRUE(module.Fnc_DeleteRSS20Item(0));
    EXPECT_EQ(module.lastFailure(), Failure::None);
    EXPECT_FALSE(module.Fnc_DeleteRSS20ItemCategory(0, 0));  // the only item is gone
    EXPECT_EQ(module.lastFailure(), Failure::NoSuchElement);
}

TEST(Rss20EditingTest, AnEditThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    const Typ_RSS20Info start = documentWithItems({u"A", u"B", u"C"});
    // Made before any allocation is made to fail.
    const Typ_RSS20Item n = item(u"N");
    // Longer than the buffer that common string implementations keep inside the object, so that
    // copying it needs an allocation which can fail.
    const std::u16string z = u"a category name long enough to live on the heap";

    Typ_RSS20Info itemAdded = start;
    // The expected document is built by hand with ordinary container calls. Position 1 puts the
    // new item between "A" and "B", and the count has to be raised separately.
    itemAdded.items.insert(itemAdded.items.begin() + 1, n);
    itemAdded.itemCount = 4;
    // A result above 0 matters as much as the comparisons inside: it proves that at least one
    // allocation was made to fail, and that the edit did not simply succeed at once.
    EXPECT_GT(expectAllOrNothing(start, itemAdded, [&](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20Item(n, 1); }), 0);

    Typ_RSS20Info itemDeleted = start;
    // The deletion below uses -1, which removes the last item, hence pop_back.
    itemDeleted.items.pop_back();
    itemDeleted.itemCount = 2;
    // The module shares its items with `start`, so even a deletion needs its own item list first.
    EXPECT_GT(expectAllOrNothing(start, itemDeleted, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20Item(-1); }), 0);

    Typ_RSS20Info nameAdded = start;
    // Item 2 is "C", whose own names are "C1" and "C2"; the added name goes last because of the
    // position -1.
    nameAdded.items[2].category = categoryOf({u"C1", u"C2", z});
    EXPECT_GT(expectAllOrNothing(start, nameAdded, [&](Mdl_Rss_Ex& m) { return m.Fnc_AddRSS20ItemCategory(2, z, -1); }),
              0);

    Typ_RSS20Info nameDeleted = start;
    // The channel starts with "X" and "Y", so removing name 0 leaves "Y", which has to move to the
    // front.
    nameDeleted.category = categoryOf({u"Y"});
    // Removing a name from the channel's own list moves the others down and needs no memory at all.
    EXPECT_EQ(expectAllOrNothing(start, nameDeleted, [](Mdl_Rss_Ex& m) { return m.Fnc_DeleteRSS20ChannelCategory(0); }),
              0);
}

}  // namespace
}  // namespace rssex
