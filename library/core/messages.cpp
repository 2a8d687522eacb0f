// The rule messages of the two checks, one table per format.
#include "core/messages.hpp"

#include <algorithm>
#include <span>

#include "core/codes.hpp"

namespace rssex::messages {

namespace {

// Which numbers a rule's message carries around its text.
enum class Numbers { None, Item, Subject, ItemAndSubject };

struct RuleText {
    int32_t code;
    Numbers numbers;
    std::u16string_view text;
};

constexpr RuleText kRss10Rules[] = {
    {11, Numbers::None, u"channel要素のaboutが設定されていません｡"},
    {12, Numbers::None, u"channel要素のtitleが設定されていません｡"},
    {13, Numbers::None, u"channel要素のlinkが設定されていません｡"},
    {14, Numbers::None, u"channel要素のdescriptionが設定されていません｡"},
    {16, Numbers::Subject, u"channel要素のDubin CoreのSubjectが異常です。"},
    {17, Numbers::None, u"channel要素のDubin Coreのdateが異常です｡"},
    {18, Numbers::None,
     u"channel要素のSyndicationのupdatePeriod値が不正です｡\r\n[hourly,daily,weekly,monthly,yearly]以外が設定されています。"},
    {19, Numbers::None, u"channel要素のSyndicationのupdateFrequency値が不正です｡\r\n正の整数が指定されていません。"},
    {21, Numbers::None, u"item要素が一つもありません｡"},
    {22, Numbers::Item, u"item要素のtitleが設定されていません｡"},
    {23, Numbers::Item, u"item要素のlinkが設定されていません｡"},
    {25, Numbers::ItemAndSubject, u"item要素のDubin CoreのSubjectが異常です。"},
    {26, Numbers::Item, u"item要素のDubin Coreのdateが異常です｡"},
    {31, Numbers::None, u"image要素のtitleが設定されていません｡"},
    {32, Numbers::None, u"image要素のurlが設定されていません｡"},
    {33, Numbers::None, u"image要素のlinkが設定されていません｡"},
    {34, Numbers::Subject, u"image要素のDubin CoreのSubjectが異常です｡"},
    {35, Numbers::None, u"image要素のDubin Coreのdateが異常です｡"},
    {41, Numbers::None, u"textinput要素のtitleが設定されていません｡"},
    {42, Numbers::None, u"textinput要素のdescriptionが設定されていません｡"},
    {43, Numbers::None, u"textinput要素のnameが設定されていません｡"},
    {44, Numbers::None, u"textinput要素のlinkが設定されていません｡"},
    {45, Numbers::Subject, u"textinput要素のDubin CoreのSubjectが異常です｡"},
    {46, Numbers::None, u"textinput要素のDubin Coreのdateが異常です｡"},
};

constexpr RuleText kRss20Rules[] = {
    {111, Numbers::None, u"channel要素のtitleが設定されていない。"},
    {112, Numbers::None, u"channel要素のlinkが設定されていない｡"},
    {113, Numbers::None, u"channel要素のdescriptionが設定されていない｡"},
    {114, Numbers::None, u"channel要素のpubDateが異常です｡"},
    {115, Numbers::None, u"channel要素のlastBuildDateが異常です｡"},
    {116, Numbers::None, u"channel要素のcloud要素が設定されていない｡"},
    {117, Numbers::None, u"channel要素のimage要素が設定されていない｡"},
    {118, Numbers::None, u"channel要素のimage要素のWidthが異常です｡"},
    {119, Numbers::None, u"channel要素のimage要素のHeightが異常です｡"},
    {120, Numbers::None, u"channel要素のtextinput要素が設定されていない｡"},
    {200, Numbers::Item, u"channel要素のitem要素のtitleとlinkの両方が設定されていません｡"},
    {201, Numbers::Item, u"channel要素のitem要素のenclosureが異常です｡"},
    {202, Numbers::Item, u"channel要素のitem要素のpubDateが異常です｡"},
    {203, Numbers::Item, u"channel要素のitem要素のsourceが異常です｡"},
    {204, Numbers::Item, u"channel要素のitem要素のCategoryの名前が設定されていません｡"},
};

constexpr std::u16string_view kLineBreak = u"\r\n";

std::u16string decimal(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::span<const RuleText> rulesOf(int32_t format) {
    switch (format) {
    case kFormatRss10: return kRss10Rules;
    case kFormatRss20: return kRss20Rules;
    default: return {};
    }
}

}  // namespace

std::u16string ruleMessage(int32_t format, int32_t code, int32_t itemNo, int32_t subjectNo) {
    try {
        const std::span<const RuleText> rules = rulesOf(format);
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const RuleText& r) { return r.code == code; });
        if (rule == rules.end()) return {};
        std::u16string message;
        if (rule->numbers == Numbers::Item || rule->numbers == Numbers::ItemAndSubject)
            message += u"item №:" + decimal(itemNo) + std::u16string(kLineBreak);
        message += rule->text;
        if (rule->numbers == Numbers::Subject || rule->numbers == Numbers::ItemAndSubject)
            message += std::u16string(kLineBreak) + u"SubjectNo:" + decimal(subjectNo);
        return message;
    } catch (...) {
        return {};
    }
}

