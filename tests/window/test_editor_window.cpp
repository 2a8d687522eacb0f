// The main window around Form1: open through the dialog, write as, recent files, the title with its
// unsaved mark, Enter in the file box, the file named at start, and closing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTreeWidget>

#include <deque>

#include "core/messages.hpp"
#include "editor_window.hpp"
#include "file_dialogs.hpp"
#include "window_messages.hpp"
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

// Dialogs answered from queues; an unexpected dialog fails the test and is cancelled.
class StubDialogs : public FileDialogs {
public:
    // Answers are taken first in, first out, one queue per kind of dialog. A cancelled dialog is
    // queued as an empty QString, the same value an unexpected one gets.
    std::deque<QString> toOpen, toSave;
    QString fileToOpen(QWidget*, const QString&) override { return next(toOpen); }
    QString fileToSave(QWidget*, const QString&) override { return next(toSave); }

private:
    // ADD_FAILURE records the failure without leaving the test, so the code under test still gets
    // a path to go on with.
    static QString next(std::deque<QString>& queue) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        // Copied before the pop, since front() is a reference into the element that pop_front()
        // destroys.
        QString path = queue.front();
        queue.pop_front();
        return path;
    }
};

// Member order matters: the scratch folder must exist before the settings file is placed in it,
// and the window comes last because it is built from the boxes, dialogs, settings and clock.
// Destruction runs backwards, so the window goes while these are still alive.
class Editor : public testing::Test {
protected:
    Editor() { window.show(); }
    // Runs while the members still exist. An answer still queued in the boxes means that a
    // question the test counted on was not asked, and fails it.
    void TearDown() override {
        EXPECT_THAT(scratch.leftovers(), IsEmpty());
        EXPECT_FALSE(boxes.answersLeft());
    }

    // Gives null when no action has that object name, and the callers use the result unchecked, so
    // a renamed action must be renamed here too.
    QAction* action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
    template <typename Control>
    Control* control(const char* name) {
        // Searches below the form only; actions, docks and the status text belong to the window
        // and are looked up from there.
        return window.form().findChild<Control*>(QString::fromLatin1(name));
    }
    static QString qpath(const fs::path& path) { return QString::fromStdString(path.string()); }
    // Copies the golden file into the scratch folder under the same name, so a test that writes to
    // the path it opened leaves the test data as it was.
    fs::path ownFeed(const char* name) { return scratch.write(name, readFile(golden(name))); }
    static fs::path golden(const std::string& name) { return fs::path(RSSEX_TEST_DATA) / "golden" / name; }
    // The answer has to be queued before the trigger, because the dialog is asked for while
    // trigger() runs; on return the file has been read.
    void openThroughDialog(const fs::path& path) {
        dialogs.toOpen.push_back(qpath(path));
        action("Open")->trigger();
    }

    ScratchFolder scratch;
    CountingClock clock;
    FakeMessageBoxes boxes;
    StubDialogs dialogs;
    // An INI file in the scratch folder keeps the user's own settings out of the tests and can be
    // opened a second time by path.
    QSettings settings{qpath(scratch.root() / "settings.ini"), QSettings::IniFormat};
    EditorWindow window{boxes, dialogs, settings, clock.clock()};
};

