// The RSS 1.0 element browser: channel, image, item and textinput of the window's rss10Copy, with
// the Dublin Core of each and the Syndication module of the channel.
#pragma once

#include "core/records.hpp"
#include "element_browser.hpp"

namespace rssex::window {

class Rss10Browser : public ElementBrowser {
public:
    explicit Rss10Browser(Typ_RSS10Info& copy) : copy_(copy) {}

    QStringList topEntries() const override;
    BrowserNode resolve(const SelectionPath& path) override;

    // Rows of List1.
    enum TopEntry { Channel = 0, Image = 1, Item = 2, TextInput = 3 };
    // The row of "Dubin Core" under each element (for an item, in List3), and of "subject" in the
    // Dublin Core list.
    static constexpr int kChannelDublinCoreRow = 4;
    static constexpr int kImageDublinCoreRow = 3;
    static constexpr int kItemDublinCoreRow = 4;
    static constexpr int kTextInputDublinCoreRow = 5;
    static constexpr int kSubjectRow = 2;

private:
    BrowserNode item(PathCursor& at);

    Typ_RSS10Info& copy_;
};

}  // namespace rssex::window
