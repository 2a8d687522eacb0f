// The Atom element browser: the feed's start tag, its head and its entries, from the window's
// atomCopy. Atom is only shown, never changed, so nothing here is a target of a data change.
#pragma once

#include "core/records.hpp"
#include "element_browser.hpp"

namespace rssex::window {

class AtomBrowser : public ElementBrowser {
public:
    explicit AtomBrowser(Typ_AtomInfo& copy) : copy_(copy) {}

    QStringList topEntries() const override;
    BrowserNode resolve(const SelectionPath& path) override;
    BrowserNode target(const SelectionPath&) override { return {}; }

private:
    BrowserNode head(PathCursor& at);
    BrowserNode entry(PathCursor& at);

    Typ_AtomInfo& copy_;
};

}  // namespace rssex::window
