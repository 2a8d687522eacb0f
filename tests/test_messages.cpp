// The rule messages: where the item and subject numbers go, how they are written, and which codes
// have no message.
#include <gtest/gtest.h>

#include "core/messages.hpp"

namespace rssex::messages {
namespace {

// The row with code 12 passes both numbers, 4 and 5, and shows neither, so whether a number
// appears depends on the code and not on the arguments.
TEST(RuleMessage, ItemNumberLeadsAndSubjectNumberTrailsOnLinesOfTheirOwn) {
    // The subject number 9 is passed but must not show up, because this code's text only takes the
    // item number.
    EXPECT_EQ(ruleMessage(100, 22, 3, 9), u"item №:3\r\nitem要素のtitleが設定されていません｡");
    EXPECT_EQ(ruleMessage(100, 25, 2, 1), u"item №:2\r\nitem要素のDubin CoreのSubjectが異常です。\r\nSubjectNo:1");
    // Item number 7 is dropped here, while a subject number of 0 is still written out and not
    // treated as absent.
    EXPECT_EQ(ruleMessage(100, 34, 7, 0), u"image要素のDubin CoreのSubjectが異常です｡\r\nSubjectNo:0");
    EXPECT_EQ(ruleMessage(200, 200, 3, 5),
              u"item №:3\r\nchannel要素のitem要素のtitleとlinkの両方が設定されていません｡");
    EXPECT_EQ(ruleMessage(100, 12, 4, 5), u"channel要素のtitleが設定されていません｡");
}

TEST(RuleMessage, NumbersAreDecimalWithASignWhenNegative) {
    EXPECT_EQ(ruleMessage(100, 16, 0, -1), u"channel要素のDubin CoreのSubjectが異常です。\r\nSubjectNo:-1");
    EXPECT_EQ(ruleMessage(200, 204, 2147483647, 0),
              u"item №:2147483647\r\nchannel要素のitem要素のCategoryの名前が設定されていません｡");
    // The smallest 32-bit value is written as a subtraction because the literal 2147483648 does
    // not fit in an int before the minus sign is applied.
    EXPECT_EQ(ruleMessage(200, 201, -2147483647 - 1, 0),
              u"item №:-2147483648\r\nchannel要素のitem要素のenclosureが異常です｡");
}

TEST(RuleMessage, LineBreaksInsideATextAreCrLf) {
    EXPECT_EQ(ruleMessage(100, 19, 0, 0),
              u"channel要素のSyndicationのupdateFrequency値が不正です｡\r\n正の整数が指定されていません。");
}

TEST(RuleMessage, ThePartlySetTextInputHasItsOwnMessage) {
    EXPECT_EQ(ruleMessage(200, 120, 0, 0), u"channel要素のtextinput要素が設定されていない｡");
}

TEST(RuleMessage, CodesOutsideTheFormatsTableAreEmpty) {
    for (int32_t code : {0, 15, 20, 24, 47, 111}) EXPECT_EQ(ruleMessage(100, code, 0, 0), u"") << code;
    for (int32_t code : {0, 11, 110, 121, 199, 205}) EXPECT_EQ(ruleMessage(200, code, 0, 0), u"") << code;
    // The code stays at 111 so that only the format number varies between these checks.
    for (int32_t format : {0, 99, 10000}) EXPECT_EQ(ruleMessage(format, 111, 0, 0), u"") << format;
}

TEST(WriteConfirmation, QuotesThePathBetweenCrLfLines) {
    // The path holds non-ASCII characters and must come through unchanged between the single
    // quotes.
    EXPECT_EQ(writeConfirmation(u"/tmp/フィード.xml"),
              u"ファイル:\r\n'/tmp/フィード.xml'\r\nを作成します。\r\nよろしいですか？");
}

}  // namespace
}  // namespace rssex::messages
