// The commands that change or store the library's documents: write, and the item, category and
// subject buttons. Each works on the library's current document and then brings the window's copy up to
// date by making the same change to the copy.
#include <functional>
#include <optional>

#include "core/counted_array.hpp"
#include "core/messages.hpp"
#include "form1.hpp"
#include "window_support.hpp"

namespace rssex::window {

namespace {

constexpr int32_t kDefaultPosition = -1;

// The window's copy takes an item edit the library has made by the same change in place: the library
// rebuilds its document so that a failed edit leaves it whole, and copying the result back would copy
// every item once more. The rules are the library's for position -1: an added item goes in front, a
// deletion takes the last item in use, and entries after the count are dropped. False when the copy's
// count does not fit its array, where the library makes no change.
template <typename Document, typename Item>
bool addFirstItem(Document& copy, const Item& item) {
    if (copy.itemCount < 0 || !countFitsArray(copy.items, copy.itemCount)) return false;
    copy.items.resize(static_cast<size_t>(copy.itemCount));
    copy.items.insert(copy.items.begin(), item);
    ++copy.itemCount;
    return true;
}

template <typename Document>
bool deleteLastItem(Document& copy) {
    if (!countFitsArray(copy.items, copy.itemCount)) return false;
    if (copy.itemCount <= 1) {
        copy.items = decltype(copy.items)(1);
        copy.itemCount = 0;
        return true;
    }
    --copy.itemCount;
    copy.items.resize(static_cast<size_t>(copy.itemCount));
    return true;
}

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
                const Typ_RSS10Item item = library_.Fnc_NewRSS10Item();
                if (library_.Fnc_AddRSS10Item(item, kDefaultPosition) && !addFirstItem(rss10Copy, item))
                    refreshRss10Copy();
                break;
            }
            case kFormatRss20: {
                const Typ_RSS20Item item = library_.Fnc_NewRSS20Item();
                if (library_.Fnc_AddRSS20Item(item, kDefaultPosition) && !addFirstItem(rss20Copy, item))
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
                if (library_.Fnc_DeleteRSS10Item(kDefaultPosition) && !deleteLastItem(rss10Copy)) refreshRss10Copy();
                break;
            case kFormatRss20:
                if (library_.Fnc_DeleteRSS20Item(kDefaultPosition) && !deleteLastItem(rss20Copy)) refreshRss20Copy();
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
    // The library's change of the item's or the channel's category, then the same change of a category list
    // of the window's copy.
    std::function<bool(Mdl_Rss_Ex&, int32_t item)> editItem;
    std::function<bool(Mdl_Rss_Ex&)> editChannel;
    std::function<bool(Typ_RSS20CategoryList&)> editCopy;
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
        if (command.editItem(library_, item) && !command.editCopy(element(rss20Copy.items, item).category))
            refreshRss20Copy();
        listClicked(3);
        return;
    }
    if (!confirm(command.askForChannel)) return;
    const BusyCursor busy;
    if (command.editChannel(library_) && !command.editCopy(rss20Copy.category)) refreshRss20Copy();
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
            [&](Mdl_Rss_Ex& library) { return library.Fnc_AddRSS20ChannelCategory(name, kDefaultPosition); },
            [&](Typ_RSS20CategoryList& category) {
                return insertCounted(category.names, category.nameCount, name, kDefaultPosition);
            }});
    });
}

void Form1::deleteCategory() {
    trapFailures([&] {
        runCategoryCommand(CategoryCommand{
            messages::kNoItemForCategoryDelete, messages::kAskDeleteItemCategory, messages::kAskDeleteChannelCategory,
            [](Mdl_Rss_Ex& library, int32_t item) {
                return library.Fnc_DeleteRSS20ItemCategory(item, kDefaultPosition);
            },
            [](Mdl_Rss_Ex& library) { return library.Fnc_DeleteRSS20ChannelCategory(kDefaultPosition); },
            [](Typ_RSS20CategoryList& category) {
                return deleteCounted(category.names, category.nameCount, kDefaultPosition);
            }});
    });
}

// ---- Dublin Core subjects (RSS 1.0) ---------------------------------------------------------------------------------
// The library's subject targets are the List1 rows: 0 channel, 1 image, 2 item, 3 textinput.

namespace {

// The Dublin Core of a subject target in the window's copy, as the library finds it in its document; none
// where the library changes nothing.
Typ_DublinCore* targetDublinCore(Typ_RSS10Info& copy, int target, int item) {
    switch (target) {
        case Rss10Browser::Channel: return &copy.dublinCore;
        case Rss10Browser::Image: return &copy.image.dublinCore;
        case Rss10Browser::Item:
            if (!countFitsArray(copy.items, copy.itemCount) || item < 0 || item >= copy.itemCount) return nullptr;
            return &copy.items[static_cast<size_t>(item)].dublinCore;
        case Rss10Browser::TextInput: return &copy.textinput.dublinCore;
        default: return nullptr;
    }
}

}  // namespace

void Form1::editCopiedSubjects(int target, int item, const std::function<bool(Typ_DublinCore&)>& change) {
    Typ_DublinCore* dublinCore = targetDublinCore(rss10Copy, target, item);
    if (!dublinCore || !change(*dublinCore)) refreshRss10Copy();
}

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
        if (itemIndex && library_.Fnc_AddRSS10Subject(Typ_DublinCoreSubject{}, target, *itemIndex, kDefaultPosition)) {
            editCopiedSubjects(target, *itemIndex, [](Typ_DublinCore& dublinCore) {
                return insertCounted(dublinCore.subjects, dublinCore.subjectCount, Typ_DublinCoreSubject{},
                                     kDefaultPosition);
            });
        }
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
        if (subject >= 0 && library_.Fnc_DeleteRSS10Subject(target, subject, item)) {
            editCopiedSubjects(target, item, [&](Typ_DublinCore& dublinCore) {
                return deleteCounted(dublinCore.subjects, dublinCore.subjectCount, subject);
            });
        }
        listClicked(2);
    });
}

}  // namespace rssex::window
