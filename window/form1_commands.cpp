// The commands that change or store the library's documents: write, and the item, category and
// subject buttons. Each works on the library's current document and then takes a fresh copy, which
// shares the unchanged items with the library's document and so costs little.
#include <functional>
#include <optional>

#include "core/messages.hpp"
#include "form1.hpp"
#include "window_support.hpp"

namespace rssex::window {

namespace {

constexpr int32_t kDefaultPosition = -1;

}  // namespace

void Form1::refreshRss10Copy() { rss10Copy = library_.Fnc_GetRSS10Info(); }

void Form1::refreshRss20Copy() { rss20Copy = library_.Fnc_GetRSS20Info(); }

// ---- Write ----------------------------------------------------------------------------------------------------------

void Form1::informWritten(bool written) {
    inform(written ? std::u16string(messages::kWritten)
                   : messages::withReason(messages::kWriteFailed, library_.lastFailure()));
}

void Form1::writeFeed() {
    trapFailures([&] {
        const std::u16string path = trimSpaces(filePath());
        if (path.empty()) {
            inform(messages::kEnterOutputPath);
            return;
        }
        if (!confirm(messages::writeConfirmation(path))) return;

        int32_t errorCode = 0;
        int32_t itemNo = 0;
        int32_t subjectNo = 0;
        switch (currentFormat) {
            case kFormatRss10:
                if (!whileBusy([&] { return library_.Fnc_CheckRSS10Info(errorCode, itemNo, subjectNo); })) {
                    inform(messages::ruleMessage(kFormatRss10, errorCode, itemNo, subjectNo));
                    return;
                }
                informWritten(whileBusy([&] { return library_.Fnc_WriteRSS10File(path, true); }));
                break;
            case kFormatRss20:
                if (!whileBusy([&] { return library_.Fnc_CheckRSS20Info(errorCode, itemNo); })) {
                    inform(messages::ruleMessage(kFormatRss20, errorCode, itemNo, subjectNo));
                    return;
                }
                informWritten(whileBusy([&] { return library_.Fnc_WriteRSS20File(path, true); }));
                break;
            case kFormatAtom: inform(messages::kAtomNotWritable); break;
            default: break;
        }
    });
}

// ---- Items: new items go first, deletion takes the last ----------------------------------------------------------

void Form1::addItem() {
    trapFailures([&] {
        const BusyCursor busy;
        switch (currentFormat) {
            case kFormatRss10: {
                library_.Fnc_AddRSS10Item(library_.Fnc_NewRSS10Item(), kDefaultPosition);
                refreshRss10Copy();
                break;
            }
            case kFormatRss20: {
                library_.Fnc_AddRSS20Item(library_.Fnc_NewRSS20Item(), kDefaultPosition);
                refreshRss20Copy();
                break;
            }
            default: break;
        }
        listClicked(1);
    });
}

void Form1::deleteItem() {
    trapFailures([&] {
        const BusyCursor busy;
        switch (currentFormat) {
            case kFormatRss10:
                library_.Fnc_DeleteRSS10Item(kDefaultPosition);
                refreshRss10Copy();
                break;
            case kFormatRss20:
                library_.Fnc_DeleteRSS20Item(kDefaultPosition);
                refreshRss20Copy();
                break;
            default: break;
        }
        listClicked(1);
    });
}

// ---- Categories (RSS 2.0): the selected item's category while "item" is chosen, else the channel's ----------------

struct Form1::CategoryCommand {
    std::u16string_view noItemSelected;
    std::u16string_view askForItem;
    std::u16string_view askForChannel;
    std::function<bool(Mdl_Rss_Ex&, int32_t item)> editItem;
    std::function<bool(Mdl_Rss_Ex&)> editChannel;
};

void Form1::runCategoryCommand(const CategoryCommand& command) {
    if (currentFormat != kFormatRss20) return;
    if (selectedRow(1) == Rss20Browser::Item) {
        const int item = selectedRow(2);
        if (item < 0) {
            inform(command.noItemSelected);
            return;
        }
        if (!confirm(command.askForItem)) return;
        const BusyCursor busy;
        command.editItem(library_, item);
        refreshRss20Copy();
        listClicked(3);
        return;
    }
    if (!confirm(command.askForChannel)) return;
    const BusyCursor busy;
    command.editChannel(library_);
    refreshRss20Copy();
    listClicked(1);
}

void Form1::addCategory() {
    trapFailures([&] {
        const std::u16string name(messages::kNewCategoryName);
        runCategoryCommand(CategoryCommand{
            messages::kNoItemForCategoryAdd, messages::kAskAddItemCategory, messages::kAskAddChannelCategory,
            [&](Mdl_Rss_Ex& library, int32_t item) {
                return library.Fnc_AddRSS20ItemCategory(item, name, kDefaultPosition);
            },
            [&](Mdl_Rss_Ex& library) { return library.Fnc_AddRSS20ChannelCategory(name, kDefaultPosition); }});
    });
}

void Form1::deleteCategory() {
    trapFailures([&] {
        runCategoryCommand(CategoryCommand{
            messages::kNoItemForCategoryDelete, messages::kAskDeleteItemCategory, messages::kAskDeleteChannelCategory,
            [](Mdl_Rss_Ex& library, int32_t item) {
                return library.Fnc_DeleteRSS20ItemCategory(item, kDefaultPosition);
            },
            [](Mdl_Rss_Ex& library) { return library.Fnc_DeleteRSS20ChannelCategory(kDefaultPosition); }});
    });
}

// ---- Dublin Core subjects (RSS 1.0) ---------------------------------------------------------------------------------
// The library's subject targets are the List1 rows: 0 channel, 1 image, 2 item, 3 textinput.

void Form1::addSubject() {
    trapFailures([&] {
        if (currentFormat != kFormatRss10) return;
        const int target = selectedRow(1);
        const int item = selectedRow(2);
        if (target == Rss10Browser::Item && item < 0) inform(messages::kNoItemForSubjectAdd);
        const BusyCursor busy;
        std::optional<int> itemIndex;  // none: nothing to add to
        switch (target) {
            case Rss10Browser::Channel:
            case Rss10Browser::Image: itemIndex = 0; break;
            case Rss10Browser::Item:
                if (item >= 0) itemIndex = item;
                break;
            case Rss10Browser::TextInput: itemIndex = item; break;  // the library does not use it for this target
            default: break;
        }
        if (itemIndex) library_.Fnc_AddRSS10Subject(Typ_DublinCoreSubject{}, target, *itemIndex, kDefaultPosition);
        refreshRss10Copy();
        listClicked(2);
    });
}

void Form1::deleteSubject() {
    trapFailures([&] {
        if (currentFormat != kFormatRss10) return;
        // The subject selected in the subject list of the element: under its "Dubin Core" row, "subject".
        const auto subjectListedUnder = [&](int dublinCoreRow) {
            const bool subjectsShown = selectedRow(2) == dublinCoreRow && selectedRow(3) == Rss10Browser::kSubjectRow;
            return subjectsShown ? selectedRow(4) : -1;
        };
        const int target = selectedRow(1);
        int subject = -1;
        int item = 0;
        switch (target) {
            case Rss10Browser::Channel: subject = subjectListedUnder(Rss10Browser::kChannelDublinCoreRow); break;
            case Rss10Browser::Image: subject = subjectListedUnder(Rss10Browser::kImageDublinCoreRow); break;
            case Rss10Browser::TextInput: subject = subjectListedUnder(Rss10Browser::kTextInputDublinCoreRow); break;
            case Rss10Browser::Item:
                item = selectedRow(2);
                if (item < 0) {
                    inform(messages::kNoItemForSubjectDelete);
                    break;
                }
                // One level deeper: the item's subjects are listed in List5.
                if (selectedRow(3) == Rss10Browser::kItemDublinCoreRow && selectedRow(4) == Rss10Browser::kSubjectRow)
                    subject = selectedRow(5);
                break;
            default: break;
        }
        const BusyCursor busy;
        if (subject >= 0) library_.Fnc_DeleteRSS10Subject(target, subject, item);
        refreshRss10Copy();
        listClicked(2);
    });
}

}  // namespace rssex::window
