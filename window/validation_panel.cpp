/*
 * Fills a table with one row per failure and a summary line above it, and reports the current row
 * through failureChosen. Each row carries its three numbers as data on column 0, so the signal
 * does not depend on the displayed texts. showFailures, showNotCheckable and clear each empty the
 * table first, so rows of an earlier result do not stay beside a new summary.
 */
#include "validation_panel.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/messages.hpp"

namespace rssex::window {

namespace {

// The order must match the header labels and the texts given to each row.
enum Column { CodeColumn, MessageColumn, ItemColumn, SubjectColumn };
constexpr int kCodeRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kSubjectRole = Qt::UserRole + 2;

QString numberText(const std::optional<int32_t>& number) { return number ? QString::number(*number) : QString(); }

// The rule's message on one line, without the lines that give its item and subject numbers: the panel
// has columns for them.
QString ruleText(int32_t format, const Typ_RuleFailure& failure) {
    // A number the failure lacks goes in as 0; if the message has a line for it, the filter below
    // drops that line.
    const std::u16string message =
        messages::ruleMessage(format, failure.code, failure.itemNo.value_or(0), failure.subjectNo.value_or(0));
    QStringList lines = QString::fromStdU16String(message).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) {
        return line.startsWith(QStringLiteral("item №:")) || line.startsWith(QStringLiteral("SubjectNo:"));
    });
    return lines.join(QLatin1Char(' '));
}

}  // namespace

ValidationPanel::ValidationPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ValidationPanel"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("ValidationSummary"));
    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("ValidationList"));
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setHeaderLabels(
        {QStringLiteral("コード"), QStringLiteral("メッセージ"), QStringLiteral("item"), QStringLiteral("subject")});
    rows_->header()->setStretchLastSection(false);
    rows_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would otherwise set this one back to
    // ResizeToContents.
    rows_->header()->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(summary_);
    layout->addWidget(rows_);

    connect(rows_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        // row is null when the list loses its current row, as when it is emptied.
        if (row)
            emit failureChosen(row->data(0, kCodeRole).toInt(), row->data(0, kItemRole).toInt(),
                               row->data(0, kSubjectRole).toInt());
    });
    clear();
}

void ValidationPanel::showFailures(int32_t format, bool passed, const std::vector<Typ_RuleFailure>& failures) {
    rows_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(failures.size()));
    for (const Typ_RuleFailure& failure : failures) {
        auto* row = new QTreeWidgetItem({QString::number(failure.code), ruleText(format, failure),
                                         numberText(failure.itemNo), numberText(failure.subjectNo)});
        row->setToolTip(MessageColumn, row->text(MessageColumn));
        row->setData(0, kCodeRole, failure.code);
        // -1 stands for no number, since 0 would be taken by ruleElementSteps as a row to select.
        row->setData(0, kItemRole, failure.itemNo.value_or(-1));
        row->setData(0, kSubjectRole, failure.subjectNo.value_or(-1));
        rows.append(row);
    }
    // The rows have no owner until here, where the tree takes them over; its clear() deletes them.
    rows_->addTopLevelItems(rows);
    // An empty list alone does not mean success, so passed is tested first: a count that disagrees
    // with its array also fails without rows.
    if (passed)
        summary_->setText(QStringLiteral("問題はありません。"));
    else if (failures.empty())
        summary_->setText(QStringLiteral("件数と一覧が合わないため検証できません。"));
    else
        summary_->setText(QStringLiteral("%1件の問題があります。").arg(failures.size()));
}

void ValidationPanel::showNotCheckable() {
    rows_->clear();
    summary_->setText(QStringLiteral("この形式は検証できません。"));
}

void ValidationPanel::clear() {
    rows_->clear();
    summary_->clear();
}

}  // namespace rssex::window
