#include "element_browser.hpp"

namespace rssex::window {

QStringList numberedEntries(const QString& word, int32_t count) {
    QStringList entries;
    for (int32_t index = 0; index < count; ++index) entries.push_back(word + QString::number(index));
    return entries;
}

}  // namespace rssex::window
