// The frame of the editor window: its controls and their places, the format switch, the cascade of
// the lists, the read command, file drops and the data change command.
#include "form1.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QUndoStack>

#include <utility>

#include "background_work.hpp"
#include "controls.hpp"
#include "core/messages.hpp"
#include "entry_list.hpp"
#include "growing_layout.hpp"
#include "window_messages.hpp"
#include "window_support.hpp"

namespace rssex::window {

namespace {

// ---- Layout ---------------------------------------------------------------------------------------
// Places and sizes are in layout units of 1/1440 inch (left, top, width, height), turned into pixels
// by the screen's logical resolution so the window keeps its proportions on any screen.
struct Place {
    int left, top, width, height;
};

constexpr Place kWindowPlace = {840, 735, 11550, 8820};  // outer size, frame included
// The title bar and borders of a classic frame, which the outer size includes.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 375;

struct LabelSpec {
    const char* caption;
    Place place;
};
// Label1 (0) .. (8).
const LabelSpec kLabels[] = {
    {"ファイル名", {180, 90, 795, 180}}, {"バージョン", {180, 1260, 795, 180}}, {"項目", {180, 1680, 360, 180}},
    {"要素1", {180, 2580, 450, 180}},    {"要素2", {180, 3480, 450, 180}},      {"要素3", {180, 4380, 450, 180}},
    {"要素4", {180, 5280, 450, 180}},    {"要素5", {180, 6180, 450, 180}},      {"データ", {180, 7080, 495, 180}},
};

struct CommandSpec {
    const char* caption;
    Place place;
};
// Command1 .. Command9.
const CommandSpec kCommands[] = {
    {"読み込み", {9360, 180, 1815, 800}},
    {"書き込み", {9360, 7380, 1815, 1065}},
    {"データ変更", {7020, 6660, 1695, 375}},
    {"itemの追加", {9360, 1260, 1815, 800}},
    {"itemの削除", {9360, 2100, 1815, 800}},
    {"categoryの追加(Version2.0)", {9360, 3060, 1815, 800}},
    {"categoryの削除(Version2.0)", {9360, 3900, 1815, 800}},
    {"Subjectの追加(Version1.0)", {9360, 4860, 1815, 800}},
    {"Subjectの削除(Version1.0)", {9360, 5700, 1815, 800}},
};

constexpr Place kText1Place = {1260, 90, 7755, 1035};
constexpr Place kCombo1Place = {1260, 1260, 2715, 300};
constexpr Place kText2Place = {1260, 7080, 7455, 1335};
// List1 .. List6 stand one under the other, 900 units apart.
constexpr Place listPlace(int index) { return {1260, 1680 + 900 * index, 3675, 780}; }

const QStringList kFormatEntries = {QStringLiteral("Version 1.0"), QStringLiteral("Version 2.0"),
                                    QStringLiteral("Atom")};
enum FormatEntry { Version10 = 0, Version20 = 1, AtomEntry = 2 };

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

void storeValue(const BrowserNode& node, const std::u16string& value) {
    if (const auto* field = std::get_if<TextField>(&node))
        field->store(value);
    else if (const auto* flag = std::get_if<FlagField>(&node))
        *flag->flag = Form1::Fnc_Cbool(value);
}

}  // namespace

Form1::Form1(MessageBoxes& messageBoxes, HostClock clock, QWidget* parent)
    : QWidget(parent), messageBoxes_(messageBoxes), library_(std::move(clock)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"), font.family()});
    font.setPointSize(9);
    setFont(font);
    createControls();
    placeControls();
    connectControls();
    createHistory();
}

void Form1::createHistory() {
    history_ = new QUndoStack(this);
    // The stack's own actions would undo at once, dropping a value typed into the data box.
    const auto historyAction = [this](const QString& prefix, bool back) {
        auto* action = new QAction(prefix, this);
        action->setObjectName(back ? QStringLiteral("Undo") : QStringLiteral("Redo"));
        action->setEnabled(false);
        connect(history_, back ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action,
                &QAction::setEnabled);
        connect(history_, back ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, action,
                [action, prefix](const QString& step) {
                    action->setText(step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step);
                });
        connect(action, &QAction::triggered, this, [this, back] { stepHistory(back); });
        return action;
    };
    undoAction_ = historyAction(QStringLiteral("元に戻す"), true);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = historyAction(QStringLiteral("やり直し"), false);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undoAction_, redoAction_}) {
        // The whole window's keys; a text box with the focus keeps its own undo of typing.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(history_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

void Form1::stepHistory(bool back) {
    const int newest = history_->index();
    if (!settleDataBox() || history_->index() != newest) return;
    back ? history_->undo() : history_->redo();
}

// The history is a child, so it goes after this object has become a plain QWidget: what it says then
// must reach nothing of Form1's.
Form1::~Form1() { history_->disconnect(); }

void Form1::createControls() {
    for (size_t index = 0; index < label1_.size(); ++index) {
        label1_[index] = new QLabel(QString::fromUtf8(kLabels[index].caption), this);
        label1_[index]->setObjectName(QStringLiteral("Label1_%1").arg(index));
        label1_[index]->setProperty("index", static_cast<int>(index));
    }

    text1_ = new FileDropBox(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(false);
    combo1_->addItems(kFormatEntries);
    combo1_->setCurrentIndex(-1);

    for (int index = 0; index < kListCount; ++index) {
        lists_[index] = new EntryList(this);
        lists_[index]->setObjectName(QStringLiteral("List%1").arg(index + 1));
    }

    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    for (size_t index = 0; index < commands_.size(); ++index) {
        commands_[index] = new CaptionButton(QString::fromUtf8(kCommands[index].caption), this);
        commands_[index]->setObjectName(QStringLiteral("Command%1").arg(index + 1));
    }
}

// Every control starts at its given place; the lists and the data box take the room the window gains,
// shared equally down the window, and the controls right of them move with the right edge.
void Form1::placeControls() {
    const double perUnitX = logicalDpiX() / 1440.0;
    const double perUnitY = logicalDpiY() / 1440.0;
    const auto pixels = [&](const Place& place) {
        return QRect(qRound(place.left * perUnitX), qRound(place.top * perUnitY), qRound(place.width * perUnitX),
                     qRound(place.height * perUnitY));
    };
    using Across = GrowingLayout::Across;
    using Rule = GrowingLayout::Rule;
    constexpr int kDataBoxShare = kListCount;  // the lists' shares come first, then the data box's

    const QSize startingSize(qRound((kWindowPlace.width - kFrameWidth) * perUnitX),
                             qRound((kWindowPlace.height - kFrameHeight) * perUnitY));
    auto* layout = new GrowingLayout(startingSize);

    // Label1 (2) .. (7) stand beside List1 .. List6; (8) beside the data box.
    const std::array<int, 9> labelShift = {0, 0, 0, 1, 2, 3, 4, 5, kDataBoxShare};
    for (size_t index = 0; index < label1_.size(); ++index) {
        QLabel* label = label1_[index];
        QRect area = pixels(kLabels[index].place);
        // Label1 (0) is sized to its caption; the others never cut theirs off.
        const QSize caption = label->sizeHint();
        if (index == 0)
            area.setSize(caption);
        else
            area.setSize(area.size().expandedTo(caption));
        layout->addPlaced(label, area, Rule{Across::Keep, -1, labelShift[index]});
    }
    layout->addPlaced(text1_, pixels(kText1Place), Rule{Across::Stretch, -1, 0});
    layout->addPlaced(combo1_, pixels(kCombo1Place), Rule{Across::Keep, -1, 0});
    for (int index = 0; index < kListCount; ++index)
        layout->addPlaced(lists_[index], pixels(listPlace(index)), Rule{Across::Stretch, index, index});
    layout->addPlaced(text2_, pixels(kText2Place), Rule{Across::Stretch, kDataBoxShare, kDataBoxShare});
    // The buttons move down by the shares of the lists above them: Command4 .. Command9 spread along the
    // lists in their pairs (item, category, subject), data change stays above the data box and write at the
    // bottom.
    const std::array<int, 9> commandShift = {0, kDataBoxShare + 1, kDataBoxShare, 0, 0, 1, 1, 2, 2};
    for (size_t index = 0; index < commands_.size(); ++index)
        layout->addPlaced(commands_[index], pixels(kCommands[index].place),
                          Rule{Across::FollowRight, -1, commandShift[index]});
    setLayout(layout);

    move(pixels(kWindowPlace).topLeft());
    resize(startingSize);
}

void Form1::connectControls() {
    // A change of the selection, by the user or by code, runs the switch. Choosing the entry that is
    // already selected changes nothing, yet the user asked for it again: that pick alone arrives only as
    // `activated`, which follows the change signal of every other pick.
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        switchFormat(index);
        comboChangeHandled_ = true;
    });
    connect(combo1_, &QComboBox::activated, this, [this](int index) {
        if (!std::exchange(comboChangeHandled_, false)) switchFormat(index);
    });
    for (int index = 0; index < kListCount; ++index) {
        const int level = index + 1;
        // One signal per list, raised for a user's click and for a selection made in code alike.
        connect(lists_[index], &EntryList::currentRowChanged, this, [this, level] {
            if (mayLeaveDataBox(level, lists_[level - 1]->previousRow())) listClicked(level);
        });
    }
    connect(text1_, &FileDropBox::fileDropped, this, &Form1::takeDroppedFile);
    connect(text1_, &FileDropBox::enterPressed, this, &Form1::readFeed);

    const std::array<void (Form1::*)(), 9> handlers = {
        &Form1::readFeed,    &Form1::writeCommand,   &Form1::changeData, &Form1::addItem,      &Form1::deleteItem,
        &Form1::addCategory, &Form1::deleteCategory, &Form1::addSubject, &Form1::deleteSubject};
    for (size_t index = 0; index < commands_.size(); ++index)
        connect(commands_[index], &QPushButton::clicked, this, handlers[index]);
}

