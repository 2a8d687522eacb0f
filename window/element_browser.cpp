/*
 * Answers for a list's entries by row: the names come first, then numbered words made on request.
 */
#include "element_browser.hpp"

#include <algorithm>

namespace rssex::window {

ListEntries ListEntries::numbered(QString word, int32_t count) {
    ListEntries entries;
    entries.word_ = std::move(word);
    entries.numbered_ = std::max<qsizetype>(count, 0);
    return entries;
}

QString ListEntries::operator[](qsizetype row) const {
    if (row < names_.size()) return names_[row];
    // With 2 names, row 5 gives the word followed by 3.
    return word_ + QString::number(row - names_.size());
}

ListEntries ListEntries::withCaptions(Caption caption) && {
    caption_ = std::move(caption);
    return std::move(*this);
}

QString ListEntries::caption(qsizetype row) const {
    // Named rows and rows past the end have no caption.
    if (!caption_ || row < names_.size() || row >= size()) return {};
    return caption_(static_cast<int32_t>(row - names_.size()));
}

}  // namespace rssex::window
