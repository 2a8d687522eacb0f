#include "rss20_browser.hpp"

#include <array>

namespace rssex::window {

namespace {

// The channel's entries, by List2 row.
const QStringList kChannelEntries = {
    QStringLiteral("title"),         QStringLiteral("link"),      QStringLiteral("description"),
    QStringLiteral("language"),      QStringLiteral("copyright"), QStringLiteral("managingEditor"),
    QStringLiteral("webMaster"),     QStringLiteral("pubDate"),   QStringLiteral("lastBuildDate"),
    QStringLiteral("generator"),     QStringLiteral("docs"),      QStringLiteral("cloud"),
    QStringLiteral("ttl"),           QStringLiteral("image"),     QStringLiteral("rating"),
    QStringLiteral("textinput"),     QStringLiteral("skipHours"), QStringLiteral("skipDays")};

// Rows 0 to 10 of the channel are plain texts.
constexpr std::array<std::u16string Typ_RSS20Info::*, 11> kChannelTexts = {
    &Typ_RSS20Info::title,          &Typ_RSS20Info::link,      &Typ_RSS20Info::description,
    &Typ_RSS20Info::language,       &Typ_RSS20Info::copyright, &Typ_RSS20Info::managingEditor,
    &Typ_RSS20Info::webMaster,      &Typ_RSS20Info::pubDate,   &Typ_RSS20Info::lastBuildDate,
    &Typ_RSS20Info::generator,      &Typ_RSS20Info::docs};

enum ChannelRow { Cloud = 11, Ttl = 12, Image = 13, Rating = 14, TextInput = 15, SkipHours = 16, SkipDays = 17 };

const QStringList kItemEntries = {QStringLiteral("title"),    QStringLiteral("link"),    QStringLiteral("description"),
                                  QStringLiteral("author"),   QStringLiteral("comments"), QStringLiteral("pubDate"),
                                  QStringLiteral("enclosure"), QStringLiteral("guid"),    QStringLiteral("source"),
                                  QStringLiteral("category")};

// Rows 0 to 5 of an item are plain texts.
constexpr std::array<std::u16string Typ_RSS20Item::*, 6> kItemTexts = {
    &Typ_RSS20Item::title,    &Typ_RSS20Item::link,     &Typ_RSS20Item::description,
    &Typ_RSS20Item::author,   &Typ_RSS20Item::comments, &Typ_RSS20Item::pubDate};

enum ItemRow { Enclosure = 6, Guid = 7, Source = 8, ItemCategory = 9 };

template <size_t N>
BrowserNode textOf(const std::array<std::u16string* const, N>& fields, int row) {
    if (row < 0 || static_cast<size_t>(row) >= N) return {};
    return TextField{fields[static_cast<size_t>(row)]};
}

// A group of texts under one entry: its list opens with entry 0 selected, and each row shows a field.
template <size_t N>
BrowserNode textGroup(const QStringList& names, const std::array<std::u16string* const, N>& fields, PathCursor& at,
                      bool selectFirst = true) {
    if (at.atEnd()) return ChildList{names, selectFirst};
    return textOf(fields, at.next());
}

// The hours 0 to 23 or the days 0 (Monday) to 6 (Sunday), each a flag.
template <size_t N>
BrowserNode flags(std::array<bool, N>& values, PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QString(), static_cast<int32_t>(N)), true};
    const int row = at.next();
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
    if (!path.empty() && path[0] == Item) element(copy_.items, path.size() > 1 ? path[1] : -1);
    return resolve(path);
}

BrowserNode Rss20Browser::channel(PathCursor& at) {
    if (at.atEnd()) return ChildList{kChannelEntries, false};
    const int row = at.next();
    if (row >= 0 && static_cast<size_t>(row) < kChannelTexts.size())
        return TextField{&(copy_.*kChannelTexts[static_cast<size_t>(row)])};
    switch (row) {
    case Cloud: {
        Typ_RSS20Cloud& cloud = copy_.cloud;
        return textGroup({QStringLiteral("domain"), QStringLiteral("port"), QStringLiteral("path"),
                          QStringLiteral("registerProcedure"), QStringLiteral("protocol")},
                         std::array<std::u16string* const, 5>{&cloud.domain, &cloud.port, &cloud.path,
                                                              &cloud.registerProcedure, &cloud.protocol},
                         at);
    }
    case Ttl: return TextField{&copy_.ttl};
    case Image: {
        Typ_Text6& image = copy_.image;
        return textGroup({QStringLiteral("url"), QStringLiteral("title"), QStringLiteral("link"),
                          QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("description")},
                         std::array<std::u16string* const, 6>{&image.text1, &image.text2, &image.text3,
                                                              &image.text4, &image.text5, &image.text6},
                         at);
    }
    case Rating: return TextField{&copy_.rating};
    case TextInput: {
        Typ_RSS20TextInput& input = copy_.textinput;
        return textGroup({QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("name"),
                          QStringLiteral("link")},
                         std::array<std::u16string* const, 4>{&input.title, &input.description, &input.name,
                                                              &input.link},
                         at, false);
    }
    case SkipHours: return flags(copy_.skipHours, at);
    case SkipDays: return flags(copy_.skipDays, at);
    default: return {};
    }
}

BrowserNode Rss20Browser::category(PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("category"), copy_.category.nameCount), true};
    return categoryName(copy_.category, at);
}

// One name of a category list: its "name" row shows the name, its "domain" row the list's domain.
BrowserNode Rss20Browser::categoryName(Typ_RSS20CategoryList& category, PathCursor& at) {
    const int index = at.next();
    if (at.atEnd()) return ChildList{{QStringLiteral("name"), QStringLiteral("domain")}, true};
    switch (at.next()) {
    case 0: return TextField{&element(category.names, index)};
    case 1: return TextField{&category.domain};
    default: return {};
    }
}

BrowserNode Rss20Browser::item(PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("item"), copy_.itemCount), true};
    const int index = at.next();
    if (at.atEnd()) return ChildList{kItemEntries, true};
    Typ_RSS20Item& item = element(copy_.items, index);
    const int row = at.next();
    if (row >= 0 && static_cast<size_t>(row) < kItemTexts.size())
        return TextField{&(item.*kItemTexts[static_cast<size_t>(row)])};
    switch (row) {
    case Enclosure:
        return textGroup({QStringLiteral("url"), QStringLiteral("length"), QStringLiteral("type")},
                         std::array<std::u16string* const, 3>{&item.enclosure.text1, &item.enclosure.text2,
                                                              &item.enclosure.text3},
                         at);
    case Guid:
        return textGroup({QStringLiteral("url"), QStringLiteral("isPermaLink")},
                         std::array<std::u16string* const, 2>{&item.guid.text1, &item.guid.text2}, at);
    case Source:
        return textGroup({QStringLiteral("name"), QStringLiteral("url")},
                         std::array<std::u16string* const, 2>{&item.source.text1, &item.source.text2}, at);
    case ItemCategory:
        if (at.atEnd())
            return ChildList{numberedEntries(QStringLiteral("category"), item.category.nameCount), true};
        return categoryName(item.category, at);
    default: return {};
    }
}

}  // namespace rssex::window