// ---- Format switch ------------------------------------------------------------------------------------

void Form1::switchFormat(int comboIndex) {
    if (!settleDataBox()) {
        // Back to the entry of the format still shown.
        const QSignalBlocker quiet(combo1_);
        const int shown = currentFormat == kFormatRss10   ? Version10
                          : currentFormat == kFormatRss20 ? Version20
                          : currentFormat == kFormatAtom  ? AtomEntry
                                                          : -1;
        combo1_->setCurrentIndex(shown);
        return;
    }
    const BusyCursor busy;
    switch (comboIndex) {
        case Version10: Fnc_SetRSS10InfoControl(); break;
        case Version20: Fnc_SetRSS20InfoControl(); break;
        case AtomEntry: Fnc_SetAtomInfoControl(); break;
        default: break;
    }
}

bool Form1::Fnc_SetRSS10InfoControl() {
    return trapFailures([&] {
        rss10Copy = library_.Fnc_GetRSS10Info();
        showFormat(Version10, kFormatRss10);
    });
}

bool Form1::Fnc_SetRSS20InfoControl() {
    return trapFailures([&] {
        rss20Copy = library_.Fnc_GetRSS20Info();
        showFormat(Version20, kFormatRss20);
    });
}

bool Form1::Fnc_SetAtomInfoControl() {
    return trapFailures([&] {
        atomCopy = library_.Fnc_GetAtomInfo();
        showFormat(AtomEntry, kFormatAtom);
    });
}

