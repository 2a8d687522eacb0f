// The one-word text of the record fields: every text keeps each of its units, whether it is held
// inline or in a block, and copies and changes behave as with std::u16string.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "allocation_failure.hpp"
#include "core/record_text.hpp"

namespace rssex {
namespace {

// Lengths around the inline limit, with the units a naive copy would lose or cut: NUL, a surrogate
// pair, a unit with every bit set.
const std::vector<std::u16string> kTexts = {
    u"",
    u"a",
    std::u16string(1, u'\0'),
    u"\xD83D\xDE00",
    u"ab\xFFFF",
    u"abcd",
    std::u16string(u"x\0y\0z", 5),
    u"日本語のタイトル、長めのもの。",
    std::u16string(10000, u'\x3042'),
};

TEST(RecordText, holdsEveryUnitOfTextsOfEveryLength) {
    static_assert(sizeof(RecordText) == 8);
    for (const std::u16string& text : kTexts) {
        const RecordText held(text);
        EXPECT_EQ(held.size(), text.size());
        EXPECT_EQ(held.empty(), text.empty());
        EXPECT_EQ(held.view(), text);
        EXPECT_EQ(held.str(), text);
        EXPECT_NE(held.data(), nullptr);
    }
}

TEST(RecordText, copiesAreIndependentAndMovesLeaveAnEmptyText) {
    for (const std::u16string& text : kTexts) {
        if (text.empty()) continue;
        RecordText original(text);
        RecordText copy = original;
        copy[0] = u'#';
        EXPECT_EQ(original.view(), text);
        EXPECT_EQ(copy.view().substr(1), std::u16string_view(text).substr(1));

        RecordText moved = std::move(original);
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
        original = moved;
        EXPECT_EQ(original, moved);
    }
}

TEST(RecordText, changesGiveWhatTheStandardStringGives) {
    for (const std::u16string& base : kTexts) {
        for (const std::u16string& added : kTexts) {
            RecordText text(base);
            std::u16string expected = base;
            text += added;
            expected += added;
            EXPECT_EQ(text.view(), expected);
            text.push_back(u'!');
            expected.push_back(u'!');
            EXPECT_EQ(text.view(), expected);
        }
        // Assigning a part of the text itself reads the part before the old text goes.
        RecordText text(base);
        text = text.view().substr(text.size() / 2);
        EXPECT_EQ(text.view(), std::u16string_view(base).substr(base.size() / 2));
        text.clear();
        EXPECT_TRUE(text.empty());
    }
}

TEST(RecordText, comparesAndSearchesAsItsUnits) {
    for (const std::u16string& a : kTexts) {
        for (const std::u16string& b : kTexts) {
            EXPECT_EQ(RecordText(a) == RecordText(b), a == b);
            EXPECT_EQ(RecordText(a) < RecordText(b), a < b);
            EXPECT_EQ(RecordText(a) == b, a == b);
        }
    }
    const RecordText text(u"category/name/more");
    EXPECT_EQ(text.find(u'/'), 8u);
    EXPECT_EQ(text.rfind(u"/"), 13u);
    EXPECT_EQ(text.substr(9, 4), u"name");
    EXPECT_TRUE(text.starts_with(u"cat"));
    EXPECT_EQ(u"<" + text + u">", u"<category/name/more>");
}

TEST(RecordText, aFailedAllocationLeavesTheTextAsItWas) {
    RecordText text(u"the old value");
    const std::u16string longer(100, u'x');
    {
        const AllocationFailureAfter failing(0);
        EXPECT_THROW(text = longer, std::bad_alloc);
        EXPECT_THROW(text += u"more", std::bad_alloc);
    }
    EXPECT_EQ(text.view(), u"the old value");
}

TEST(RecordText, printsAsUtf8) { EXPECT_EQ(::testing::PrintToString(RecordText(u"日本 a")), "日本 a"); }

}  // namespace
}  // namespace rssex
