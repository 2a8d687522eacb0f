#include "rss10_browser.hpp"

#include <array>

namespace rssex::window {

namespace {

// The Dublin Core list, the same under every element; row 2 opens the subjects.
const QStringList kDublinCoreEntries = {
    QStringLiteral("title"),    QStringLiteral("creator"),    QStringLiteral("subject"),   QStringLiteral("description"),
    QStringLiteral("publisher"), QStringLiteral("contributor"), QStringLiteral("date"),      QStringLiteral("type"),
    QStringLiteral("format"),   QStringLiteral("identifier"), QStringLiteral("source"),    QStringLiteral("language"),
    QStringLiteral("relation"), QStringLiteral("coverage"),   QStringLiteral("rights")};

constexpr std::array<std::u16string Typ_DublinCore::*, 15> kDublinCoreFields = {
    &Typ_DublinCore::title,     &Typ_DublinCore::creator,    nullptr,
    &Typ_DublinCore::description, &Typ_DublinCore::publisher,  &Typ_DublinCore::contributor,
    &Typ_DublinCore::date,      &Typ_DublinCore::type,       &Typ_DublinCore::format,
    &Typ_DublinCore::identifier, &Typ_DublinCore::source,     &Typ_DublinCore::language,
    &Typ_DublinCore::relation,  &Typ_DublinCore::coverage,   &Typ_DublinCore::rights};

// The entry that opens an element's Dublin Core: its name is spelled this way in every list.
const QString kDublinCoreEntry = QStringLiteral("Dubin Core");

}  // namespace

QStringList Rss10Browser::topEntries() const {
    return {QStringLiteral("channel"), QStringLiteral("image"), QStringLiteral("item"), QStringLiteral("textinput")};
}

BrowserNode Rss10Browser::resolve(const SelectionPath& path) {
    PathCursor at(path);
    switch (at.next()) {
    case Channel: return channel(at);
    case Image: return image(at);
    case Item: return item(at);
    case TextInput: return textInput(at);
    default: return {};
    }
}

BrowserNode Rss10Browser::channel(PathCursor& at) {
    if (at.atEnd()) {
        return ChildList{{QStringLiteral("about"), QStringLiteral("title"), QStringLiteral("link"),
                          QStringLiteral("description"), kDublinCoreEntry, QStringLiteral("Syndication")},
                         true};
    }
    switch (at.next()) {
    case 0: return TextField{&copy_.about};
    case 1: return TextField{&copy_.title};
    case 2: return TextField{&copy_.link};
    case 3: return TextField{&copy_.description};
    case kChannelDublinCoreRow: return dublinCore(copy_.dublinCore, at);
    case 5: return syndication(at);
    default: return {};
    }
}

BrowserNode Rss10Browser::syndication(PathCursor& at) {
    if (at.atEnd()) {
        return ChildList{
            {QStringLiteral("updatePeriod"), QStringLiteral("updateFrequency"), QStringLiteral("updateBase")}, true};
    }
    switch (at.next()) {
    case 0: return TextField{&copy_.syndication.updatePeriod};
    case 1: return TextField{&copy_.syndication.updateFrequency};
    case 2: return TextField{&copy_.syndication.updateBase};
    default: return {};
    }
}

BrowserNode Rss10Browser::image(PathCursor& at) {
    if (at.atEnd()) {
        return ChildList{{QStringLiteral("title"), QStringLiteral("url"), QStringLiteral("link"), kDublinCoreEntry},
                         true};
    }
    switch (at.next()) {
    case 0: return TextField{&copy_.image.title};
    case 1: return TextField{&copy_.image.url};
    case 2: return TextField{&copy_.image.link};
    case kImageDublinCoreRow: return dublinCore(copy_.image.dublinCore, at);
    default: return {};
    }
}

BrowserNode Rss10Browser::item(PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("Item"), copy_.itemCount), true};
    const int index = at.next();
    if (at.atEnd()) {
        // "titel" is how this list has always spelled the title.
        return ChildList{{QStringLiteral("titel"), QStringLiteral("link"), QStringLiteral("description"),
                          QStringLiteral("content"), kDublinCoreEntry},
                         true};
    }
    switch (at.next()) {
    case 0: return TextField{&element(copy_.items, index).title};
    case 1: return TextField{&element(copy_.items, index).link};
    case 2: return TextField{&element(copy_.items, index).description};
    case 3:
        if (at.atEnd()) return ChildList{{QStringLiteral("encoded")}, true};
        if (at.next() == 0) return TextField{&element(copy_.items, index).content.encoded};
        return {};
    case kItemDublinCoreRow: return dublinCore(element(copy_.items, index).dublinCore, at);
    default: return {};
    }
}

BrowserNode Rss10Browser::textInput(PathCursor& at) {
    if (at.atEnd()) {
        return ChildList{{QStringLiteral("about"), QStringLiteral("title"), QStringLiteral("description"),
                          QStringLiteral("name"), QStringLiteral("link"), kDublinCoreEntry},
                         true};
    }
    switch (at.next()) {
    case 0: return TextField{&copy_.textinput.about};
    case 1: return TextField{&copy_.textinput.title};
    case 2: return TextField{&copy_.textinput.description};
    case 3: return TextField{&copy_.textinput.name};
    case 4: return TextField{&copy_.textinput.link};
    case kTextInputDublinCoreRow: return dublinCore(copy_.textinput.dublinCore, at);
    default: return {};
    }
}

BrowserNode Rss10Browser::dublinCore(Typ_DublinCore& dublinCore, PathCursor& at) {
    if (at.atEnd()) return ChildList{kDublinCoreEntries, true};
    const int row = at.next();
    if (row == kSubjectRow) return subjects(dublinCore, at);
    if (row < 0 || row >= static_cast<int>(kDublinCoreFields.size())) return {};
    return TextField{&(dublinCore.*kDublinCoreFields[static_cast<size_t>(row)])};
}

// The subjects list and each subject's value and topic open with nothing selected.
BrowserNode Rss10Browser::subjects(Typ_DublinCore& dublinCore, PathCursor& at) {
    if (at.atEnd()) return ChildList{numberedEntries(QStringLiteral("Subject"), dublinCore.subjectCount), false};
    const int index = at.next();
    if (at.atEnd()) return ChildList{{QStringLiteral("value"), QStringLiteral("topic")}, false};
    switch (at.next()) {
    case 0: return TextField{&element(dublinCore.subjects, index).value};
    case 1: return TextField{&element(dublinCore.subjects, index).topic};
    default: return {};
    }
}

}  // namespace rssex::window