void Form1::showFormat(int comboIndex, int32_t format) {
    {
        // The combo's own handler is this switch.
        const QSignalBlocker quiet(combo1_);
        combo1_->setCurrentIndex(comboIndex);
    }
    currentFormat = format;
    fillList(1, ChildList{shownBrowser()->topEntries(), true});
    emit statusChanged();
}

ElementBrowser* Form1::shownBrowser() {
    switch (currentFormat) {
        case kFormatRss10: return &rss10Browser_;
        case kFormatRss20: return &rss20Browser_;
        case kFormatAtom: return &atomBrowser_;
        default: return nullptr;
    }
}

// ---- Cascade of the lists --------------------------------------------------------------------------------

void Form1::listClicked(int level) {
    trapFailures([&] {
        clearListsFrom(level + 1);
        ElementBrowser* browser = shownBrowser();
        if (!browser) return;
        const SelectionPath path = selectionPath(level);
        const BrowserNode node = browser->resolve(path);
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [&](const ChildList& children) { fillList(level + 1, children); },
                       [&](const TextField& field) { showValue(field.value()); },
                       [&](const FlagField& field) { showValue(*field.flag ? u"-1" : u"0"); },
                       [&](const ShownText& shown) { showValue(shown.text); },
                   },
                   node);
        if (storesData(path)) {
            shownValue_ = boxText(*text2_);
            shownPath_ = path;
        }
    });
    emit statusChanged();
}

