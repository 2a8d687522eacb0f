// The commands that change or store the library's documents: write, and the item, category and
// subject buttons. Each works on the library's current document and then takes a fresh copy, which
// shares the unchanged items with the library's document and so costs little.
#include <QFileInfo>

#include <functional>
#include <optional>

#include "background_work.hpp"
#include "core/messages.hpp"
#include "form1.hpp"
#include "window_messages.hpp"
#include "window_support.hpp"

namespace rssex::window {

namespace {

constexpr int32_t kDefaultPosition = -1;
const QString kChecking = QStringLiteral("確認中…");
const QString kWriting = QStringLiteral("書き込み中…");

// The Dublin Core a subject command works on: of the channel, the image, an item or the text input.
const Typ_DublinCore& dublinCoreOf(const Typ_RSS10Info& copy, int target, int item) {
    switch (target) {
        case Rss10Browser::Channel: return copy.dublinCore;
        case Rss10Browser::Image: return copy.image.dublinCore;
        case Rss10Browser::Item: return element(copy.items, item).dublinCore;
        default: return copy.textinput.dublinCore;
    }
}

}  // namespace

void Form1::refreshRss10Copy() { rss10Copy = library_.Fnc_GetRSS10Info(); }

void Form1::refreshRss20Copy() { rss20Copy = library_.Fnc_GetRSS20Info(); }

// ---- Write ----------------------------------------------------------------------------------------------------------

void Form1::informWritten(bool written, const std::u16string& path) {
    if (written) {
        documentPath_ = texts::qt(path);
        history_->setClean();
        emit documentWritten(documentPath_);
        inform(messages::kWritten);
        return;
    }
    const Failure failure = library_.lastFailure();
    if (failure == Failure::OutputPermissionDenied && QFileInfo::exists(texts::qt(path)))
        inform(texts::readOnlyRefusal(path));
    else
        inform(messages::withReason(messages::kWriteFailed, failure));
}

// The question names what the write does to the file: makes it, writes over the file that was read, or
// replaces some other file that happens to have that name (such as a page read by mistake).
bool Form1::confirmWrite(const std::u16string& path) {
    const QFileInfo target(texts::qt(path));
    if (!target.exists()) return confirm(messages::writeConfirmation(path));
    const bool isDocument =
        !documentPath_.isEmpty() && QFileInfo(documentPath_).canonicalFilePath() == target.canonicalFilePath();
    return confirm(isDocument ? texts::overwriteConfirmation(path) : texts::replaceConfirmation(path));
}

bool Form1::writeFeed() { return writeTo(trimSpaces(filePath())); }

bool Form1::writeTo(const std::u16string& path) {
    bool written = false;
    trapFailures([&] {
        if (!settleDataBox()) return;  // a value typed but not applied would be missing from the file
        if (path.empty()) {
            inform(messages::kEnterOutputPath);
            return;
        }
        if (!confirmWrite(path)) return;

        int32_t errorCode = 0;
        int32_t itemNo = 0;
        int32_t subjectNo = 0;
        switch (currentFormat) {
            case kFormatRss10:
                if (!work(kChecking, [&] { return library_.Fnc_CheckRSS10Info(errorCode, itemNo, subjectNo); })) {
                    inform(messages::ruleMessage(kFormatRss10, errorCode, itemNo, subjectNo));
                    return;
                }
                written = work(kWriting, [&] { return library_.Fnc_WriteRSS10File(path, true); });
                informWritten(written, path);
                break;
            case kFormatRss20:
                if (!work(kChecking, [&] { return library_.Fnc_CheckRSS20Info(errorCode, itemNo); })) {
                    inform(messages::ruleMessage(kFormatRss20, errorCode, itemNo, subjectNo));
                    return;
                }
                written = work(kWriting, [&] { return library_.Fnc_WriteRSS20File(path, true); });
                informWritten(written, path);
                break;
            case kFormatAtom: inform(messages::kAtomNotWritable); break;
            default: break;
        }
    });
    return written;
}

bool Form1::confirmDeletion(std::u16string_view notice, std::u16string_view question) {
    std::u16string text(notice);
    if (!text.empty()) text += texts::kLineBreak;
    text += question.empty() ? texts::kAskSure : question;
    return confirm(text);
}

// ---- Items: new items go first, deletion takes the last ----------------------------------------------------------

void Form1::addItem() {
    trapFailures([&] {
        if (!settleDataBox()) return;
        const std::optional<DocumentState> before = currentState();
        const BusyCursor busy;
        switch (currentFormat) {
            case kFormatRss10: {
                library_.Fnc_AddRSS10Item(library_.Fnc_NewRSS10Item(), kDefaultPosition);
                refreshRss10Copy();
                recordEdit(kAddItem, before);
                break;
            }
            case kFormatRss20: {
                library_.Fnc_AddRSS20Item(library_.Fnc_NewRSS20Item(), kDefaultPosition);
                refreshRss20Copy();
                recordEdit(kAddItem, before);
                break;
            }
            default: break;
        }
        listClicked(1);
    });
}

// The item that goes is the last one, as always; the question names it.
void Form1::deleteItem() {
    trapFailures([&] {
        if (!settleDataBox()) return;
        const std::optional<DocumentState> before = currentState();
        const auto confirmLast = [&](const auto& copy) {
            if (copy.itemCount <= 0) return true;  // nothing goes
            const int32_t last = copy.itemCount - 1;
            return confirmDeletion(texts::deletionNotice(u"item", last, element(copy.items, last).title));
        };
        switch (currentFormat) {
            case kFormatRss10:
                if (!confirmLast(rss10Copy)) return;
                whileBusy([&] { return library_.Fnc_DeleteRSS10Item(kDefaultPosition); });
                refreshRss10Copy();
                recordEdit(kDeleteItem, before);
                break;
            case kFormatRss20:
                if (!confirmLast(rss20Copy)) return;
                whileBusy([&] { return library_.Fnc_DeleteRSS20Item(kDefaultPosition); });
                refreshRss20Copy();
                recordEdit(kDeleteItem, before);
                break;
            default: break;
        }
        const BusyCursor busy;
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
    int command;           // its button, which names it in the history
    bool deletes = false;  // the question then names the name that goes
};

namespace {

// The name a category delete removes (the last), as the line in front of its question; none when the
// category holds no name.
std::u16string lastNameNotice(const Typ_RSS20CategoryList& category) {
    if (category.nameCount <= 0) return {};
    const int32_t last = category.nameCount - 1;
    return texts::deletionNotice(u"category", last, element(category.names, last));
}

}  // namespace

void Form1::runCategoryCommand(const CategoryCommand& command) {
    if (currentFormat != kFormatRss20 || !settleDataBox()) return;
    const std::optional<DocumentState> before = currentState();
    if (selectedRow(1) == Rss20Browser::Item) {
        const int item = selectedRow(2);
        if (item < 0) {
            inform(command.noItemSelected);
            return;
        }
        const std::u16string notice =
            command.deletes ? lastNameNotice(element(rss20Copy.items, item).category) : std::u16string();
        if (!confirmDeletion(notice, command.askForItem)) return;
        const BusyCursor busy;
        command.editItem(library_, item);
        refreshRss20Copy();
        recordEdit(command.command, before);
        listClicked(3);
        return;
    }
    const std::u16string notice = command.deletes ? lastNameNotice(rss20Copy.category) : std::u16string();
    if (!confirmDeletion(notice, command.askForChannel)) return;
    const BusyCursor busy;
    command.editChannel(library_);
    refreshRss20Copy();
    recordEdit(command.command, before);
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
            kAddCategory});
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
            kDeleteCategory, true});
    });
}

