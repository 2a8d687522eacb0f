// The rule messages of the two checks, in one table.
#include "core/messages.hpp"

#include <algorithm>

#include "core/codes.hpp"

namespace rssex::messages {

namespace {

// Which numbers a rule's message carries around its text.
enum class Numbers { None, Item, Subject, ItemAndSubject };

// One row of the table below. The pair of format and rule is the key that ruleText() looks for;
// numbers tells message() which lines to put around the text. The text itself never holds a
// number, so each row stays a constant.
struct RuleText {
    int32_t format;
    Rule rule;
    // Picks which of the caller's two numbers are used; the others are ignored, so a caller may
    // pass any value for them.
    Numbers numbers;
    // A view of a string literal, which lives as long as the program, so a row owns nothing and
    // can be copied or pointed to freely.
    std::u16string_view text;
};

// Lookup takes the first row that matches, so a pair of format and rule must stand here once: a
// second row for it would never be reached. The order of the rows has no other effect. A rule
// without a row here yields the empty text. Two of the RSS 1.0 texts hold a line break of their
// own, so even a message without numbers may span lines.
constexpr RuleText kRuleTexts[] = {
    {kFormatRss10, Rule::Rss10ChannelAboutMissing, Numbers::None, u"channel要素のaboutが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ChannelTitleMissing, Numbers::None, u"channel要素のtitleが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ChannelLinkMissing, Numbers::None, u"channel要素のlinkが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ChannelDescriptionMissing, Numbers::None,
     u"channel要素のdescriptionが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ChannelSubjectInvalid, Numbers::Subject, u"channel要素のDubin CoreのSubjectが異常です。"},
    {kFormatRss10, Rule::Rss10ChannelDateInvalid, Numbers::None, u"channel要素のDubin Coreのdateが異常です｡"},
    {kFormatRss10, Rule::Rss10ChannelUpdatePeriodInvalid, Numbers::None,
     u"channel要素のSyndicationのupdatePeriod値が不正です｡\r\n[hourly,daily,weekly,monthly,yearly]"
     u"以外が設定されています。"},
    {kFormatRss10, Rule::Rss10ChannelUpdateFrequencyInvalid, Numbers::None,
     u"channel要素のSyndicationのupdateFrequency値が不正です｡\r\n正の整数が指定されていません。"},
    {kFormatRss10, Rule::Rss10NoItem, Numbers::None, u"item要素が一つもありません｡"},
    {kFormatRss10, Rule::Rss10ItemTitleMissing, Numbers::Item, u"item要素のtitleが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ItemLinkMissing, Numbers::Item, u"item要素のlinkが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ItemSubjectInvalid, Numbers::ItemAndSubject,
     u"item要素のDubin CoreのSubjectが異常です。"},
    {kFormatRss10, Rule::Rss10ItemDateInvalid, Numbers::Item, u"item要素のDubin Coreのdateが異常です｡"},
    {kFormatRss10, Rule::Rss10ImageTitleMissing, Numbers::None, u"image要素のtitleが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ImageUrlMissing, Numbers::None, u"image要素のurlが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ImageLinkMissing, Numbers::None, u"image要素のlinkが設定されていません｡"},
    {kFormatRss10, Rule::Rss10ImageSubjectInvalid, Numbers::Subject, u"image要素のDubin CoreのSubjectが異常です｡"},
    {kFormatRss10, Rule::Rss10ImageDateInvalid, Numbers::None, u"image要素のDubin Coreのdateが異常です｡"},
    {kFormatRss10, Rule::Rss10TextInputTitleMissing, Numbers::None, u"textinput要素のtitleが設定されていません｡"},
    {kFormatRss10, Rule::Rss10TextInputDescriptionMissing, Numbers::None,
     u"textinput要素のdescriptionが設定されていません｡"},
    {kFormatRss10, Rule::Rss10TextInputNameMissing, Numbers::None, u"textinput要素のnameが設定されていません｡"},
    {kFormatRss10, Rule::Rss10TextInputLinkMissing, Numbers::None, u"textinput要素のlinkが設定されていません｡"},
    {kFormatRss10, Rule::Rss10TextInputSubjectInvalid, Numbers::Subject,
     u"textinput要素のDubin CoreのSubjectが異常です｡"},
    {kFormatRss10, Rule::Rss10TextInputDateInvalid, Numbers::None, u"textinput要素のDubin Coreのdateが異常です｡"},

    {kFormatRss20, Rule::Rss20ChannelTitleMissing, Numbers::None, u"channel要素のtitleが設定されていない。"},
    {kFormatRss20, Rule::Rss20ChannelLinkMissing, Numbers::None, u"channel要素のlinkが設定されていない｡"},
    {kFormatRss20, Rule::Rss20ChannelDescriptionMissing, Numbers::None, u"channel要素のdescriptionが設定されていない｡"},
    {kFormatRss20, Rule::Rss20ChannelPubDateInvalid, Numbers::None, u"channel要素のpubDateが異常です｡"},
    {kFormatRss20, Rule::Rss20ChannelLastBuildDateInvalid, Numbers::None, u"channel要素のlastBuildDateが異常です｡"},
    {kFormatRss20, Rule::Rss20CloudIncomplete, Numbers::None, u"channel要素のcloud要素が設定されていない｡"},
    {kFormatRss20, Rule::Rss20ImageIncomplete, Numbers::None, u"channel要素のimage要素が設定されていない｡"},
    {kFormatRss20, Rule::Rss20ImageWidthInvalid, Numbers::None, u"channel要素のimage要素のWidthが異常です｡"},
    {kFormatRss20, Rule::Rss20ImageHeightInvalid, Numbers::None, u"channel要素のimage要素のHeightが異常です｡"},
    {kFormatRss20, Rule::Rss20TextInputIncomplete, Numbers::None, u"channel要素のtextinput要素が設定されていない｡"},
    {kFormatRss20, Rule::Rss20ItemTitleAndLinkMissing, Numbers::Item,
     u"channel要素のitem要素のtitleとlinkの両方が設定されていません｡"},
    {kFormatRss20, Rule::Rss20ItemEnclosureIncomplete, Numbers::Item, u"channel要素のitem要素のenclosureが異常です｡"},
    {kFormatRss20, Rule::Rss20ItemPubDateInvalid, Numbers::Item, u"channel要素のitem要素のpubDateが異常です｡"},
    {kFormatRss20, Rule::Rss20ItemSourceIncomplete, Numbers::Item, u"channel要素のitem要素のsourceが異常です｡"},
    {kFormatRss20, Rule::Rss20ItemCategoryNameMissing, Numbers::Item,
     u"channel要素のitem要素のCategoryの名前が設定されていません｡"},
};

constexpr std::u16string_view kLineBreak = u"\r\n";

// std::to_string gives only ASCII digits and perhaps a leading minus sign, and each of these has
// the same value as a UTF-16 unit, so widening char by char is enough: -12 becomes u"-12".
std::u16string decimal(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Scans the table from the top and returns a pointer into it, valid for the whole run, or null
// when no row has both the format and the code.
const RuleText* ruleText(int32_t format, int32_t code) {
    const auto row = std::find_if(std::begin(kRuleTexts), std::end(kRuleTexts), [&](const RuleText& r) {
        // The row's rule is turned into a number, not the code into a Rule, so any integer a
        // caller passes can be compared, even one that names no rule.
        return r.format == format && static_cast<int32_t>(r.rule) == code;
    });
    // The end position points at no row and must not be read, so it becomes null, which
    // ruleMessage() tests for.
    return row == std::end(kRuleTexts) ? nullptr : row;
}

// Puts the item line before the text and the subject line after it. With ItemAndSubject, item 3
// and subject 2 the result is "item №:3", CR LF, the text, CR LF, "SubjectNo:2". No line break
// follows the last line.
std::u16string message(const RuleText& rule, int32_t itemNo, int32_t subjectNo) {
    std::u16string message;
    if (rule.numbers == Numbers::Item || rule.numbers == Numbers::ItemAndSubject)
        message += u"item №:" + decimal(itemNo) + std::u16string(kLineBreak);
    message += rule.text;
    // The break comes before the number here, as the text does not end in one. kLineBreak is
    // copied into a string because C++20 has no + for a string and a view.
    if (rule.numbers == Numbers::Subject || rule.numbers == Numbers::ItemAndSubject)
        message += std::u16string(kLineBreak) + u"SubjectNo:" + decimal(subjectNo);
    return message;
}

}  // namespace

// Building the text allocates, and an exception from that ends here as an empty text. An empty
// result therefore means either an unknown pair or a failed allocation.
std::u16string ruleMessage(int32_t format, int32_t code, int32_t itemNo, int32_t subjectNo) {
    try {
        const RuleText* rule = ruleText(format, code);
        return rule ? message(*rule, itemNo, subjectNo) : std::u16string();
    } catch (...) {
        return {};
    }
}

// Builds four lines with the path in single quotes on the second, taken as it is, without
// escaping. Like ruleMessage(), it gives the empty text when an allocation fails.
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

// Returns views of literals and allocates nothing, so it can still give the reason for
// OutOfMemory. The switch has no default label, which lets a compiler warn when a new Failure has
// no case.
std::u16string_view failureReason(Failure failure) {
    switch (failure) {
        case Failure::None: return u"";
        case Failure::FileMissing: return u"ファイルが見つかりません";
        case Failure::NotRegularFile: return u"通常のファイルではありません";
        case Failure::PermissionDenied: return u"ファイルを読む権限がありません";
        case Failure::EmptyFile: return u"ファイルが空です";
        // The size is part of the fixed text and is not computed from any limit, so the two have
        // to be changed together.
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
        case Failure::NoSuchElement: return u"指定された要素がありません";
        case Failure::OutOfMemory: return u"メモリが足りません";
        case Failure::Internal: return u"内部エラー";
    }
    // Reached only by a value that matches no case; withReason() then adds nothing, as for None.
    return u"";
}

// For kWriteFailed and DiskFull this gives "書き込みに失敗しました。（ディスクに空きがありません）". Nothing is caught here,
// so a failed allocation reaches the caller as an exception, unlike in the two builders above.
std::u16string withReason(std::u16string_view message, Failure failure) {
    std::u16string text(message);
    const std::u16string_view reason = failureReason(failure);
    // Without this test a failure that has no reason would leave an empty pair of brackets after
    // the message.
    if (!reason.empty()) text.append(u"（").append(reason).append(u"）");
    return text;
}

}  // namespace rssex::messages
