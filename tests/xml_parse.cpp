#include "xml_parse.hpp"

#include <QByteArray>
#include <QXmlStreamReader>

namespace rssex::testing_support {

std::string xmlParseError(std::string_view bytes) {
    QXmlStreamReader reader(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!reader.atEnd()) {
        // The parser leaves references to entities it does not know as tokens of their own; a
        // document without a DTD has no other entities than XML's five.
        if (reader.readNext() == QXmlStreamReader::EntityReference)
            return "undeclared entity " + reader.name().toString().toStdString();
    }
    if (!reader.hasError()) return {};
    return std::to_string(reader.lineNumber()) + ":" + std::to_string(reader.columnNumber()) + ": " +
           reader.errorString().toStdString();
}

}  // namespace rssex::testing_support
