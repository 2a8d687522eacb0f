// What the six cascading lists of the window show: one browser per format turns the selections of
// List1 .. ListN into the node they reach, and the window shows that node (the entries of the next
// list, or a value in Text2) or, for a data change, stores into it.
#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/record_text.hpp"
#include "core/text_list.hpp"

namespace rssex::window {

// The entries of one list: named ones, then a fixed word numbered from 0. The numbered texts are made
// only when asked for, so that the item list of a huge feed holds one word and a count.
class ListEntries {
public:
    ListEntries() = default;
    ListEntries(QStringList names) : names_(std::move(names)) {}  // NOLINT(google-explicit-constructor)
    // The word followed by each index from 0 to count - 1 ("Item0", "Item1", ...).
    static ListEntries numbered(QString word, int32_t count);

    qsizetype size() const { return names_.size() + numbered_; }
    QString operator[](qsizetype row) const;

    // What a numbered entry stands for (an item's title), made only when a row is drawn; it is shown
    // beside the entry, whose own text stays as it is.
    using Caption = std::function<QString(int32_t index)>;
    ListEntries withCaptions(Caption caption) &&;
    QString caption(qsizetype row) const;

private:
    QStringList names_;
    QString word_;
    qsizetype numbered_ = 0;
    Caption caption_;
};

// The entries a selection opens in the next list.
struct ChildList {
    ListEntries entries;
    bool selectFirst = false;  // entry 0 is selected at once (when there is one), which opens it in turn
};

// A text field of the shown copy: a text of its own, or an entry of a list of texts. Its value goes to
// Text2, and a data change stores into it.
struct TextField {
    RecordText* text = nullptr;
    TextList* list = nullptr;  // when `text` is null: entry `index` of this list
    size_t index = 0;

    std::u16string_view value() const { return text ? text->view() : (*list)[index]; }
    void store(std::u16string_view value) const {
        if (text)
            *text = value;
        else
            list->set(index, value);
    }
};

// A Boolean field of the shown copy (an RSS 2.0 skip flag): shown as "-1" or "0".
struct FlagField {
    bool* flag;
};

// A value that is only shown, made from the copy rather than held in it.
struct ShownText {
    std::u16string text;
};

// std::monostate: the selections lead nowhere, nothing is shown.
using BrowserNode = std::variant<std::monostate, ChildList, TextField, FlagField, ShownText>;

// The selected row of List1, List2, ... up to the list in question; -1 where nothing is selected.
using SelectionPath = std::vector<int>;

// Walks a selection path one list at a time.
class PathCursor {
public:
    explicit PathCursor(const SelectionPath& path) : path_(path) {}
    bool atEnd() const { return next_ >= path_.size(); }
    int next() { return atEnd() ? -1 : path_[next_++]; }

private:
    const SelectionPath& path_;
    size_t next_ = 0;
};

class ElementBrowser {
public:
    virtual ~ElementBrowser() = default;
    // List1's entries, filled by the format switch.
    virtual QStringList topEntries() const = 0;
    // The node that the selections reach. Throws std::out_of_range when a selection names an element
    // that the copy does not hold (a count larger than its array, or no selection where one is needed).
    virtual BrowserNode resolve(const SelectionPath& path) = 0;
    // The node a data change stores into; the same as resolve unless the format asks more.
    virtual BrowserNode target(const SelectionPath& path) { return resolve(path); }
};

// The fixed word followed by each index from 0 to count - 1 ("Item0", "Item1", ...); none for a count
// of 0 or less.
inline ListEntries numberedEntries(const QString& word, int32_t count) { return ListEntries::numbered(word, count); }

// Checked access by a list's row, for arrays whose count may disagree with their size: a reference to
// the record, or the text of a list of texts.
template <typename Array>
decltype(auto) element(Array& array, int index) {
    if (index < 0 || static_cast<size_t>(index) >= array.size()) throw std::out_of_range("no such element");
    return array[static_cast<size_t>(index)];
}

// The field of entry `index` of a list of texts, checked as element() checks.
inline TextField listEntry(TextList& list, int index) {
    element(std::as_const(list), index);
    return TextField{nullptr, &list, static_cast<size_t>(index)};
}

// The caption of each entry of a numbered list of records: a text of the record (its title), or none
// where the count runs past the array. The array is read when a row is drawn, so it must outlive the list
// (the window's copies do).
template <typename Array, typename Text>
ListEntries::Caption captionsOf(const Array& array, Text text) {
    return [&array, text](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= array.size()) return QString();
        return array.read(static_cast<size_t>(index), [&](const auto& record) {
            const std::u16string_view caption = text(record);
            return QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())).simplified();
        });
    };
}

}  // namespace rssex::window
