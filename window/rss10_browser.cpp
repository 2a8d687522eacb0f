#include "rss10_browser.hpp"

#include <type_traits>

#include "field_rows.hpp"

namespace rssex::window {

namespace {

// The channel's fields that List1 shows beside "channel".
constexpr std::u16string_view kListedBesideChannel[] = {u"image", u"textinput", u"items"};

// A field's node, from the access to its member: a nested list of plain fields reaches its record only
// for the row shown.
template <typename Access>
BrowserNode show(Access member, PathCursor& at);

template <typename Record, typename RecordAccess>
BrowserNode fieldRow(RecordAccess&& record, PathCursor& at, FieldNames shownElsewhere = {}) {
    return showFieldRow<Record>(
        record, at.next(), [&](const auto&, auto member) { return show(member, at); }, shownElsewhere);
}

// A record's list, opened with its first entry selected.
template <typename Record, typename RecordAccess>
BrowserNode group(RecordAccess&& record, PathCursor& at, FieldNames shownElsewhere = {}) {
    if (at.atEnd()) return ChildList{fieldEntries<Record>(shownElsewhere) + keptEntries(record()), true};
    return fieldRow<Record>(record, at, shownElsewhere);
}

template <typename Record>
BrowserNode group(Record& record, PathCursor& at, FieldNames shownElsewhere = {}) {
    return group<Record>([&]() -> Record& { return record; }, at, shownElsewhere);
}

// The subjects list and each subject's value and topic open with nothing selected.
BrowserNode subjects(Typ_DublinCore& dublinCore, PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("Subject"), dublinCore.subjectCount), false};
    const int index = at.next();
    if (at.atEnd()) return ChildList{fieldEntries<Typ_DublinCoreSubject>(), false};
    return fieldRow<Typ_DublinCoreSubject>(
        [&]() -> auto& { return element(dublinCore.subjects, index); }, at);
}

// The Dublin Core list is the same under every element; its "subject" row opens the subjects.
BrowserNode dublinCore(Typ_DublinCore& dublinCore, PathCursor& at) {
    if (at.atEnd()) return ChildList{fieldEntries<Typ_DublinCore>(), true};
    return showFieldRow<Typ_DublinCore>(
        [&]() -> auto& { return dublinCore; }, at.next(),
        [&](const auto& field, auto member) -> BrowserNode {
            if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::Records)
                return subjects(dublinCore, at);
            else
                return show(member, at);
        });
}

template <typename Access>
BrowserNode show(Access member, PathCursor& at) {
    using Member = std::remove_cvref_t<decltype(member())>;
    if constexpr (std::is_same_v<Member, RecordText>)
        return TextField{&member()};
    else if constexpr (std::is_same_v<Member, Typ_DublinCore>)
        return dublinCore(member(), at);
    else if constexpr (std::is_same_v<Member, Typ_Syndication> || std::is_same_v<Member, Typ_RSS10Content>)
        return group<Member>(member, at);
    else
        return {};
}

}  // namespace

QStringList Rss10Browser::topEntries() const {
    return {QStringLiteral("channel"), QStringLiteral("image"), QStringLiteral("item"), QStringLiteral("textinput")};
}

BrowserNode Rss10Browser::resolve(const SelectionPath& path) {
    PathCursor at(path);
    switch (at.next()) {
        case Channel: return group(copy_, at, kListedBesideChannel);
        case Image: return group(copy_.image, at);
        case Item: return item(at);
        case TextInput: return group(copy_.textinput, at);
        default: return {};
    }
}

// An item is reached only for the field shown: listing its entries or a nested list needs none.
BrowserNode Rss10Browser::item(PathCursor& at) {
    if (at.atEnd())
        return ChildList{numberedEntries(QStringLiteral("Item"), copy_.itemCount)
                             .withCaptions(captionsOf(
                                 copy_.items, [](const Typ_RSS10Item& item) -> const auto& { return item.title; })),
                         true};
    const int index = at.next();
    if (at.atEnd()) return ChildList{fieldEntries<Typ_RSS10Item>() + keptEntriesAt(copy_.items, index), true};
    return fieldRow<Typ_RSS10Item>(
        [&]() -> auto& { return element(copy_.items, index); }, at);
}

}  // namespace rssex::window
