#include "atom_browser.hpp"

#include <type_traits>
#include <vector>

#include "field_rows.hpp"

namespace rssex::window {

namespace {

// Below List1 this browser never selects an entry by itself.
ChildList entries(ListEntries names) { return ChildList{std::move(names), false}; }

// Parallel arrays of an Atom start tag or content: the list names each entry by the first array (after
// that field's entry text), and each entry shows the other array's text, which has no entry of its own.
template <typename Record>
BrowserNode pairedTexts(Record& record, TextList Record::*shownValues, PathCursor& at) {
    const std::u16string_view shownElsewhere[] = {fieldOf(shownValues).name.wide()};
    if (at.atEnd()) return entries(fieldEntries<Record>(shownElsewhere));
    return showFieldRow<Record>(
        [&]() -> auto& { return record; }, at.next(),
        [&](const auto& field, auto member) -> BrowserNode {
            auto& value = member();
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, RecordText>) {
                return TextField{&value};
            } else if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::Texts) {
                if (!at.atEnd()) return listEntry(record.*shownValues, at.next());
                QStringList names;
                for (int32_t index = 0; index < record.*field.count; ++index)
                    names.push_back(qtText(field.entryName()) + qtText(element(std::as_const(value), index)));
                return entries(names);
            } else {
                return {};
            }
        },
        shownElsewhere);
}

BrowserNode startTag(Typ_AtomAttributes& tag, PathCursor& at) {
    return pairedTexts(tag, &Typ_AtomAttributes::namespaceUri, at);
}

// A field of the head or an entry. A generic text record of one text is that text; one of more texts
// and each entry of an array list their texts by role.
template <typename Record, typename AField, typename Member>
BrowserNode show(Record& record, const AField& field, Member& member, PathCursor& at) {
    if constexpr (std::is_same_v<Member, RecordText>) {
        return TextField{&member};
    } else if constexpr (std::is_same_v<Member, Typ_Text1>) {
        return TextField{&member.text1};
    } else if constexpr (AField::kind == FieldKind::TextParts) {
        return textPartRows(member, field.roles, at, false);
    } else if constexpr (AField::kind == FieldKind::Records) {
        if (at.atEnd()) return entries(numberedEntries(qtText(field.entryName()), record.*field.count));
        return textPartRows(element(member, at.next()), field.roles, at, false);
    } else if constexpr (std::is_same_v<Member, Typ_AtomAttributes>) {
        return startTag(member, at);
    } else if constexpr (std::is_same_v<Member, Typ_AtomContent>) {
        return pairedTexts(member, &Typ_AtomContent::xmlAttributeValue, at);
    } else {
        return {};
    }
}

template <typename Record>
BrowserNode fieldRow(Record& record, int row, PathCursor& at) {
    return showFieldRow<Record>(
        [&]() -> auto& { return record; }, row,
        [&](const auto& field, auto member) { return show(record, field, member(), at); });
}

}  // namespace

QStringList AtomBrowser::topEntries() const {
    return {QStringLiteral("feed"), QStringLiteral("head"), QStringLiteral("entry")};
}

BrowserNode AtomBrowser::resolve(const SelectionPath& path) {
    PathCursor at(path);
    switch (at.next()) {
        case 0: return startTag(copy_.feed, at);
        case 1: return head(at);
        case 2: return entry(at);
        default: return {};
    }
}

// The head's list starts with whether the feed has a head element at all, then the head's fields.
BrowserNode AtomBrowser::head(PathCursor& at) {
    if (at.atEnd()) {
        return entries(QStringList{qtText(fieldOf(&Typ_AtomInfo::headPresent).entryName())} +
                       fieldEntries<Typ_AtomHead>());
    }
    const int row = at.next();
    if (row == 0) return ShownText{copy_.headPresent ? u"headタグ有り" : u"headタグなし"};
    return fieldRow(copy_.head, row - 1, at);
}

BrowserNode AtomBrowser::entry(PathCursor& at) {
    if (at.atEnd())
        return entries(
            numberedEntries(QStringLiteral("Entry"), copy_.entryCount)
                .withCaptions(captionsOf(
                    copy_.entry, [](const Typ_AtomEntry& entry) -> const auto& { return entry.title.text2; })));
    const int index = at.next();
    if (at.atEnd()) return entries(fieldEntries<Typ_AtomEntry>());
    Typ_AtomEntry& entry = element(copy_.entry, index);
    return fieldRow(entry, at.next(), at);
}

}  // namespace rssex::window