std::u16string writeConfirmation(std::u16string_view path) {
    try {
        std::u16string text = u"ファイル:";
        text += kLineBreak;
        text += u'\'';
        text += path;
        text += u'\'';
        text += kLineBreak;
        text += u"を作成します。";
        text += kLineBreak;
        text += u"よろしいですか？";
        return text;
    } catch (...) {
        return {};
    }
}

std::u16string_view failureReason(Failure failure) {
    switch (failure) {
        case Failure::None: return u"";
        case Failure::FileMissing: return u"ファイルが見つかりません";
        case Failure::NotRegularFile: return u"通常のファイルではありません";
        case Failure::PermissionDenied: return u"ファイルを読む権限がありません";
        case Failure::EmptyFile: return u"ファイルが空です";
        case Failure::FileTooLarge: return u"ファイルが大きすぎます（2 GiB 以上）";
        case Failure::ReadError: return u"ファイルを読めませんでした";
        case Failure::DefaultFormatInvalid: return u"既定の形式が不正です";
        case Failure::NotAFeed: return u"RSS・Atomのフィードではありません";
        case Failure::TempFolderMissing: return u"一時フォルダがありません";
        case Failure::TempFolderFull: return u"一時フォルダに空きがありません";
        case Failure::TempFolderReadOnly: return u"一時フォルダに書き込めません";
        case Failure::TempFolderUnusable: return u"一時ファイルを扱えませんでした";
        case Failure::ConversionFailed: return u"文字コードを変換できませんでした";
        case Failure::NoOutputPath: return u"書き込み先が指定されていません";
        case Failure::RuleFailed: return u"フィードが形式の規則を満たしていません";
        case Failure::OutputFolderMissing: return u"書き込み先のフォルダがありません";
        case Failure::OutputPermissionDenied: return u"書き込む権限がありません";
        case Failure::OutputReadOnly: return u"書き込み先は読み取り専用です";
        case Failure::OutputIsFolder: return u"書き込み先がフォルダです";
        case Failure::DiskFull: return u"ディスクに空きがありません";
        case Failure::WriteError: return u"ファイルを書き込めませんでした";
        case Failure::OutOfMemory: return u"メモリが足りません";
        case Failure::Internal: return u"内部エラー";
    }
    return u"";
}

std::u16string withReason(std::u16string_view message, Failure failure) {
    std::u16string text(message);
    const std::u16string_view reason = failureReason(failure);
    if (!reason.empty()) text.append(u"（").append(reason).append(u"）");
    return text;
}

}  // namespace rssex::messages
