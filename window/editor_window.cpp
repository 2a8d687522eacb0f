/*
 * Builds the main window around a Form1 that does the reading, writing and editing, and follows
 * the form through its signals. Menu and toolbar actions call the form directly or ask a file
 * dialog for a path first. A finished read or write comes back as a signal with the path, which
 * goes into the settings, the recent files menu and the title. Edits, undo, redo and format
 * switches lead to refreshChecks, which collects rule failures from the form's library unless the
 * dock is hidden.
 */
#include "editor_window.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>
#include <utility>

#include "file_dialogs.hpp"
#include "form1.hpp"
#include "message_boxes.hpp"
#include "rule_elements.hpp"
#include "validation_panel.hpp"

namespace rssex::window {

namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");

}  // namespace

EditorWindow::EditorWindow(MessageBoxes& messageBoxes, FileDialogs& fileDialogs, QSettings& settings, HostClock clock,
                           QWidget* parent)
    : QMainWindow(parent),
      fileDialogs_(fileDialogs),
      settings_(settings),
      form_(new Form1(messageBoxes, std::move(clock))) {
    setObjectName(QStringLiteral("EditorWindow"));
    // Form1 placed itself at its own starting size and place; the window starts around it. On a screen too
    // small for Form1's smallest size (large scale factors), the form scrolls rather than being cut off.
    const QPoint place = form_->pos();
    // Taken before the scroll area adopts the form, because from then on the scroll area sets its
    // size and place.
    const QSize formSize = form_->size();
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("FormScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Without this the form would stay at its own size when the window grows, and its layout would
    // have no room to share out.
    scroller->setWidgetResizable(true);
    scroller->setWidget(form_);
    setCentralWidget(scroller);
    validation_ = new ValidationPanel;
    validationDock_ = new QDockWidget(QStringLiteral("検証"), this);
    validationDock_->setObjectName(QStringLiteral("ValidationDock"));
    validationDock_->setWidget(validation_);
    addDockWidget(Qt::BottomDockWidgetArea, validationDock_);
    validationDock_->hide();
    connect(validation_, &ValidationPanel::failureChosen, this, [this](int code, int itemNo, int subjectNo) {
        form_->selectEntries(ruleElementSteps(code, itemNo, subjectNo));
    });
    createActions();
    auto* status = new QLabel;
    status->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(status, 1);
    const auto showStatus = [this, status] { status->setText(form_->statusText()); };
    // The label is the context object, so the connection ends with the label that the lambda
    // writes to.
    connect(form_, &Form1::statusChanged, status, showStatus);
    showStatus();
    // Must follow createActions and the status label, because it measures the bars they fill.
    startAround(place, formSize);
    connect(form_, &Form1::modifiedChanged, this, &EditorWindow::setWindowModified);
    connect(form_, &Form1::documentRead, this, &EditorWindow::remember);
    connect(form_, &Form1::documentWritten, this, &EditorWindow::remember);
    connect(form_, &Form1::documentForgotten, this, &EditorWindow::showTitle);
    // The index moves when an edit is pushed, undone or redone, so one signal covers all three.
    connect(form_->history(), &QUndoStack::indexChanged, this, &EditorWindow::refreshChecks);
    // Clearing a history that is already empty moves no index, so a read needs its own signal to
    // have the new document checked.
    connect(form_, &Form1::documentRead, this, &EditorWindow::refreshChecks);
    connect(form_, &Form1::documentForgotten, this, &EditorWindow::refreshChecks);
    // The combo box switches the shown document: a new format is a new document to list.
    connect(form_, &Form1::statusChanged, this, [this] {
        // statusChanged also comes with every click in a list; comparing the formats keeps those
        // clicks from running a whole check.
        if (form_->currentFormat != checkedFormat_) refreshChecks();
    });
    showTitle();
}

void EditorWindow::createActions() {
    // Makes an action owned by the window that runs one of its own void methods. Write and quit
    // call functions of other kinds, so they are made by hand below.
    const auto action = [this](const char* name, const QString& text, const QKeySequence& keys,
                               void (EditorWindow::*handler)()) {
        auto* made = new QAction(text, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcut(keys);
        connect(made, &QAction::triggered, this, handler);
        return made;
    };
    QAction* open = action("Open", QStringLiteral("開く(&O)…"), QKeySequence::Open, &EditorWindow::open);
    auto* write = new QAction(QStringLiteral("書き込み(&S)"), this);
    write->setObjectName(QStringLiteral("Write"));
    write->setShortcut(QKeySequence::Save);
    connect(write, &QAction::triggered, form_, [this] { form_->writeFeed(); });
    QAction* writeAs =
        action("WriteAs", QStringLiteral("名前を付けて書き込み(&A)…"), QKeySequence::SaveAs, &EditorWindow::writeAs);
    auto* quit = new QAction(QStringLiteral("終了(&X)"), this);
    quit->setObjectName(QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // close() passes through closeEvent, so quitting asks about unsaved work just as the title
    // bar's button does.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(open);
    recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    recentMenu_->setObjectName(QStringLiteral("RecentFiles"));
    file->addSeparator();
    file->addAction(write);
    file->addAction(writeAs);
    file->addSeparator();
    file->addAction(quit);
    QAction* check =
        action("Check", QStringLiteral("検証(&V)"), QKeySequence(Qt::Key_F7), &EditorWindow::checkDocument);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    // Undo and redo belong to the form and are only shown here; the menu and the toolbar share the
    // same objects, so text and enabled state agree.
    edit->addAction(form_->undoAction());
    edit->addAction(form_->redoAction());
    edit->addSeparator();
    edit->addAction(check);

    QToolBar* tools = addToolBar(QStringLiteral("ファイル"));
    // startAround looks the toolbar up by this name and uses the result unchecked, so both names
    // must change together.
    tools->setObjectName(QStringLiteral("FileToolBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* shown : {open, write, form_->undoAction(), form_->redoAction(), check}) tools->addAction(shown);
    fillRecentMenu();
}

// Adds the heights of the bars to the form's, so that the form itself gets its starting size, then
// shrinks and shifts the window into the screen's available area. Without a screen, size and place
// are used as they are.
void EditorWindow::startAround(QPoint place, QSize formSize) {
    const int chrome = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                       findChild<QToolBar*>(QStringLiteral("FileToolBar"))->sizeHint().height();
    QSize size(formSize.width(), formSize.height() + chrome);
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        // Bounding comes before clamping: a window wider than the room would put the upper limit
        // below the lower one, which std::clamp does not allow.
        size = size.boundedTo(room.size());
        // QRect::right() is left + width - 1, hence the + 1. In a room from 0 to 1919, a window
        // 800 wide may start at 1120 at most, so a place of 1500 becomes 1120.
        place.setX(std::clamp(place.x(), room.left(), room.right() - size.width() + 1));
        place.setY(std::clamp(place.y(), room.top(), room.bottom() - size.height() + 1));
    }
    resize(size);
    move(place);
}

// Starts the dialog in the current document's folder, if there is one. Unsaved changes are not
// asked about here, because the form's readFeed does that before it reads.
void EditorWindow::open() {
    const QString folder = QFileInfo(form_->documentPath()).absolutePath();
    const QString path = fileDialogs_.fileToOpen(this, form_->documentPath().isEmpty() ? QString() : folder);
    if (!path.isEmpty()) form_->openFile(path);
}

void EditorWindow::writeAs() {
    const QString path = fileDialogs_.fileToSave(this, form_->documentPath());
    // Cancelling returns before the file box is touched, so it keeps the name it had.
    if (path.isEmpty()) return;
    // Later writes go to the new name too, as the file box now says.
    form_->setFilePath(path);
    form_->writeFeed();
}

void EditorWindow::openArguments(const QStringList& arguments) {
    // Only the first argument after the program's name is read; an empty one counts as none.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) form_->openFile(arguments.at(1));
}

// The settings hold the only copy of the list, and a missing key gives an empty one.
QStringList EditorWindow::recentFiles() const { return settings_.value(kRecentFilesKey).toStringList(); }

// The file read or written goes first in the recent files, once, by its full path.
void EditorWindow::remember(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // With eight files listed, reading the third again moves it to the front and leaves eight; a
    // new file makes nine, and the loop below drops the last.
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > kRecentFileCount) files.removeLast();
    // Stored before the menu is rebuilt, since fillRecentMenu reads the list back from the
    // settings.
    settings_.setValue(kRecentFilesKey, files);
    fillRecentMenu();
    showTitle();
}

void EditorWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString path = files.at(index);
        // The entries are numbered from 1 as access keys, one digit each because remember() keeps
        // at most eight. The path is filled in last, so a % in a file name is not taken for a
        // place marker.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { form_->openFile(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

// "feed.xml[*] - rssex"; the mark shows while changes are unsaved.
void EditorWindow::showTitle() {
    const QString path = form_->documentPath();
    // Qt draws the unsaved mark at [*], so both forms of the title must contain it.
    setWindowTitle(path.isEmpty() ? kApplicationTitle + QStringLiteral("[*]")
                                  : QFileInfo(path).fileName() + QStringLiteral("[*] - ") + kApplicationTitle);
    setWindowFilePath(path);
    setWindowModified(form_->isModified());
}

void EditorWindow::checkDocument() {
    // Read before show() changes it, so that only a panel being opened gets the starting height
    // and an open one keeps the height the user gave it.
    const bool opening = validationDock_->isHidden();
    validationDock_->show();
    // The panel opens low, so that the form keeps most of the window.
    if (opening) resizeDocks({validationDock_}, {height() / 4}, Qt::Vertical);
    validationDock_->raise();
    // Comes after show(), because refreshChecks does nothing while the dock is hidden.
    refreshChecks();
}

void EditorWindow::refreshChecks() {
    if (validationDock_->isHidden()) return;
    // Recorded for every format, even one that cannot be checked, so that later status signals do
    // not start the check again until the format changes.
    checkedFormat_ = form_->currentFormat;
    std::vector<Typ_RuleFailure> failures;
    switch (checkedFormat_) {
        case kFormatRss10: {
            const bool passed = form_->library().Fnc_CollectRSS10Failures(failures);
            validation_->showFailures(kFormatRss10, passed, failures);
            break;
        }
        // documentRead arrives while the form still holds the 0.9x format. Such a feed lies in the
        // RSS 2.0 document, so it is checked and listed as RSS 2.0.
        case kFormatRss09x:
        case kFormatRss20: {
            const bool passed = form_->library().Fnc_CollectRSS20Failures(failures);
            validation_->showFailures(kFormatRss20, passed, failures);
            break;
        }
        case kFormatNone: validation_->clear(); break;
        // Formats with no collector here, such as Atom, get a notice in place of a list.
        default: validation_->showNotCheckable();
    }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The form refuses while its background work runs, when the user cancels, and when the write
    // chosen in the question does not succeed.
    if (form_->okToClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace rssex::window