bool Form1::storesData(const SelectionPath& path) {
    if (currentFormat != kFormatRss10 && currentFormat != kFormatRss20) return false;  // Atom is only shown
    bool stores = false;
    trapFailures([&] {
        const BrowserNode target = shownBrowser()->target(path);
        stores = std::holds_alternative<TextField>(target) || std::holds_alternative<FlagField>(target);
    });
    return stores;
}

bool Form1::dataBoxEdited() const { return shownValue_ && boxText(*text2_) != *shownValue_; }

// A value typed into the data box is easily lost by a click elsewhere: the user decides whether it goes
// into the element first, is dropped, or stays in the box with the selection put back where it was.
bool Form1::mayLeaveDataBox(int level, int previousRow) {
    if (settleDataBox()) return true;
    lists_[level - 1]->restoreRow(previousRow);
    return false;
}

bool Form1::settleDataBox() {
    if (!dataBoxEdited()) return true;
    switch (messageBoxes_.choose(this, texts::qt(texts::kDataBoxEdited), texts::qt(texts::kApplyButton),
                                 texts::qt(texts::kDiscardButton))) {
        case Choice::Accept: applyData(shownPath_, dataText()); return true;
        case Choice::Discard: shownValue_.reset(); return true;
        case Choice::Cancel: return false;
    }
    return false;
}

// Empties List<level> .. List6 and, unless List6 was the one clicked, Text2.
void Form1::clearListsFrom(int level) {
    if (level > kListCount) return;
    for (int index = level - 1; index < kListCount; ++index) {
        const QSignalBlocker quiet(lists_[index]);
        lists_[index]->clear();
    }
    text2_->clear();
    shownValue_.reset();
}

void Form1::fillList(int level, const ChildList& children) {
    if (level < 1 || level > kListCount) return;
    EntryList* list = lists_[level - 1];
    {
        const QSignalBlocker quiet(list);
        list->setEntries(children.entries);
    }
    if (children.selectFirst && list->count() > 0) list->setCurrentRow(0);  // runs this list's click handling
}

void Form1::showValue(std::u16string_view text) { setBoxText(*text2_, text); }

int Form1::selectedRow(int level) const {
    if (level < 1 || level > kListCount) return -1;
    return lists_[level - 1]->currentRow();
}

SelectionPath Form1::selectionPath(int level) const {
    SelectionPath path;
    for (int upper = 1; upper <= level; ++upper) path.push_back(selectedRow(upper));
    return path;
}

// ---- Read and drop ---------------------------------------------------------------------------------------------

void Form1::readFeed() {
    trapFailures([&] {
        const std::u16string path = trimSpaces(filePath());
        if (path.empty()) {
            inform(messages::kNoFileGiven);
            return;
        }
        if (!okToClose()) return;
        // The window never parses again, so the file's bytes go as soon as the documents hold it.
        const auto read = [&] {
            const bool loaded = library_.Fnc_ReadFeedFile(path, currentFormat, kFormatNone, true);
            library_.releaseBuffer();
            return loaded;
        };
        if (!work(QStringLiteral("読み込み中…"), read)) {
            inform(messages::withReason(messages::kReadFailed, library_.lastFailure()));
            return;
        }
        if (library_.lastFailure() == Failure::NotAFeed) {
            inform(messages::withReason(messages::kReadFailed, Failure::NotAFeed));
            forgetDocuments();
            return;
        }
        documentPath_ = texts::qt(path);
        readFormat_ = currentFormat == kFormatRss09x ? kFormatRss20 : currentFormat;
        readEncoding_ = library_.fileEncodingKind();
        history_->clear();
        emit documentRead(documentPath_);
        const BusyCursor busy;
        switch (currentFormat) {
            case kFormatRss10: Fnc_SetRSS10InfoControl(); break;
            // An RSS 0.9x feed is read into the RSS 2.0 document, so it is shown as RSS 2.0. Left at 99 the
            // window would go on showing the previous document while a write would do nothing at all.
            case kFormatRss09x:
            case kFormatRss20: Fnc_SetRSS20InfoControl(); break;
            case kFormatAtom: Fnc_SetAtomInfoControl(); break;
            default: break;
        }
    });
}

