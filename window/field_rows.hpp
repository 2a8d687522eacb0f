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

template <typename AField>
bool isListed(const AField& field, FieldNames shownElsewhere) {
    return AField::kind != FieldKind::Count &&
           std::find(shownElsewhere.begin(), shownElsewhere.end(), field.name.wide()) == shownElsewhere.end();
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
    return node;
}

// A generic text record under one entry: one row per text, named by its role.
template <typename Text>
BrowserNode textPartRows(Text& text, TextRoles roles, PathCursor& at, bool selectFirst) {
    if (at.atEnd()) {
        QStringList entries;
        for (std::u16string_view role : roles) entries.push_back(qtText(role));
        return ChildList{entries, selectFirst};
    }
    const auto parts = textParts(text);
    const int row = at.next();
    if (row < 0 || static_cast<size_t>(row) >= parts.size()) return {};
    return TextField{parts[static_cast<size_t>(row)]};
}

}  // namespace rssex::window
