// The list of kept elements: elements come back as they went in, copies stay independent, and a
// failed append leaves the list as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_failure.hpp"
#include "core/kept_element_list.hpp"

namespace rssex {
namespace {

// Copying through the iterators lets the tests compare contents without relying on the list's own
// equality operator.
std::vector<std::u16string> elementsOf(const KeptElementList& list) { return {list.begin(), list.end()}; }

TEST(KeptElementList, elementsComeBackInOrderWhateverTheirLength) {
    // The samples include an empty element, a character that takes two UTF-16 units and a lone
    // null unit, so lengths must be kept exactly and no element may end at a null.
    const std::vector<std::u16string> elements{u"<x/>", u"", u"<itunes:author>日本語 \U0001F600</itunes:author>",
                                               std::u16string(1, u'\0'), u"<y a=\"1\">\r\n</y>"};
    KeptElementList list;
    for (const std::u16string& element : elements) list.push_back(element);
    EXPECT_EQ(list.size(), elements.size());
    EXPECT_EQ(elementsOf(list), elements);
    EXPECT_EQ(list.at(2), elements[2]);
    EXPECT_EQ(list.back(), elements.back());
    // With five elements the valid indexes are 0 to 4, so 5 is the first that must throw.
    EXPECT_THROW(list.at(elements.size()), std::out_of_range);
}

TEST(KeptElementList, equalityGoesByTheElementsNotByWhereTheySplit) {
    KeptElementList reserved;
    reserved.reserve(3, 30);  // storage made, nothing in it
    EXPECT_EQ(reserved, KeptElementList{});
    EXPECT_EQ((KeptElementList{u"<a/>", u"<b/>"}), (KeptElementList{u"<a/>", u"<b/>"}));
    // Both sides hold the same eight characters in a row, so only the boundary between elements
    // tells them apart.
    EXPECT_NE((KeptElementList{u"<a/>", u"<b/>"}), (KeptElementList{u"<a/><b/>"}));
    // An empty element adds no text but still counts.
    EXPECT_NE((KeptElementList{u"<a/>"}), (KeptElementList{u"<a/>", u""}));
}

TEST(KeptElementList, copiesAreIndependent) {
    KeptElementList original{u"<a/>"};
    KeptElementList copy = original;
    copy.push_back(u"<b/>");
    // Assigning replaces contents already there, and the next append to the original must not
    // reach the copy.
    original = copy;
    original.push_back(u"<c/>");
    EXPECT_EQ(elementsOf(copy), (std::vector<std::u16string>{u"<a/>", u"<b/>"}));
    EXPECT_EQ(elementsOf(original), (std::vector<std::u16string>{u"<a/>", u"<b/>", u"<c/>"}));
}

TEST(KeptElementList, aFailedAppendLeavesTheListAsItWas) {
    const std::u16string longElement(1000, u'x');  // more than the text's spare room
    for (const bool roomForItsEnd : {false, true}) {
        SCOPED_TRACE(roomForItsEnd ? "the text fails to grow" : "the list of ends fails to grow");
        KeptElementList list{u"<a/>"};
        // Room for one more end, but none for text, moves the failure on to the text's growth.
        if (roomForItsEnd) list.reserve(1, 0);
        {
            // The inner scope ends the forced failure before the checks below, which allocate
            // themselves.
            const AllocationFailureAfter failing(0);
            EXPECT_THROW(list.push_back(longElement), std::bad_alloc);
        }
        EXPECT_EQ(elementsOf(list), (std::vector<std::u16string>{u"<a/>"}));
        // A stray end or leftover text from the failed append would show up in this next one.
        list.push_back(u"<b/>");
        EXPECT_EQ(elementsOf(list), (std::vector<std::u16string>{u"<a/>", u"<b/>"}));
    }
}

}  // namespace
}  // namespace rssex