// The window as it starts: no format chosen, nothing shown and the library's three documents blank. The
// file box keeps naming the file that is no feed, so no document read before may stay for a write.
void Form1::forgetDocuments() {
    library_.Fnc_SetRSS10Info(Typ_RSS10Info{});
    library_.Fnc_SetRSS20Info(Typ_RSS20Info{});
    library_.Fnc_ClearAtomInfo();
    rss10Copy = {};
    rss20Copy = {};
    atomCopy = {};
    currentFormat = kFormatNone;
    documentPath_.clear();
    readFormat_ = kFormatNone;
    history_->clear();
    emit documentForgotten();
    {
        const QSignalBlocker quiet(combo1_);
        combo1_->setCurrentIndex(-1);
    }
    clearListsFrom(1);
    emit statusChanged();
}

void Form1::takeDroppedFile(const QString& path) {
    trapFailures([&] { text1_->setPlainText(path); });
}

void Form1::setFilePath(const QString& path) { text1_->setPlainText(path); }

void Form1::openFile(const QString& path) {
    setFilePath(path);
    readFeed();
}

std::u16string Form1::filePath() const { return boxText(*text1_); }

std::u16string Form1::dataText() const { return boxText(*text2_); }

// ---- Data change --------------------------------------------------------------------------------------------

void Form1::changeData() {
    trapFailures([&] {
        // The selections from List1 down to the last list that has one.
        SelectionPath path;
        for (int level = 1; level <= kListCount && selectedRow(level) >= 0; ++level) path.push_back(selectedRow(level));
        applyData(path, dataText());
    });
}

void Form1::applyData(const SelectionPath& path, const std::u16string& typed) {
    const std::u16string value = trimSpaces(typed);
    const std::optional<DocumentState> before = currentState();
    const BusyCursor busy;  // the library takes a copy of the whole document
    switch (currentFormat) {
        case kFormatRss10:
            storeValue(rss10Browser_.target(path), value);
            library_.Fnc_SetRSS10Info(rss10Copy);
            break;
        case kFormatRss20:
            storeValue(rss20Browser_.target(path), value);
            library_.Fnc_SetRSS20Info(rss20Copy);
            break;
        default: return;  // Atom is only shown
    }
    if (path == shownPath_ && shownValue_) shownValue_ = boxText(*text2_);
    recordEdit(kDataChange, before);
}

