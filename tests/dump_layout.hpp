// The text `rssex dump` writes for a JSON tree, made from the tree itself: nlohmann's dump(2) layout,
// except that an element of an array that is itself an object or an array (an entry of an array of
// records: an item, an entry, a link, ...) stands on one line as dump() writes it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace rssex::testing_support {

inline std::string dumpLayout(const nlohmann::ordered_json& json, int depth = 0) {
    const auto compact = [](const nlohmann::ordered_json& value) {
        return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const auto newline = [](int level) { return "\n" + std::string(static_cast<size_t>(level) * 2, ' '); };
    if (json.is_object() && !json.empty()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            text += (first ? "" : ",") + newline(depth + 1) + compact(key) + ": " + dumpLayout(value, depth + 1);
            first = false;
        }
        return text + newline(depth) + "}";
    }
    if (json.is_array() && !json.empty()) {
        std::string text = "[";
        bool first = true;
        for (const auto& element : json) {
            const bool oneLine = element.is_object() || element.is_array();
            text +=
                (first ? "" : ",") + newline(depth + 1) + (oneLine ? compact(element) : dumpLayout(element, depth + 1));
            first = false;
        }
        return text + newline(depth) + "]";
    }
    return compact(json);
}

}  // namespace rssex::testing_support
