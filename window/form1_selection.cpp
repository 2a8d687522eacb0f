// Form1: selecting an element from outside the lists (the validation panel).
#include "entry_list.hpp"
#include "form1.hpp"

namespace rssex::window {

namespace {

int rowOf(const EntryList& list, const ListStep& step) {
    if (step.entry.isEmpty()) return step.row < list.count() ? step.row : -1;
    for (int row = 0; row < list.count(); ++row)
        if (list.text(row) == step.entry) return row;
    return -1;
}

}  // namespace

bool Form1::selectEntries(const std::vector<ListStep>& steps) {
    if (steps.size() > static_cast<size_t>(kListCount)) return false;
    for (size_t level = 0; level < steps.size(); ++level) {
        EntryList& list = *lists_[level];
        const int row = rowOf(list, steps[level]);
        if (row < 0) return false;
        if (list.currentRow() == row)
            listClicked(static_cast<int>(level) + 1);  // a list already on the row fills the next again
        else
            list.setCurrentRow(row);
    }
    return true;
}

}  // namespace rssex::window
