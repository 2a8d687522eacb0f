/*
 * Shows entries in a single-selection list view, making texts and captions only when a row is
 * asked for. EntryList hands new entries to EntryModel, which announces the change to the view; a
 * change of the current row comes back from the selection model and is passed on as a row number.
 * Captions have a role of their own and join the text only for drawing, so text() returns the bare
 * entry.
 */
#include "entry_list.hpp"

#include <QItemSelectionModel>
#include <QSignalBlocker>

#include <utility>

namespace rssex::window {

int EntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    switch (role) {
        case Qt::DisplayRole: return entries_[index.row()];
        case Qt::ToolTipRole:
        case kCaptionRole: {
            const QString caption = entries_.caption(index.row());
            return caption.isEmpty() ? QVariant() : QVariant(caption);
        }
        default: return {};
    }
}

void CaptionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString caption = index.data(EntryModel::kCaptionRole).toString();
    if (!caption.isEmpty()) option->text += QStringLiteral("  ") + caption;
}

void EntryModel::setEntries(ListEntries entries) {
    clear();
    // An empty list has no last row to announce: the range would run from 0 to -1.
    if (entries.size() == 0) return;
    beginInsertRows({}, 0, static_cast<int>(entries.size() - 1));
    entries_ = std::move(entries);
    endInsertRows();
}

void EntryModel::clear() {
    beginResetModel();
    entries_ = {};
    endResetModel();
}

EntryList::EntryList(QWidget* parent) : QListView(parent), entries_(new EntryModel(this)) {
    // Every entry is one line of the list's font: measuring the first row measures them all.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(entries_);
    setItemDelegate(new CaptionDelegate(this));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Stored before the signal goes out, because a receiver may read previousRow() to
                // put the selection back.
                previousRow_ = previous.row();
                emit currentRowChanged(current.row());
            });
}

int EntryList::count() const { return entries_->rowCount(); }

int EntryList::currentRow() const { return currentIndex().row(); }

void EntryList::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(entries_->index(row), QItemSelectionModel::ClearAndSelect);
}

void EntryList::restoreRow(int row) {
    // Blocks only this widget's own signals; the selection model still updates the view and
    // previousRow_.
    const QSignalBlocker quiet(this);
    setCurrentRow(row);
}

QString EntryList::text(int row) const { return entries_->data(entries_->index(row)).toString(); }

void EntryList::setEntries(ListEntries entries) { entries_->setEntries(std::move(entries)); }

void EntryList::clear() { entries_->clear(); }

}  // namespace rssex::window
