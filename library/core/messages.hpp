// Every text the editor shows for the write and editing commands, shared by the window and the
// command-line tool: the message of each rule code of the two checks, and the fixed texts of the read,
// write and editing commands.
// Line breaks inside messages are CR LF. The full-width "。" and the half-width "｡" are mixed on
// purpose; each text keeps the one it has always had.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/failure.hpp"

namespace rssex::messages {

// The message for a failed rule (a Rule number, see core/codes.hpp) of format 100 (RSS 1.0) or 200
// (RSS 2.0): for an item rule the item number on a line of its own first, for a subject rule the
// subject number on a last line of its own. Numbers are in decimal, negative ones with a minus sign.
// A code the format does not have, or any other format, gives the empty text.
std::u16string ruleMessage(int32_t format, int32_t code, int32_t itemNo, int32_t subjectNo);

// Read command.
inline constexpr std::u16string_view kNoFileGiven = u"ファイルが指定されていません。";
inline constexpr std::u16string_view kReadFailed = u"ファイルの読み込みに失敗しました。";

// Why a load or write failed, one short line; empty for Failure::None.
std::u16string_view failureReason(Failure failure);
// The message with the reason after it on the same line: "ファイルの読み込みに失敗しました。（ファイルが
// 見つかりません）". Without a reason the message alone.
std::u16string withReason(std::u16string_view message, Failure failure);

// Write command.
inline constexpr std::u16string_view kEnterOutputPath = u"作成するファイルのフルパス名を入力してください。";
// "ファイル:" / 'path' / "を作成します。" / "よろしいですか？"
std::u16string writeConfirmation(std::u16string_view path);
inline constexpr std::u16string_view kWritten = u"書き込みました。";
inline constexpr std::u16string_view kWriteFailed = u"書き込みに失敗しました。";
inline constexpr std::u16string_view kAtomNotWritable = u"Atomの書込みはできません。";

// Category buttons (RSS 2.0).
inline constexpr std::u16string_view kNewCategoryName = u"新しいCategory";
inline constexpr std::u16string_view kNoItemForCategoryAdd = u"categoryを追加するitemが選択されていません。";
inline constexpr std::u16string_view kNoItemForCategoryDelete = u"categoryを削除するitemが選択されていません。";
inline constexpr std::u16string_view kAskAddItemCategory = u"itemのカテゴリーを追加します。\r\nよろしいですか？";
inline constexpr std::u16string_view kAskAddChannelCategory = u"channelのカテゴリーを追加します。\r\nよろしいですか？";
inline constexpr std::u16string_view kAskDeleteItemCategory = u"itemのカテゴリーを削除します。\r\nよろしいですか？";
inline constexpr std::u16string_view kAskDeleteChannelCategory =
    u"channelのカテゴリーを削除します。\r\nよろしいですか？";

// Subject buttons (RSS 1.0).
inline constexpr std::u16string_view kNoItemForSubjectAdd = u"追加するitemを指定してください。";
inline constexpr std::u16string_view kNoItemForSubjectDelete = u"削除するitemを指定してください。";

}  // namespace rssex::messages