bool Form1::Fnc_Cbool(const std::u16string& StrPara_Data) {
    try {
        const QString text = QString::fromStdU16String(StrPara_Data).trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        // A decimal number is true unless every digit of its mantissa is 0.
        static const QRegularExpression number(
            QStringLiteral("^[+-]?(?<mantissa>[0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        const QRegularExpressionMatch match = number.match(text);
        if (!match.hasMatch()) return false;
        static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
        return match.captured(QStringLiteral("mantissa")).contains(nonZeroDigit);
    } catch (...) {
        return false;
    }
}

// ---- Status -------------------------------------------------------------------------------------------------------

QString Form1::statusText() const {
    QStringList parts;
    switch (currentFormat) {
        case kFormatRss10: parts << QStringLiteral("RSS 1.0"); break;
        case kFormatRss20: parts << QStringLiteral("RSS 2.0"); break;
        case kFormatAtom: parts << QStringLiteral("Atom"); break;
        default: return QStringLiteral("フィードなし");
    }
    if (currentFormat == readFormat_) {
        static const char* const kEncodings[] = {"Shift_JIS", "EUC-JP", "ISO-2022-JP", "UTF-8"};
        if (readEncoding_ >= 0 && readEncoding_ < 4) parts << QString::fromLatin1(kEncodings[readEncoding_]);
    }
    switch (currentFormat) {
        case kFormatRss10: parts << QStringLiteral("item %1件").arg(rss10Copy.itemCount); break;
        case kFormatRss20: parts << QStringLiteral("item %1件").arg(rss20Copy.itemCount); break;
        default: parts << QStringLiteral("entry %1件").arg(atomCopy.entryCount); break;
    }
    QStringList selected;
    for (int level = 1; level <= kListCount && selectedRow(level) >= 0; ++level)
        selected << lists_[level - 1]->text(selectedRow(level));
    if (!selected.isEmpty()) parts << selected.join(QStringLiteral(" / "));
    return parts.join(QStringLiteral("  |  "));
}

// ---- Undo history ------------------------------------------------------------------------------------------------

std::optional<DocumentState> Form1::currentState() const {
    switch (currentFormat) {
        case kFormatRss10: return DocumentState{library_.Fnc_GetRSS10Info(), selectionPath(kListCount)};
        case kFormatRss20: return DocumentState{library_.Fnc_GetRSS20Info(), selectionPath(kListCount)};
        default: return std::nullopt;
    }
}

// The edit is made: the history gets the document as it was and as it is now, named after the command.
void Form1::recordEdit(int command, const std::optional<DocumentState>& before) {
    if (!before) return;
    std::optional<DocumentState> after = currentState();
    if (!after || after->document.index() != before->document.index()) return;
    after->where = before->where;  // redoing shows the same place as undoing
    history_->push(new DocumentChange(commands_[command]->text(), *before, std::move(*after),
                                      [this](const DocumentState& state) { restoreState(state); }));
}

// Undo and redo show the document they restore, at the place of the edit; a value typed into the data box
// and not applied goes with the view it was typed in.
void Form1::restoreState(const DocumentState& state) {
    trapFailures([&] {
        shownValue_.reset();
        const BusyCursor busy;
        if (const auto* rss10 = std::get_if<Typ_RSS10Info>(&state.document)) {
            library_.Fnc_SetRSS10Info(*rss10);
            Fnc_SetRSS10InfoControl();
        } else if (const auto* rss20 = std::get_if<Typ_RSS20Info>(&state.document)) {
            library_.Fnc_SetRSS20Info(*rss20);
            Fnc_SetRSS20InfoControl();
        }
        reselect(state.where);
    });
}

void Form1::reselect(const SelectionPath& path) {
    for (int level = 1; level <= kListCount && level <= static_cast<int>(path.size()); ++level) {
        const int row = path[level - 1];
        EntryList* list = lists_[level - 1];
        if (row < 0 || row >= list->count()) return;
        if (list->currentRow() != row) list->setCurrentRow(row);  // opens the next list
    }
}

// ---- Unsaved work -------------------------------------------------------------------------------------------------

bool Form1::isModified() const { return !history_->isClean(); }

bool Form1::okToClose() {
    if (working_) return false;
    bool ok = false;
    trapFailures([&] {
        if (!isModified() && !dataBoxEdited()) {
            ok = true;
            return;
        }
        switch (messageBoxes_.choose(this, texts::qt(texts::kUnsavedChanges), texts::qt(texts::kWriteButton),
                                     texts::qt(texts::kDiscardButton))) {
            case Choice::Accept:
                if (dataBoxEdited()) applyData(shownPath_, dataText());
                // To the file the document came from: the file box may already name the next one to read.
                ok = writeTo(documentPath_.isEmpty() ? trimSpaces(filePath()) : documentPath_.toStdU16String());
                break;
            case Choice::Discard: ok = true; break;
            case Choice::Cancel: ok = false; break;
        }
    });
    return ok;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (okToClose())
        event->accept();
    else
        event->ignore();
}

// ---- Message boxes ----------------------------------------------------------------------------------------------

void Form1::inform(std::u16string_view text) {
    messageBoxes_.inform(this, QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

bool Form1::confirm(std::u16string_view text) {
    return messageBoxes_.confirm(this, QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rssex::window
