// Whole-record access to the three current documents.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Mdl_Rss_Ex.hpp"

#include "allocation_failure.hpp"

namespace rssex {
namespace {

// Checks that whole documents go into and come out of Mdl_Rss_Ex by value, also when memory runs
// out. Two builders make filled RSS records that depend only on the item count, so calling one
// again with the same count gives the expected value for a whole-record comparison. Each test
// creates its own library, so no document carries over from one test to the next.
Typ_RSS10Info rss10WithItems(int32_t count) {
    Typ_RSS10Info info;
    info.title = u"channel with a title long enough to live on the heap";
    for (int32_t i = 0; i < count; ++i) {
        Typ_RSS10Item item;
        // The digit tells the items apart, so a swapped or repeated item breaks equality. One
        // character is enough only for indexes 0 to 9, so keep count at 10 or less.
        item.title = u"item title long enough to live on the heap " + std::u16string(1, u'0' + i);
        item.dublinCore.subjectCount = 1;
        item.dublinCore.subjects = {{u"subject value long enough to live on the heap", u""}};
        info.items.push_back(item);
    }
    info.itemCount = count;
    return info;
}

Typ_RSS20Info rss20WithItems(int32_t count) {
    Typ_RSS20Info info;
    info.title = u"channel with a title long enough to live on the heap";
    // Sets one flag away from the others, so the comparison also covers the array of days.
    info.skipDays[2] = true;
    for (int32_t i = 0; i < count; ++i) {
        Typ_RSS20Item item;
        item.link = u"http://example.com/items/" + std::u16string(1, u'0' + i);
        item.category.nameCount = 1;
        item.category.names = {u"category name long enough to live on the heap"};
        info.items.push_back(item);
    }
    info.itemCount = count;
    return info;
}

TEST(StoreTest, DocumentsAreBlankBeforeAnyLoad) {
    Mdl_Rss_Ex library;
    EXPECT_EQ(library.Fnc_GetRSS10Info(), Typ_RSS10Info{});
    EXPECT_EQ(library.Fnc_GetRSS20Info(), Typ_RSS20Info{});
    // Comparing with a default record would still pass if the default count were not zero, so the
    // number is checked by itself.
    EXPECT_EQ(library.Fnc_GetRSS20Info().itemCount, 0);
    EXPECT_EQ(library.Fnc_GetAtomInfo(), Typ_AtomInfo{});
}

TEST(StoreTest, GetHandsOutACopyAndSetReplacesTheDocument) {
    Mdl_Rss_Ex library;
    ASSERT_TRUE(library.Fnc_SetRSS10Info(rss10WithItems(2)));

    Typ_RSS10Info copy = library.Fnc_GetRSS10Info();
    copy.title = u"new title";
    // Reaches through two nested arrays, so a copy that shared its inner data with the library
    // would show up in the next check.
    copy.items[1].dublinCore.subjects[0].value = u"new subject";
    EXPECT_EQ(library.Fnc_GetRSS10Info(), rss10WithItems(2));

    ASSERT_TRUE(library.Fnc_SetRSS10Info(copy));
    copy.title = u"changed after the set";
    copy.items[1].dublinCore.subjects[0].value = u"changed after the set";
    const Typ_RSS10Info stored = library.Fnc_GetRSS10Info();
    EXPECT_EQ(stored.title, u"new title");
    EXPECT_EQ(stored.items[1].dublinCore.subjects[0].value, u"new subject");

    // Edits in the library leave the copies handed out before them as they were.
    ASSERT_TRUE(library.Fnc_DeleteRSS10Item(0));
    ASSERT_TRUE(library.Fnc_AddRSS10Subject(Typ_DublinCoreSubject{u"added", u""}, 2, 0, -1));
    // The library has dropped an item by now, while the earlier copy still counts both.
    EXPECT_EQ(stored.itemCount, 2);
    EXPECT_EQ(stored.items[1].dublinCore.subjects[0].value, u"new subject");
    EXPECT_EQ(stored.items[1].dublinCore.subjectCount, copy.items[1].dublinCore.subjectCount);
}

TEST(StoreTest, EachSetReplacesOnlyItsOwnDocument) {
    Mdl_Rss_Ex library;
    ASSERT_TRUE(library.Fnc_SetRSS10Info(rss10WithItems(1)));
    ASSERT_TRUE(library.Fnc_SetRSS20Info(rss20WithItems(3)));
    ASSERT_TRUE(library.Fnc_ClearAtomInfo());

    EXPECT_EQ(library.Fnc_GetRSS10Info(), rss10WithItems(1));
    EXPECT_EQ(library.Fnc_GetRSS20Info(), rss20WithItems(3));
    EXPECT_EQ(library.Fnc_GetAtomInfo(), Typ_AtomInfo{});

    // A set replaces wholesale: nothing of the earlier document survives a set with a blank one.
    ASSERT_TRUE(library.Fnc_SetRSS20Info(Typ_RSS20Info{}));
    EXPECT_EQ(library.Fnc_GetRSS20Info(), Typ_RSS20Info{});
    EXPECT_EQ(library.Fnc_GetRSS10Info(), rss10WithItems(1));
}

// Setting never validates: counts that disagree with their arrays and blank unused entries are
// stored and handed back exactly as given.
TEST(StoreTest, InconsistentRecordsAreStoredUnchanged) {
    Mdl_Rss_Ex library;

    // One item is present but five are claimed, and the category claims three names that were
    // never filled in.
    Typ_RSS20Info tooFewItems = rss20WithItems(1);
    tooFewItems.itemCount = 5;
    tooFewItems.category.nameCount = 3;
    EXPECT_TRUE(library.Fnc_SetRSS20Info(tooFewItems));
    EXPECT_EQ(library.Fnc_GetRSS20Info(), tooFewItems);

    Typ_RSS10Info blankEntry;
    // Adds a blank item without touching itemCount, next to a negative subject count.
    blankEntry.items.resize(1);
    blankEntry.dublinCore.subjectCount = -1;
    EXPECT_TRUE(library.Fnc_SetRSS10Info(blankEntry));
    EXPECT_EQ(library.Fnc_GetRSS10Info(), blankEntry);
    EXPECT_EQ(library.Fnc_GetRSS10Info().items.size(), 1u);
}

// A set that runs out of memory at any point of its copy answers false and leaves the document it
// was to replace exactly as it was.
TEST(StoreTest, SetThatRunsOutOfMemoryLeavesTheDocumentUnchanged) {
    Mdl_Rss_Ex library;
    ASSERT_TRUE(library.Fnc_SetRSS10Info(rss10WithItems(1)));
    ASSERT_TRUE(library.Fnc_SetRSS20Info(rss20WithItems(1)));
    const Typ_RSS10Info rss10Before = library.Fnc_GetRSS10Info();
    const Typ_RSS20Info rss20Before = library.Fnc_GetRSS20Info();
    // Built before any failure is armed, so that only allocations made during the set can fail.
    const Typ_RSS10Info rss10Replacement = rss10WithItems(4);
    const Typ_RSS20Info rss20Replacement = rss20WithItems(4);

    long failures = 0;
    // Allows one more allocation on each pass until the set succeeds. If a set needed three, the
    // passes with 0, 1 and 2 would fail and the pass with 3 would end the loop with failures at 3.
    for (long successes = 0;; ++successes) {
        bool done;
        {
            // The inner block ends the guard's life before the checks below, which need working
            // allocation for their own copies.
            AllocationFailureAfter failAfter(successes);
            done = library.Fnc_SetRSS10Info(rss10Replacement);
        }
        if (done) break;
        ++failures;
        ASSERT_EQ(library.Fnc_GetRSS10Info(), rss10Before) << "after " << successes << " allocations";
    }
    // Without this, a set that never met a failed allocation would pass without testing anything.
    EXPECT_GT(failures, 0);
    EXPECT_EQ(library.Fnc_GetRSS10Info(), rss10Replacement);

    failures = 0;
    for (long successes = 0;; ++successes) {
        bool done;
        {
            AllocationFailureAfter failAfter(successes);
            done = library.Fnc_SetRSS20Info(rss20Replacement);
        }
        if (done) break;
        ++failures;
        ASSERT_EQ(library.Fnc_GetRSS20Info(), rss20Before) << "after " << successes << " allocations";
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(library.Fnc_GetRSS20Info(), rss20Replacement);
}

TEST(StoreTest, GetThatRunsOutOfMemoryAnswersABlankRecordWithoutThrowing) {
    Mdl_Rss_Ex library;
    ASSERT_TRUE(library.Fnc_SetRSS20Info(rss20WithItems(2)));

    // Starts out filled, so a blank result must come from the call and not from the initial value.
    Typ_RSS20Info got = rss20WithItems(1);
    {
        // With zero allocations allowed, the very first one fails.
        AllocationFailureAfter failAfter(0);
        got = library.Fnc_GetRSS20Info();
    }
    EXPECT_EQ(got, Typ_RSS20Info{});
    // The failed read must not have cost the library its stored document.
    EXPECT_EQ(library.Fnc_GetRSS20Info(), rss20WithItems(2));
}

}  // namespace
}  // namespace rssex
