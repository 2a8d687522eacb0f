// A real XML parser's verdict on a written file (Qt's QXmlStreamReader, kept out of the library): the
// writers must only ever produce well-formed documents, their namespaces declared.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rssex::testing_support {

// Empty when `bytes` are one well-formed XML document; otherwise the line, column and message of the
// first error.
std::string xmlParseError(std::string_view bytes);

// What a real parser sees of a feed's channel and items: their children in a namespace other than
// their parent's, counted by "{namespace}name", and the text of each item's category elements, item by
// item. `error` is empty when `bytes` are well-formed, as xmlParseError says.
struct FeedOutline {
    std::map<std::string, int> namespacedChildren;
    std::vector<std::vector<std::string>> itemCategories;
    std::string error;
};
FeedOutline feedOutline(std::string_view bytes);

}  // namespace rssex::testing_support