// ---- Dublin Core subjects (RSS 1.0) ---------------------------------------------------------------------------------
// The library's subject targets are the List1 rows: 0 channel, 1 image, 2 item, 3 textinput.

void Form1::addSubject() {
    trapFailures([&] {
        if (currentFormat != kFormatRss10 || !settleDataBox()) return;
        const std::optional<DocumentState> before = currentState();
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
        if (itemIndex) {
            library_.Fnc_AddRSS10Subject(Typ_DublinCoreSubject{}, target, *itemIndex, kDefaultPosition);
            recordEdit(kAddSubject, before);
        }
        refreshRss10Copy();
        listClicked(2);
    });
}

void Form1::deleteSubject() {
    trapFailures([&] {
        if (currentFormat != kFormatRss10 || !settleDataBox()) return;
        const std::optional<DocumentState> before = currentState();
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
        if (subject >= 0) {
            const Typ_DublinCore& dublinCore = dublinCoreOf(rss10Copy, target, item);
            if (!confirmDeletion(
                    texts::deletionNotice(u"Subject", subject, element(dublinCore.subjects, subject).value)))
                return;
            const BusyCursor busy;
            library_.Fnc_DeleteRSS10Subject(target, subject, item);
            recordEdit(kDeleteSubject, before);
        }
        const BusyCursor busy;
        refreshRss10Copy();
        listClicked(2);
    });
}

}  // namespace rssex::window
