// The window's list boxes: List1 .. List6 show the entries a browser gives, through a model that makes
// an entry's text only when a row is drawn or asked for, with rows of one height, so that a list of
// hundreds of thousands of items costs no more to fill than a list of three.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "element_browser.hpp"

namespace rssex::window {

class EntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The caption of an entry (an item's title), also its tool tip.
    static constexpr int kCaptionRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const ListEntries& entries() const { return entries_; }
    // Empties the model and then inserts the new rows, as a list widget's clear and add do.
    void setEntries(ListEntries entries);
    void clear();

private:
    ListEntries entries_;
};

// Draws an entry with its caption after it ("item3  朝市のお知らせ"); the entry's text is unchanged.
class CaptionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A single-selection list of entries, asked as a list widget is: by row, with the current row
// reported whenever it changes, by a click or by code.
class EntryList : public QListView {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent = nullptr);

    int count() const;
    int currentRow() const;
    // -1 leaves no entry current or selected.
    void setCurrentRow(int row);
    QString text(int row) const;

    void setEntries(ListEntries entries);
    void clear();

    // The row that was current before the last change; -1 when none was.
    int previousRow() const { return previousRow_; }
    // Makes a row current without reporting it.
    void restoreRow(int row);

signals:
    void currentRowChanged(int row);

private:
    int previousRow_ = -1;
    EntryModel* entries_;
};

}  // namespace rssex::window
