// The RSS 2.0 element browser (also RSS 0.9x feeds): channel, its category and the items of the
// window's rss20Copy.
#pragma once

#include "core/records.hpp"
#include "element_browser.hpp"

namespace rssex::window {

class Rss20Browser : public ElementBrowser {
public:
    explicit Rss20Browser(Typ_RSS20Info& copy) : copy_(copy) {}

    QStringList topEntries() const override;
    BrowserNode resolve(const SelectionPath& path) override;
    // Under "item" a data change needs a current item even when the selections name no field.
    BrowserNode target(const SelectionPath& path) override;

    // Rows of List1.
    enum TopEntry { Channel = 0, Category = 1, Item = 2 };

private:
    BrowserNode channel(PathCursor& at);
    BrowserNode category(PathCursor& at);
    BrowserNode item(PathCursor& at);
    static BrowserNode categoryName(Typ_RSS20CategoryList& category, PathCursor& at);
    template <typename AField, typename Member>
    static BrowserNode show(const AField& field, Member& member, PathCursor& at);

    Typ_RSS20Info& copy_;
};

}  // namespace rssex::window
