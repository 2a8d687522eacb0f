// The list of texts: texts come back as they went in, edits move only the text they touch, copies
// stay independent, and a failed change leaves the list as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "allocation_failure.hpp"
#include "core/text_list.hpp"

namespace rssex {
namespace {

// Drives TextList through construction, appending, copying, assignment, indexed writes, insertion,
// erasure and resizing, and reads the result back as a plain vector of strings. That reading goes
// through begin and end and allocates for itself, so the failure tests do it only after the scope
// that makes allocation fail has closed. Edits are run side by side on a list and on a vector,
// which makes the vector's behaviour the rule for the list's.
std::vector<std::u16string> elementsOf(const TextList& list) { return {list.begin(), list.end()}; }
using Texts = std::vector<std::u16string>;

TEST(TextList, elementsComeBackInOrderWhateverTheirLength) {
    // The empty text and the text of one zero unit differ only in length (0 and 1), so a list that
    // took a zero for an end would give back the same thing for both. U+1F600 adds a surrogate
    // pair, two units that must stay together.
    const std::vector<std::u16string> elements{u"<x/>", u"", u"<itunes:author>日本語 \U0001F600</itunes:author>",
                                               std::u16string(1, u'\0'), u"<y a=\"1\">\r\n</y>"};
    TextList list;
    for (const std::u16string& element : elements) list.push_back(element);
    EXPECT_EQ(list.size(), elements.size());
    EXPECT_EQ(elementsOf(list), elements);
    EXPECT_EQ(list.at(2), elements[2]);
    EXPECT_EQ(list.back(), elements.back());
    // Five texts have the indexes 0 to 4; at(5) must throw and not give the empty place after the
    // last text.
    EXPECT_THROW(list.at(elements.size()), std::out_of_range);
}

TEST(TextList, equalityGoesByTheElementsNotByWhereTheySplit) {
    TextList reserved;
    reserved.reserve(3, 30);  // storage made, nothing in it
    EXPECT_EQ(reserved, TextList{});
    EXPECT_EQ((TextList{u"<a/>", u"<b/>"}), (TextList{u"<a/>", u"<b/>"}));
    // Both sides hold the same eight units in a row. Only the split, 4 + 4 against 8, tells them
    // apart, so comparing the joined text alone would not do.
    EXPECT_NE((TextList{u"<a/>", u"<b/>"}), (TextList{u"<a/><b/>"}));
    // An empty text adds no units, only one to the count, and must still make the lists unequal.
    EXPECT_NE((TextList{u"<a/>"}), (TextList{u"<a/>", u""}));
}

TEST(TextList, copiesAreIndependent) {
    TextList original{u"<a/>"};
    TextList copy = original;
    copy.push_back(u"<b/>");
    // Assigns over a list that already holds a text. The append after it must show in original
    // only, so the two may not share storage.
    original = copy;
    original.push_back(u"<c/>");
    EXPECT_EQ(elementsOf(copy), (std::vector<std::u16string>{u"<a/>", u"<b/>"}));
    EXPECT_EQ(elementsOf(original), (std::vector<std::u16string>{u"<a/>", u"<b/>", u"<c/>"}));
}

TEST(TextList, aFailedAppendLeavesTheListAsItWas) {
    const std::u16string longElement(1000, u'x');  // more than the text's spare room
    for (const bool roomForItsEnd : {false, true}) {
        SCOPED_TRACE(roomForItsEnd ? "the text fails to grow" : "the list of ends fails to grow");
        TextList list{u"<a/>"};
        // Room for an end is reserved but no text units are asked for, so the first allocation to
        // fail is the growth of the text. Without the reserve it is the growth of the list of
        // ends.
        if (roomForItsEnd) list.reserve(1, 0);
        {
            const AllocationFailureAfter failing(0);
            EXPECT_THROW(list.push_back(longElement), std::bad_alloc);
        }
        EXPECT_EQ(elementsOf(list), (std::vector<std::u16string>{u"<a/>"}));
        // Appending again shows that no half-done step stayed behind: a leftover end or leftover
        // units would shift or lengthen this next text.
        list.push_back(u"<b/>");
        EXPECT_EQ(elementsOf(list), (std::vector<std::u16string>{u"<a/>", u"<b/>"}));
    }
}

// Each edit against the same edit of a std::vector, starting from texts of differing lengths, so that
// a wrong shift of the ends shows in every text after the one edited.
TEST(TextList, editsAgreeWithTheSameEditsOfAVector) {
    struct Edit {
        const char* name;
        std::function<void(TextList&)> onList;
        std::function<void(Texts&)> onVector;
    };
    const std::u16string longer(40, u'L');
    // Each start has four texts, so the indexes 0 to 2 and begin() + 2 exist. Two edits read from
    // the list they write to, l[0] = l[2] and the one that drops the first unit of l[2]; the
    // result must be as if the source had been copied first.
    const Edit edits[] = {
        {"set to a longer text", [&](TextList& l) { l[1] = longer; }, [&](Texts& v) { v[1] = longer; }},
        {"set to a shorter text", [](TextList& l) { l.set(2, u"s"); }, [](Texts& v) { v[2] = u"s"; }},
        {"set to as long a text", [](TextList& l) { l.at(0) = u"zz"; }, [](Texts& v) { v[0] = u"zz"; }},
        {"set to another entry", [](TextList& l) { l[0] = l[2]; }, [](Texts& v) { v[0] = v[2]; }},
        {"set to a part of itself", [](TextList& l) { l.set(2, l[2].view().substr(1)); },
         [](Texts& v) { v[2] = v[2].substr(1); }},
        {"insert at the front", [](TextList& l) { l.insert(l.begin(), u"new"); },
         [](Texts& v) { v.insert(v.begin(), u"new"); }},
        {"insert in the middle", [](TextList& l) { l.insert(l.begin() + 2, u""); },
         [](Texts& v) { v.insert(v.begin() + 2, u""); }},
        {"insert at the end", [](TextList& l) { l.insert(l.end(), u"end"); },
         [](Texts& v) { v.insert(v.end(), u"end"); }},
        {"erase the first", [](TextList& l) { l.erase(l.begin()); }, [](Texts& v) { v.erase(v.begin()); }},
        {"erase the middle", [](TextList& l) { l.erase(l.begin() + 1); }, [](Texts& v) { v.erase(v.begin() + 1); }},
        {"erase the last", [](TextList& l) { l.erase(l.end() - 1); }, [](Texts& v) { v.erase(v.end() - 1); }},
        {"resize down", [](TextList& l) { l.resize(1); }, [](Texts& v) { v.resize(1); }},
        {"resize up", [](TextList& l) { l.resize(5); }, [](Texts& v) { v.resize(5); }},
        {"resize to none", [](TextList& l) { l.resize(0); }, [](Texts& v) { v.resize(0); }},
    };
    // Short texts; texts whose ends pass a multiple of 65536 units near the edits, where a list keeps
    // the high bits of its ends; and a text longer than two such multiples.
    const Texts starts[] = {
        {u"ab", u"", u"日本語テキスト", u"x"},
        {std::u16string(65530, u'a'), u"", u"日本語テキスト", u"x"},
        {u"ab", std::u16string(140000, u'b'), u"日本語テキスト", u"x"},
    };
    // With the second start, setting text 1 to 40 units moves its end from 65530 to 65570, across
    // 65536, and the ends after it must follow.
    for (const Texts& start : starts) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(testing::Message() << edit.name << ", first text of " << start[0].size() << " units");
            TextList list(start.begin(), start.end());
            Texts expected = start;
            edit.onList(list);
            edit.onVector(expected);
            EXPECT_EQ(elementsOf(list), expected);
            // An edited list must also equal one built directly from the same texts, whatever
            // storage the edit left behind.
            EXPECT_EQ(list, TextList(expected.begin(), expected.end()));
        }
    }
    EXPECT_THROW(TextList{u"a"}.set(1, u"b"), std::out_of_range);
    EXPECT_EQ(elementsOf(TextList(2)), (Texts{u"", u""}));
}

TEST(TextList, aFailedEditLeavesTheListAsItWas) {
    const std::u16string longText(1000, u'x');  // more than any spare room
    // Growing to 10000 entries adds only empty texts, so here it is the number of entries and not
    // their length that calls for memory.
    const std::vector<std::pair<const char*, std::function<void(TextList&)>>> edits = {
        {"set", [&](TextList& l) { l.set(0, longText); }},
        {"insert", [&](TextList& l) { l.insert(l.begin() + 1, longText); }},
        {"resize", [](TextList& l) { l.resize(10000); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TextList list{u"<a/>", u"<b/>"};
        {
            const AllocationFailureAfter failing(0);
            EXPECT_THROW(edit(list), std::bad_alloc);
        }
        EXPECT_EQ(elementsOf(list), (Texts{u"<a/>", u"<b/>"}));
    }
}

}  // namespace
}  // namespace rssex
