// Lists made from the records' field tables: a record's list has one entry per field, in table order,
// named as the table says the window shows it. Counts have no entry (an array lists its entries under
// its own), and a browser may leave out the fields it shows in another list.
#pragma once

#include <QStringList>

#include <algorithm>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/fields.hpp"
#include "element_browser.hpp"

namespace rssex::window {

using FieldNames = std::span<const std::u16string_view>;

inline QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Kept elements are listed after the fields, one entry each (see keptEntries); the other optional
// fields are the library's own bookkeeping.
template <typename AField>
bool isListed(const AField& field, FieldNames shownElsewhere) {
    return AField::kind != FieldKind::Count && !field.optional &&
           std::find(shownElsewhere.begin(), shownElsewhere.end(), field.name.wide()) == shownElsewhere.end();
}

// The elements a record keeps beyond its fields (its "kept" field), or none.
template <typename Record>
const Typ_KeptElements* keptOf(const Record& record) {
    const Typ_KeptElements* kept = nullptr;
    forEachField(record, [&](const auto& field, const auto& value) {
        if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::Kept)
            if (field.name.ascii() == "kept") kept = &value;
    });
    return kept;
}

inline QStringList keptEntries(const Typ_KeptElements& kept) {
    QStringList entries;
    // Each is listed under the name in its start tag (`itunes:author`).
    for (std::u16string_view element : kept.elements) entries.push_back(qtText(keptElementName(element)));
    return entries;
}

template <typename Record>
QStringList keptEntries(const Record& record) {
    const Typ_KeptElements* kept = keptOf(record);
    return kept ? keptEntries(*kept) : QStringList();
}

// The kept entries of an array's element, none when the array does not hold it.
template <typename Array>
QStringList keptEntriesAt(const Array& array, int index) {
    if (index < 0 || static_cast<size_t>(index) >= array.size()) return {};
    return array.read(static_cast<size_t>(index), [](const auto& record) { return keptEntries(record); });
}

template <typename Record>
QStringList fieldEntries(FieldNames shownElsewhere = {}) {
    QStringList entries;
    forEachFieldOf<Record>([&](const auto& field) {
        if (isListed(field, shownElsewhere)) entries.push_back(qtText(field.entryName()));
    });
    return entries;
}

// The node of the field on `row` of the record's list: show(field, member) where member() reaches the
// field, so that the record itself is reached only when the field's node needs it. Nothing when no
// field is on that row.
template <typename Record, typename RecordAccess, typename Show>
BrowserNode showFieldRow(RecordAccess&& record, int row, Show&& show, FieldNames shownElsewhere = {}) {
    BrowserNode node;
    int listed = 0;
    forEachFieldOf<Record>([&](const auto& field) {
        if (!isListed(field, shownElsewhere) || listed++ != row) return;
        node = show(
            field, [&]() -> auto& { return record().*field.member; });
    });
    // The rows after the fields show the kept elements as they stand; they cannot be changed.
    if (row >= listed) {
        if (const Typ_KeptElements* kept = keptOf(record());
            kept && static_cast<size_t>(row - listed) < kept->elements.size())
            return ShownText{std::u16string(kept->elements[static_cast<size_t>(row - listed)])};
    }
    return node;
}

// A generic text record under one entry: one row per text, named by its role, then the elements kept
// beside it, if any.
template <typename Text>
BrowserNode textPartRows(Text& text, TextRoles roles, PathCursor& at, bool selectFirst,
                         const Typ_KeptElements* kept = nullptr) {
    if (at.atEnd()) {
        QStringList entries;
        for (std::u16string_view role : roles) entries.push_back(qtText(role));
        if (kept) entries += keptEntries(*kept);
        return ChildList{entries, selectFirst};
    }
    const auto parts = textParts(text);
    const int row = at.next();
    if (row < 0) return {};
    if (static_cast<size_t>(row) < parts.size()) return TextField{parts[static_cast<size_t>(row)]};
    const size_t keptRow = static_cast<size_t>(row) - parts.size();
    if (kept && keptRow < kept->elements.size()) return ShownText{std::u16string(kept->elements[keptRow])};
    return {};
}

}  // namespace rssex::window
