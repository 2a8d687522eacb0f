// Every field of every record, as the field tables list them, can be reached in the element browsers:
// a record with a value of its own in every text is walked through every list, and each value must be
// shown in Text2 or, for the texts that name entries (namespace prefixes, xml: attribute names), in an
// entry of a list. Kept elements are shown as they stand, read-only; the root's namespace declarations
// that they need are the writer's business and not shown.
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>

#include "atom_browser.hpp"
#include "field_filling.hpp"
#include "rss10_browser.hpp"
#include "rss20_browser.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using rssex::testing_support::EveryFieldFilled;

struct Reached {
    std::set<const RecordText*> texts;
    std::set<std::u16string> listEntries;  // values of entries of lists of texts open to change
    std::set<const bool*> flags;
    std::set<std::u16string> shown;  // values shown but not open to change
    QStringList entries;
};

void walk(ElementBrowser& browser, SelectionPath& path, Reached& reached) {
    const BrowserNode node = browser.resolve(path);
    if (const auto* text = std::get_if<TextField>(&node)) {
        if (text->text)
            reached.texts.insert(text->text);
        else
            reached.listEntries.insert(std::u16string(text->value()));
    }
    if (const auto* flag = std::get_if<FlagField>(&node)) reached.flags.insert(flag->flag);
    if (const auto* shown = std::get_if<ShownText>(&node)) reached.shown.insert(shown->text);
    const auto* list = std::get_if<ChildList>(&node);
    if (!list) return;
    for (int row = 0; row < list->entries.size(); ++row) {
        reached.entries.push_back(list->entries[row]);
        path.push_back(row);
        walk(browser, path, reached);
        path.pop_back();
    }
}

Reached walkAll(ElementBrowser& browser) {
    Reached reached;
    for (int row = 0; row < browser.topEntries().size(); ++row) {
        SelectionPath path{row};
        walk(browser, path, reached);
    }
    return reached;
}

void expectEveryTextReached(const EveryFieldFilled& filled, const Reached& reached, const TextList& notShown = {}) {
    const QString allEntries = reached.entries.join(u'\n');
    ASSERT_FALSE(filled.places().empty());
    for (size_t i = 0; i < filled.places().size(); ++i) {
        const std::u16string& value = filled.values()[i];
        if (std::find(notShown.begin(), notShown.end(), value) != notShown.end()) continue;
        const bool changeable =
            filled.places()[i] ? reached.texts.contains(filled.places()[i]) : reached.listEntries.contains(value);
        EXPECT_TRUE(changeable || reached.shown.contains(value) ||
                    allEntries.contains(QString::fromStdU16String(value)))
            << "not reachable: " << QString::fromStdU16String(value).toStdString();
    }
}

TEST(FieldReach, everyRss10TextIsShown) {
    Typ_RSS10Info info;
    EveryFieldFilled filled;
    filled.fill(info);
    Rss10Browser browser(info);
    expectEveryTextReached(filled, walkAll(browser), info.keptNamespaces);
}

TEST(FieldReach, everyRss20TextAndFlagIsShown) {
    Typ_RSS20Info info;
    EveryFieldFilled filled;
    filled.fill(info);
    Rss20Browser browser(info);
    const Reached reached = walkAll(browser);
    expectEveryTextReached(filled, reached, info.keptNamespaces);
    for (const bool& hour : info.skipHours) EXPECT_TRUE(reached.flags.contains(&hour));
    for (const bool& day : info.skipDays) EXPECT_TRUE(reached.flags.contains(&day));
}

TEST(FieldReach, everyAtomTextIsShown) {
    Typ_AtomInfo info;
    EveryFieldFilled filled;
    filled.fill(info);
    AtomBrowser browser(info);
    expectEveryTextReached(filled, walkAll(browser));
}

}  // namespace
