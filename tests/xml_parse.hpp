// A real XML parser's verdict on a written file (Qt's QXmlStreamReader, kept out of the library): the
// writers must only ever produce well-formed documents, their namespaces declared.
#pragma once

#include <string>
#include <string_view>

namespace rssex::testing_support {

// Empty when `bytes` are one well-formed XML document; otherwise the line, column and message of the
// first error.
std::string xmlParseError(std::string_view bytes);

}  // namespace rssex::testing_support
