// Where the element a failed rule is about sits in the window's lists, so that the validation panel
// can show it: the entries to select from List1 down.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace rssex::window {

// One list's selection: the entry with this text, or when the text is empty the entry on this row.
struct ListStep {
    QString entry;
    int row = -1;
    bool operator==(const ListStep&) const = default;
};

// The steps to the element of a rule (a Rule number): its top-level element, then the item, then the
// Dublin Core subject, as far as the failure names them (item and subject -1 when it names none).
// Empty for a number that is no rule.
std::vector<ListStep> ruleElementSteps(int32_t code, int itemNo, int subjectNo);

}  // namespace rssex::window
