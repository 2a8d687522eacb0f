#include "atom_browser.hpp"

#include <array>

namespace rssex::window {

namespace {

// Below List1 this browser never selects an entry by itself.
ChildList entries(QStringList names) { return ChildList{std::move(names), false}; }

// One entry per index, each shown through the next level.
template <typename Shown>
BrowserNode numbered(const QString& word, int32_t count, RecordArray<Shown>& array, PathCursor& at,
                     BrowserNode (*show)(Shown&, PathCursor&)) {
    if (at.atEnd()) return entries(numberedEntries(word, count));
    Shown& chosen = element(array, at.next());
    return show(chosen, at);
}

BrowserNode textRows(const std::vector<std::u16string*>& fields, PathCursor& at) {
    const int row = at.next();
    if (row < 0 || static_cast<size_t>(row) >= fields.size()) return {};
    return TextField{fields[static_cast<size_t>(row)]};
}

// title and summary: type and the element's text.
BrowserNode typedText(Typ_Text2& text, const QString& textEntry, PathCursor& at) {
    if (at.atEnd()) return entries({QStringLiteral("type"), textEntry});
    return textRows({&text.text1, &text.text2}, at);
}

BrowserNode link(Typ_Text6& link, PathCursor& at) {
    if (at.atEnd()) {
        return entries({QStringLiteral("rel"), QStringLiteral("type"), QStringLiteral("length"), QStringLiteral("href"),
                        QStringLiteral("hreflang"), QStringLiteral("title")});
    }
    return textRows({&link.text1, &link.text2, &link.text3, &link.text4, &link.text5, &link.text6}, at);
}

BrowserNode person(Typ_Text3& person, PathCursor& at) {
    if (at.atEnd()) return entries({QStringLiteral("name"), QStringLiteral("uri"), QStringLiteral("email")});
    return textRows({&person.text1, &person.text2, &person.text3}, at);
}

BrowserNode category(Typ_Text3& category, PathCursor& at) {
    if (at.atEnd()) return entries({QStringLiteral("term"), QStringLiteral("scheme"), QStringLiteral("label")});
    return textRows({&category.text1, &category.text2, &category.text3}, at);
}

// The attributes of a feed or entry start tag, with its namespace declarations.
BrowserNode startTag(Typ_AtomAttributes& tag, PathCursor& at) {
    if (at.atEnd()) {
        return entries({QStringLiteral("version"), QStringLiteral("xmlns"), QStringLiteral("xml:lang"),
                        QStringLiteral("xmlns:")});
    }
    switch (at.next()) {
    case 0: return TextField{&tag.version};
    case 1: return TextField{&tag.xmlns};
    case 2: return TextField{&tag.xmlLang};
    case 3:
        if (at.atEnd()) {
            QStringList declarations;
            for (int32_t index = 0; index < tag.namespaceCount; ++index)
                declarations.push_back(QStringLiteral("xmlns:") +
                                       QString::fromStdU16String(element(tag.namespacePrefix, index)));
            return entries(declarations);
        }
        return TextField{&element(tag.namespaceUri, at.next())};
    default: return {};
    }
}

BrowserNode content(Typ_AtomContent& content, PathCursor& at) {
    if (at.atEnd()) {
        return entries({QStringLiteral("type"), QStringLiteral("src"), QStringLiteral("mode"), QStringLiteral("text"),
                        QStringLiteral("xml:")});
    }
    switch (at.next()) {
    case 0: return TextField{&content.type};
    case 1: return TextField{&content.src};
    case 2: return TextField{&content.mode};
    case 3: return TextField{&content.text};
    case 4:
        if (at.atEnd()) {
            QStringList names;
            for (int32_t index = 0; index < content.xmlAttributeCount; ++index)
                names.push_back(QStringLiteral("xml:") +
                                QString::fromStdU16String(element(content.xmlAttributeName, index)));
            return entries(names);
        }
        return TextField{&element(content.xmlAttributeValue, at.next())};
    default: return {};
    }
}

const QString kDcSubjectEntry = QStringLiteral("Dubin Coreのsubject");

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

BrowserNode AtomBrowser::head(PathCursor& at) {
    Typ_AtomHead& head = copy_.head;
    if (at.atEnd()) {
        return entries({QStringLiteral("headタグの有無"), QStringLiteral("title"), QStringLiteral("link"),
                        QStringLiteral("introspection"), QStringLiteral("author"), QStringLiteral("contributor"),
                        QStringLiteral("category"), QStringLiteral("tagline"), QStringLiteral("id"),
                        QStringLiteral("generator"), QStringLiteral("copyright"), QStringLiteral("info"),
                        QStringLiteral("updated"), QStringLiteral("modified"), QStringLiteral("subtitle"),
                        QStringLiteral("rights"), kDcSubjectEntry});
    }
    switch (at.next()) {
    case 0: return ShownText{copy_.headPresent ? u"headタグ有り" : u"headタグなし"};
    case 1: return typedText(head.title, QStringLiteral("title"), at);
    case 2: return numbered(QStringLiteral("link"), head.linkCount, head.link, at, &link);
    case 3: return TextField{&head.introspection.text1};
    case 4: return person(head.author, at);
    case 5: return numbered(QStringLiteral("contributor"), head.contributorCount, head.contributor, at, &person);
    case 6: return numbered(QStringLiteral("category"), head.categoryCount, head.category, at, &category);
    case 7: return TextField{&head.tagline.text1};
    case 8: return TextField{&head.id.text1};
    case 9:
        if (at.atEnd()) return entries({QStringLiteral("uri"), QStringLiteral("version"), QStringLiteral("text")});
        return textRows({&head.generator.text1, &head.generator.text2, &head.generator.text3}, at);
    case 10: return typedText(head.copyright, QStringLiteral("text"), at);
    case 11: return TextField{&head.info.text1};
    case 12: return TextField{&head.updated};
    case 13: return TextField{&head.modified};
    case 14: return TextField{&head.subtitle.text1};
    case 15: return TextField{&head.rights.text1};
    case 16: return TextField{&head.dcSubject};
    default: return {};
    }
}

BrowserNode AtomBrowser::entry(PathCursor& at) {
    if (at.atEnd()) return entries(numberedEntries(QStringLiteral("Entry"), copy_.entryCount));
    const int index = at.next();
    if (at.atEnd()) {
        return entries({QStringLiteral("entry"), QStringLiteral("title"), QStringLiteral("link"), QStringLiteral("edit"),
                        QStringLiteral("author"), QStringLiteral("contributor"), QStringLiteral("id"),
                        QStringLiteral("category"), QStringLiteral("updated"), QStringLiteral("created"),
                        QStringLiteral("modified"), QStringLiteral("issued"), QStringLiteral("published"),
                        QStringLiteral("summary"), QStringLiteral("content"), QStringLiteral("copyright"),
                        kDcSubjectEntry});
    }
    Typ_AtomEntry& entry = element(copy_.entry, index);
    switch (at.next()) {
    case 0: return startTag(entry.attributes, at);
    case 1: return typedText(entry.title, QStringLiteral("title"), at);
    case 2: return numbered(QStringLiteral("link"), entry.linkCount, entry.link, at, &link);
    case 3: return TextField{&entry.edit.text1};
    case 4: return person(entry.author, at);
    case 5: return numbered(QStringLiteral("contributor"), entry.contributorCount, entry.contributor, at, &person);
    case 6: return TextField{&entry.id.text1};
    case 7: return numbered(QStringLiteral("category"), entry.categoryCount, entry.category, at, &category);
    case 8: return TextField{&entry.updated};
    case 9: return TextField{&entry.created};
    case 10: return TextField{&entry.modified};
    case 11: return TextField{&entry.issued};
    case 12: return TextField{&entry.published};
    case 13: return typedText(entry.summary, QStringLiteral("text"), at);
    case 14: return content(entry.content, at);
    case 15: return typedText(entry.copyright, QStringLiteral("text"), at);
    case 16: return TextField{&entry.dcSubject};
    default: return {};
    }
}

}  // namespace rssex::window