TEST_F(Editor, openReadsTheChosenFileAndNamesItInTheTitle) {
    // windowTitle() returns the raw text with Qt's [*] placeholder, marked or not, so the mark
    // itself is checked through isWindowModified().
    EXPECT_EQ(window.windowTitle(), "rssex[*]");
    const fs::path feed = ownFeed("rss20.xml");
    openThroughDialog(feed);
    EXPECT_EQ(window.form().currentFormat, 200);
    EXPECT_EQ(window.windowTitle(), "rss20.xml[*] - rssex");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(), qpath(feed));

    dialogs.toOpen.push_back({});  // cancelled: nothing changes
    action("Open")->trigger();
    EXPECT_EQ(window.form().currentFormat, 200);
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(Editor, editsMarkTheTitleUntilWrittenOrUndone) {
    openThroughDialog(ownFeed("rss20.xml"));
    control<EntryList>("List1")->setCurrentRow(2);  // item
    // Deleting an item asks first, so the yes must be waiting before the click.
    boxes.setNextAnswer(true);
    QTest::mouseClick(control<QPushButton>("Command5"), Qt::LeftButton);
    EXPECT_TRUE(window.isWindowModified());
    // Undo back to the state that was read clears the mark; redo then repeats the deletion, which
    // gives the write below a change to save.
    window.form().undoAction()->trigger();
    EXPECT_FALSE(window.isWindowModified());
    window.form().redoAction()->trigger();
    boxes.setNextAnswer(true);
    action("Write")->trigger();
    // Only the last box is compared, because the questions answered earlier in the test are
    // recorded in the same list.
    EXPECT_EQ(boxes.shown.back(), message("書き込みました。"));
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(Editor, writeAsWritesTheNewFileAndLaterWritesGoThere) {
    openThroughDialog(ownFeed("rss10.xml"));
    const fs::path copy = scratch.root() / "copy.rdf";
    dialogs.toSave.push_back(qpath(copy));
    boxes.setNextAnswer(true);
    action("WriteAs")->trigger();
    // The question comes although copy.rdf does not exist yet, and it names the new path rather
    // than the file opened.
    EXPECT_THAT(boxes.shown,
                ElementsAre(question(messages::writeConfirmation(u16path(copy))), message("書き込みました。")));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(window.windowTitle(), "copy.rdf[*] - rssex");
    EXPECT_EQ(window.form().documentPath(), qpath(copy));

    boxes.shown.clear();
    dialogs.toSave.push_back({});  // cancelled
    action("WriteAs")->trigger();
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(Editor, recentFilesKeepTheLastReadAndWrittenFirstAndOpenThem) {
    const fs::path first = ownFeed("rss10.xml");
    const fs::path second = ownFeed("atom10.xml");
    openThroughDialog(first);
    openThroughDialog(second);
    openThroughDialog(first);
    // Three reads give two entries: reading the first file again moves it to the front instead of
    // listing it twice.
    EXPECT_EQ(window.recentFiles(), QStringList({qpath(first), qpath(second)}));
    // sync() puts pending changes into the file, which a separate QSettings object then reads as
    // the next start would.
    settings.sync();
    QSettings reread(qpath(scratch.root() / "settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(reread.value("recentFiles").toStringList(), window.recentFiles()) << "kept for the next start";

    auto* recent = window.findChild<QMenu*>(QStringLiteral("RecentFiles"));
    // An assertion, since at(1) below needs the second entry.
    ASSERT_EQ(recent->actions().size(), 2);
    recent->actions().at(1)->trigger();
    EXPECT_EQ(window.form().currentFormat, 10000);
    EXPECT_EQ(window.recentFiles().front(), qpath(second));

    // The names differ, so kRecentFileCount + 2 new paths join the two already listed and the list
    // has to drop its oldest.
    for (int index = 0; index < EditorWindow::kRecentFileCount + 2; ++index)
        openThroughDialog(scratch.write("feed" + std::to_string(index) + ".xml", readFile(golden("rss20.xml"))));
    EXPECT_EQ(window.recentFiles().size(), EditorWindow::kRecentFileCount);
}

TEST_F(Editor, enterInTheFileBoxReadsInsteadOfBreakingTheLine) {
    auto* text1 = control<QPlainTextEdit>("Text1");
    text1->setPlainText(qpath(golden("rss10.xml")));
    text1->setFocus();
    // With the cursor at the end, a line break let through would be appended to the path and show
    // in the last comparison.
    text1->moveCursor(QTextCursor::End);
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_EQ(window.form().currentFormat, 100);
    EXPECT_EQ(text1->toPlainText(), qpath(golden("rss10.xml")));
}

TEST_F(Editor, aFileNamedAtStartIsRead) {
    // The first argument is the program's name; alone it names no file, so the format stays 0.
    window.openArguments({"rssex-editor"});
    EXPECT_EQ(window.form().currentFormat, 0);
    window.openArguments({"rssex-editor", qpath(golden("atom10.xml"))});
    EXPECT_EQ(window.form().currentFormat, 10000);
    EXPECT_EQ(window.windowTitle(), "atom10.xml[*] - rssex");
}

// At 1024 x 700 the whole form shows with room to spare; on a screen smaller than its smallest size (a
// scale factor of 2 on 1400 x 900 leaves 700 x 450) it scrolls, and no control is cut off or covered.
TEST_F(Editor, formFitsOrScrollsButIsNeverCutOff) {
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("FormScroller"));
    Form1& form = window.form();
    window.resize(1024, 700);
    // Layout and scroll bars settle in posted events, so these must be handled before sizes are
    // compared.
    QApplication::processEvents();
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_EQ(form.size(), scroller->viewport()->size());
    EXPECT_GT(control<EntryList>("List1")->height(), 60) << "the lists took the extra room";
    expectLaidOutWithin(form);

    window.resize(700, 450);
    QApplication::processEvents();
    EXPECT_GE(form.height(), form.minimumSizeHint().height());
    // The scroll range is exactly the hidden part: a form 600 high in a viewport 400 high would
    // give a maximum of 200.
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), form.height() - scroller->viewport()->height());
    // At least, not equal: when the width fits, the bar's maximum is 0 and the viewport may be as
    // wide as the form or wider.
    EXPECT_GE(scroller->viewport()->width() + scroller->horizontalScrollBar()->maximum(), form.width());
    expectLaidOutWithin(form);
}

TEST_F(Editor, statusBarShowsFormatEncodingCountAndSelection) {
    auto* status = window.findChild<QLabel*>(QStringLiteral("StatusText"));
    EXPECT_EQ(status->text(), "フィードなし");
    struct Case {
        const char* feed;
        const char* status;
    };
    // The last part is the selection a read makes by itself: RSS 1.0 opens down to the first
    // channel entry, the other two stop at the first list.
    const Case cases[] = {
        {"rss20_sjis.xml", "RSS 2.0  |  Shift_JIS  |  item 2件  |  channel"},
        {"rss10_eucjp.xml", "RSS 1.0  |  EUC-JP  |  item 2件  |  channel / about"},
        {"atom10_iso2022jp.xml", "Atom  |  ISO-2022-JP  |  entry 2件  |  feed"},
    };
    for (const Case& c : cases) {
        window.form().openFile(qpath(golden(c.feed)));
        EXPECT_EQ(status->text().toStdString(), c.status) << c.feed;
    }
    // Another format than the one read: its document came from no file this window knows the encoding of.
    control<QComboBox>("Combo1")->setCurrentIndex(1);
    // Index 1 is RSS 2.0. Its document from the first case is still held after the two later
    // reads, hence two items, but now without an encoding.
    EXPECT_EQ(status->text().toStdString(), "RSS 2.0  |  item 2件  |  channel");
    control<EntryList>("List1")->setCurrentRow(2);
    // Row 1 is item1; its first entry, title, is selected without a click and so ends the path.
    control<EntryList>("List2")->setCurrentRow(1);
    EXPECT_EQ(status->text().toStdString(), "RSS 2.0  |  item 2件  |  item / item1 / title");
}

TEST_F(Editor, closingWithUnsavedChangesAsks) {
    openThroughDialog(ownFeed("rss20.xml"));
    control<EntryList>("List1")->setCurrentRow(2);
    QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);
    // Cancel must make close() return false and keep the change, so that Quit below has to ask
    // again.
    boxes.setNextChoice(Choice::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    boxes.setNextChoice(Choice::Discard);
    action("Quit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(boxes.shown, ElementsAre(choice(texts::kUnsavedChanges), choice(texts::kUnsavedChanges)));
}

TEST_F(Editor, checkListsEveryFailureKeepsUpWithEditsAndShowsTheElement) {
    openThroughDialog(ownFeed("rss20.xml"));
    action("Check")->trigger();
    auto* rows = window.findChild<QTreeWidget*>(QStringLiteral("ValidationList"));
    auto* summary = window.findChild<QLabel*>(QStringLiteral("ValidationSummary"));
    ASSERT_TRUE(window.findChild<QWidget*>(QStringLiteral("ValidationDock"))->isVisible());
    EXPECT_EQ(summary->text(), "問題はありません。");

    // A new item has neither title nor link: the open panel lists it at once.
    control<EntryList>("List1")->setCurrentRow(2);
    QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    const Typ_RSS20Info& shown = window.form().rss20Copy;
    // Finds the new item by its empty title instead of assuming where it was inserted; the bound
    // on itemCount ends the search if there is none.
    int added = 0;
    while (added < shown.itemCount && !shown.items[static_cast<size_t>(added)].title.empty()) ++added;
    ASSERT_LT(added, shown.itemCount);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "200");
    EXPECT_EQ(rows->topLevelItem(0)->text(2), QString::number(added));

    // Moves the selection off the items first, so that choosing the failure has to bring both
    // lists back.
    control<EntryList>("List1")->setCurrentRow(0);
    rows->setCurrentItem(rows->topLevelItem(0));
    EXPECT_EQ(control<EntryList>("List1")->currentRow(), 2);
    EXPECT_EQ(control<EntryList>("List2")->currentRow(), added);

    // Undoing the addition empties the open panel without another check being triggered.
    window.form().undoAction()->trigger();
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    // Atom has no rules.
    window.form().openFile(qpath(golden("atom10.xml")));
    EXPECT_EQ(summary->text(), "この形式は検証できません。");
}

}  // namespace
