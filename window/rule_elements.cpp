#include "rule_elements.hpp"

#include "core/codes.hpp"
#include "core/fields.hpp"
#include "field_rows.hpp"

namespace rssex::window {

namespace {

// The top-level entry of the element a rule is about. The rule numbers are grouped by element: RSS 1.0
// 11-19 channel, 21-29 items, 31-39 image, 41-49 text input; RSS 2.0 111-199 the channel (its image,
// cloud and text input are listed under it), 200-299 items.
QString topEntry(int32_t code) {
    if (code >= 11 && code <= 19) return QStringLiteral("channel");
    if (code >= 21 && code <= 29) return QStringLiteral("item");
    if (code >= 31 && code <= 39) return QStringLiteral("image");
    if (code >= 41 && code <= 49) return QStringLiteral("textinput");
    if (code >= 111 && code <= 199) return QStringLiteral("channel");
    if (code >= 200 && code <= 299) return QStringLiteral("item");
    return {};
}

}  // namespace

std::vector<ListStep> ruleElementSteps(int32_t code, int itemNo, int subjectNo) {
    const QString top = topEntry(code);
    if (top.isEmpty()) return {};
    std::vector<ListStep> steps{{top}};
    if (itemNo >= 0) steps.push_back({{}, itemNo});
    if (subjectNo >= 0) {
        steps.push_back({qtText(kDublinCoreEntry)});
        steps.push_back({QStringLiteral("subject")});
        steps.push_back({{}, subjectNo});
    }
    return steps;
}

}  // namespace rssex::window
