/*
 * Turns a path of list selections into what comes next: a list of child entries, a text or flag to
 * edit, or an empty node when no case fits. One PathCursor is passed by reference through the
 * calls; a level that finds it at its end answers with its child list, otherwise it takes the next
 * row and goes deeper. Text and flag nodes point straight into the records of copy_, so they hold
 * only while those records stay in place.
 */
#include "rss20_browser.hpp"

#include <array>
#include <type_traits>

#include "field_rows.hpp"

namespace rssex::window {

namespace {

// The channel's fields that List1 shows beside "channel".
constexpr std::u16string_view kListedBesideChannel[] = {u"category", u"items"};

// The hours 0 to 23 or the days 0 (Monday) to 6 (Sunday), each a flag.
template <size_t N>
BrowserNode flags(std::array<bool, N>& values, PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QString(), static_cast<int32_t>(N)), true};
    const int row = at.next();
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With N = 24,
    // row 23 is the last accepted and row 24 throws.
    if (row < 0 || static_cast<size_t>(row) >= N) throw std::out_of_range("no such flag");
    return FlagField{&values[static_cast<size_t>(row)]};
}

}  // namespace

QStringList Rss20Browser::topEntries() const {
    return {QStringLiteral("channel"), QStringLiteral("category"), QStringLiteral("item")};
}

BrowserNode Rss20Browser::resolve(const SelectionPath& path) {
    PathCursor at(path);
    switch (at.next()) {
        case Channel: return channel(at);
        case Category: return category(at);
        case Item: return item(at);
        default: return {};
    }
}

BrowserNode Rss20Browser::target(const SelectionPath& path) {
    // The result is dropped; the call is there so that a missing item stops the change before
    // resolve runs. Path {2} asks for index -1 and {2, 5} for index 5, where resolve by itself
    // would only list the fields.
    if (!path.empty() && path[0] == Item) element(copy_.items, path.size() > 1 ? path[1] : -1);
    return resolve(path);
}

BrowserNode Rss20Browser::channel(PathCursor& at) {
    // Listing and opening both get kListedBesideChannel, so that a row number means the same field
    // in each.
    if (at.atEnd()) return ChildList{fieldEntries<Typ_RSS20Info>(kListedBesideChannel) + keptEntries(copy_), false};
    // at.next() is an argument, so its row is taken before the callback runs, and the callback's
    // cursor already stands on the selection below the field.
    return showFieldRow<Typ_RSS20Info>(
        [&]() -> auto& { return copy_; }, at.next(),
        [&](const auto& field, auto member) -> BrowserNode {
            // The image lists the elements it keeps after its texts.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member())>, Typ_Text6>)
                return textPartRows(member(), field.roles, at, true, &copy_.imageKept);
            else
                return show(field, member(), at);
        },
        kListedBesideChannel);
}

// A field of the channel or an item: texts are shown, and the groups under one entry list their texts.
// The cloud and the image open with entry 0 selected, the text input with nothing selected.
template <typename AField, typename Member>
BrowserNode Rss20Browser::show(const AField& field, Member& member, PathCursor& at) {
    const auto rows = [&at](auto& record, bool selectFirst) -> BrowserNode {
        using Record = std::remove_cvref_t<decltype(record)>;
        if (at.atEnd()) return ChildList{fieldEntries<Record>() + keptEntries(record), selectFirst};
        return showFieldRow<Record>(
            [&]() -> auto& { return record; }, at.next(),
            [](const auto&, auto text) -> BrowserNode {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(text())>, RecordText>)
                    return TextField{&text()};
                else
                    return {};
            });
    };
    if constexpr (std::is_same_v<Member, RecordText>)
        return TextField{&member};
    else if constexpr (AField::kind == FieldKind::TextParts)
        return textPartRows(member, field.roles, at, true);
    else if constexpr (std::is_same_v<Member, Typ_RSS20Cloud>)
        return rows(member, true);
    else if constexpr (std::is_same_v<Member, Typ_RSS20TextInput>)
        return rows(member, false);
    else if constexpr (AField::kind == FieldKind::Flags)
        return flags(member, at);
    else if constexpr (std::is_same_v<Member, Typ_RSS20CategoryList>) {
        if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("category"), member.nameCount), true};
        return categoryName(member, at);
    } else
        return {};
}

BrowserNode Rss20Browser::category(PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("category"), copy_.category.nameCount), true};
    return categoryName(copy_.category, at);
}

// One name of a category list: its "name" row shows the name, its "domain" row the list's domain.
BrowserNode Rss20Browser::categoryName(Typ_RSS20CategoryList& category, PathCursor& at) {
    // Callers have checked that a row is left. The index is only carried along at first: path {1,
    // 3} lists the fields without looking at name 3, and the index is used once the "name" row is
    // opened.
    const int index = at.next();
    if (at.atEnd()) return ChildList{fieldEntries<Typ_RSS20CategoryList>(), true};
    return showFieldRow<Typ_RSS20CategoryList>(
        [&]() -> auto& { return category; }, at.next(),
        [&](const auto&, auto member) -> BrowserNode {
            auto& value = member();
            using Member = std::remove_cvref_t<decltype(value)>;
            // The domain is one text for the whole list, so the same text is edited whichever name
            // it is opened under.
            if constexpr (std::is_same_v<Member, RecordText>)
                return TextField{&value};
            else if constexpr (std::is_same_v<Member, TextList>)
                return listEntry(value, index);
            else
                return {};
        });
}

BrowserNode Rss20Browser::item(PathCursor& at) {
    if (at.atEnd())
        return ChildList{numberedEntries(QStringLiteral("item"), copy_.itemCount)
                             .withCaptions(captionsOf(
                                 copy_.items, [](const Typ_RSS20Item& item) -> const auto& { return item.title; })),
                         true};
    const int index = at.next();
    if (at.atEnd()) return ChildList{fieldEntries<Typ_RSS20Item>() + keptEntriesAt(copy_.items, index), true};
    // The item is fetched only once a field row is given: {2, 4} lists the fields for item 4, {2,
    // 4, 0} fetches item 4 and opens its first field.
    Typ_RSS20Item& item = element(copy_.items, index);
    return showFieldRow<Typ_RSS20Item>(
        [&]() -> auto& { return item; }, at.next(),
        [&](const auto& field, auto member) { return show(field, member(), at); });
}

}  // namespace rssex::window
