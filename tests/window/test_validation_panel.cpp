// The validation panel lists every failure of the shown document, and choosing one selects its
// element in the lists.
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

#include "core/codes.hpp"
#include "validation_panel.hpp"
#include "window_test_support.hpp"

namespace rssex::window {
namespace {

using namespace testing_support;

Typ_RSS10Item rss10Item(std::u16string title, std::u16string link) {
    Typ_RSS10Item item;
    item.title = std::move(title);
    item.link = std::move(link);
    return item;
}

// A channel without a title, item 1 without a link, and item 2 whose subject 1 has a topic but no value.
Typ_RSS10Info brokenRss10() {
    Typ_RSS10Info info;
    info.about = u"http://example.jp/rss";
    info.link = u"http://example.jp/";
    info.description = u"説明";
    Typ_RSS10Item third = rss10Item(u"三", u"http://example.jp/3");
    third.dublinCore.subjectCount = 2;
    third.dublinCore.subjects = {Typ_DublinCoreSubject{u"港", u""}, Typ_DublinCoreSubject{u"", u"http://t.example/"}};
    info.itemCount = 3;
    info.items = {rss10Item(u"一", u"http://example.jp/1"), rss10Item(u"二", u""), third};
    return info;
}

class ValidationPanelTest : public WindowTest {
protected:
    std::vector<Typ_RuleFailure> failures;
    ValidationPanel panel;

    QTreeWidget* rows() { return panel.findChild<QTreeWidget*>(QStringLiteral("ValidationList")); }
    QString cell(int row, int column) { return rows()->topLevelItem(row)->text(column); }
};

TEST_F(ValidationPanelTest, ListsEveryFailureAndChoosingOneSelectsItsElement) {
    Typ_RSS10Info info = brokenRss10();
    ASSERT_TRUE(form.library().Fnc_SetRSS10Info(info));
    ASSERT_TRUE(form.Fnc_SetRSS10InfoControl());
    ASSERT_FALSE(form.library().Fnc_CollectRSS10Failures(failures));
    panel.showFailures(kFormatRss10, false, failures);

    ASSERT_EQ(rows()->topLevelItemCount(), 3);
    EXPECT_EQ(cell(0, 0), QString::number(static_cast<int>(Rule::Rss10ChannelTitleMissing)));
    EXPECT_EQ(cell(1, 0), QString::number(static_cast<int>(Rule::Rss10ItemLinkMissing)));
    EXPECT_EQ(cell(1, 2), QStringLiteral("1"));
    EXPECT_EQ(cell(2, 0), QString::number(static_cast<int>(Rule::Rss10ItemSubjectInvalid)));
    EXPECT_EQ(cell(2, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("1"));
    // The message is the window's message for the rule, on one line, without the numbers it puts on
    // lines of their own.
    EXPECT_EQ(cell(1, 1), QStringLiteral("item要素のlinkが設定されていません｡"));
    EXPECT_FALSE(cell(2, 1).contains(QStringLiteral("No")));
    EXPECT_FALSE(cell(2, 1).contains(QLatin1Char('\n')));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("ValidationSummary"))->text(),
              QStringLiteral("3件の問題があります。"));

    QSignalSpy chosen(&panel, &ValidationPanel::failureChosen);
    rows()->setCurrentItem(rows()->topLevelItem(2));
    ASSERT_EQ(chosen.size(), 1);
    const QList<QVariant> failure = chosen.takeFirst();
    EXPECT_EQ(failure.at(1).toInt(), 2);
    EXPECT_EQ(failure.at(2).toInt(), 1);

    ASSERT_TRUE(form.selectEntries(ruleElementSteps(failure.at(0).toInt(), 2, 1)));
    EXPECT_EQ(list(1)->text(list(1)->currentRow()), QStringLiteral("item"));
    EXPECT_EQ(list(2)->currentRow(), 2);
    EXPECT_EQ(list(3)->text(list(3)->currentRow()), QStringLiteral("Dubin Core"));
    EXPECT_EQ(list(4)->text(list(4)->currentRow()), QStringLiteral("subject"));
    EXPECT_EQ(list(5)->currentRow(), 1);

    // A channel rule selects the channel; a row past the list's end is not selected.
    ASSERT_TRUE(form.selectEntries(ruleElementSteps(static_cast<int>(Rule::Rss10ChannelTitleMissing), -1, -1)));
    EXPECT_EQ(list(1)->text(list(1)->currentRow()), QStringLiteral("channel"));
    EXPECT_FALSE(form.selectEntries(ruleElementSteps(static_cast<int>(Rule::Rss10ItemTitleMissing), 7, -1)));
}

TEST_F(ValidationPanelTest, SaysWhenTheDocumentPassesOrCannotBeChecked) {
    const auto summary = [&] { return panel.findChild<QLabel*>(QStringLiteral("ValidationSummary"))->text(); };
    panel.showFailures(kFormatRss20, true, {});
    EXPECT_EQ(summary(), QStringLiteral("問題はありません。"));
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    panel.showNotCheckable();
    EXPECT_EQ(summary(), QStringLiteral("この形式は検証できません。"));
    EXPECT_TRUE(ruleElementSteps(0, -1, -1).empty());
}

}  // namespace
}  // namespace rssex::window
