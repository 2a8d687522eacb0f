// The window's own questions and messages beyond the library's: the questions that guard unsaved work,
// the write question for a file that is already there, and the refusal of a read-only file.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace rssex::window::texts {

inline constexpr std::u16string_view kLineBreak = u"\r\n";

// Closing with changes that were not written: write them, throw them away, or stay.
inline constexpr std::u16string_view kUnsavedChanges = u"変更が書き込まれていません。\r\n書き込みますか？";
inline constexpr std::u16string_view kWriteButton = u"書き込み";
inline constexpr std::u16string_view kDiscardButton = u"破棄";

// Leaving a value whose text in the data box was changed but not applied.
inline constexpr std::u16string_view kDataBoxEdited =
    u"データ欄の内容が要素に反映されていません。\r\n反映しますか？（キャンセルで編集を続けます）";
inline constexpr std::u16string_view kApplyButton = u"反映";

// The write question for a file that exists: the file that was read, or another one it replaces.
inline std::u16string overwriteConfirmation(std::u16string_view path) {
    return std::u16string(u"ファイル:\r\n'") + std::u16string(path) + u"'\r\nに上書きします。\r\nよろしいですか？";
}
inline std::u16string replaceConfirmation(std::u16string_view path) {
    return std::u16string(u"ファイル:\r\n'") + std::u16string(path) +
           u"'\r\nは既にあります（読み込んだファイルではありません）。\r\nこのファイルを置き換えます。\r\nよろしいです"
           u"か？";
}

// A write refused because the file may not be written.
inline std::u16string readOnlyRefusal(std::u16string_view path) {
    return std::u16string(u"ファイル:\r\n'") + std::u16string(path) +
           u"'\r\nは書き込みが許可されていない（読み取り専用の）ため、書き込みませんでした。\r\n"
           u"別の名前で書き込んでください。";
}

// Naming what a delete removes, put in front of its question: "item 3「朝市」を削除します。".
inline std::u16string deletionNotice(std::u16string_view kind, int index, std::u16string_view name) {
    return std::u16string(kind) + u" " + QString::number(index).toStdU16String() + u"「" + std::u16string(name) +
           u"」を削除します。";
}
inline constexpr std::u16string_view kAskSure = u"よろしいですか？";

inline QString qt(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace rssex::window::texts
