/*
 * Runs Qt's streaming XML parser over bytes held in memory, either for the error alone or to
 * collect an outline of channels and items on the way. Both entry points pull tokens through
 * readNext, which notes undeclared entities, and finish with errorAtEnd, which turns the reader's
 * final state into the error text.
 */
#include "xml_parse.hpp"

#include <QByteArray>
#include <QXmlStreamReader>

namespace rssex::testing_support {

namespace {

QByteArray bytesOf(std::string_view bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// Reads the next token; the parser leaves references to entities it does not know as tokens of their
// own, and a document without a DTD has no other entities than XML's five.
QXmlStreamReader::TokenType readNext(QXmlStreamReader& reader, std::string& error) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::EntityReference && error.empty())
        error = "undeclared entity " + reader.name().toString().toStdString();
    return token;
}

// A parser error replaces an entity message noted earlier and gets its position in front, as in
// "3:14: message".
std::string errorAtEnd(const QXmlStreamReader& reader, std::string error) {
    if (!reader.hasError()) return error;
    return std::to_string(reader.lineNumber()) + ":" + std::to_string(reader.columnNumber()) + ": " +
           reader.errorString().toStdString();
}

}  // namespace

std::string xmlParseError(std::string_view bytes) {
    QXmlStreamReader reader(bytesOf(bytes));
    std::string error;
    while (!reader.atEnd() && error.empty()) readNext(reader, error);
    return errorAtEnd(reader, error);
}

FeedOutline feedOutline(std::string_view bytes) {
    struct Open {
        QString namespaceUri, name;
    };
    FeedOutline outline;
    QXmlStreamReader reader(bytesOf(bytes));
    std::vector<Open> open;
    // Unlike xmlParseError, this goes on after an undeclared entity; only the end of the document
    // or a parser error stops it.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = readNext(reader, outline.error);
        // Each end tag seen here matches the last pushed element, because a category consumed
        // below is neither pushed nor reports its end tag.
        if (token == QXmlStreamReader::EndElement) open.pop_back();
        if (token != QXmlStreamReader::StartElement) continue;
        const Open element{reader.namespaceUri().toString(), reader.name().toString()};
        const bool inChannelOrItem = !open.empty() && (open.back().name == u"channel" || open.back().name == u"item");
        // A dc:date in a plain RSS 2.0 item is counted; an RSS 1.0 title, in the same namespace as
        // its item, is not.
        if (inChannelOrItem && !element.namespaceUri.isEmpty() && element.namespaceUri != open.back().namespaceUri)
            ++outline.namespacedChildren[("{" + element.namespaceUri + "}" + element.name).toStdString()];
        // Adds the item's list even if no category follows, so positions match the order of the
        // items.
        if (element.name == u"item" && reader.prefix().isEmpty()) outline.itemCategories.emplace_back();
        if (inChannelOrItem && open.back().name == u"item" && element.name == u"category" &&
            reader.prefix().isEmpty()) {
            // Its text, CDATA sections read as text; the element ends here.
            outline.itemCategories.back().push_back(reader.readElementText().toStdString());
            continue;
        }
        open.push_back(element);
    }
    outline.error = errorAtEnd(reader, outline.error);
    return outline;
}

}  // namespace rssex::testing_support
