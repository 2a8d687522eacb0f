// Undo and redo of every edit the window makes: data change, items, categories and subjects, through
// Ctrl+Z and Ctrl+Shift+Z, and the unsaved state they leave.
#include <QAction>
#include <QUndoStack>

#include <functional>
#include <variant>

#include "window_fixtures.hpp"
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;

using AnyDocument = std::variant<Typ_RSS10Info, Typ_RSS20Info>;

class Undo : public WindowTest {
protected:
    void SetUp() override {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    AnyDocument shownDocument() {
        if (form.currentFormat == 100) return form.library().Fnc_GetRSS10Info();
        return form.library().Fnc_GetRSS20Info();
    }
    AnyDocument windowCopy() {
        if (form.currentFormat == 100) return form.rss10Copy;
        return form.rss20Copy;
    }
    // The keys go to List1, as after a click on it.
    void undo() { QTest::keyClick(list(1), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(list(1), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

TEST_F(Undo, everyEditIsUndoneAndRedone) {
    struct Edit {
        const char* name;
        const char* feed;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"data change (RSS 2.0)", "rss20.xml",
         [&] {
             walk({"channel", "title"});
             typeData("新しい題名");
             press(3);
         }},
        {"data change (RSS 1.0 item)", "rss10.xml",
         [&] {
             walk({"item", "Item1", "titel"});
             typeData("二番目");
             press(3);
         }},
        {"add item", "rss10.xml",
         [&] {
             click(1, "item");
             press(4);
         }},
        {"delete item", "rss20.xml",
         [&] {
             click(1, "item");
             boxes.setNextAnswer(true);
             press(5);
         }},
        {"add item category", "rss20.xml",
         [&] {
             walk({"item", "item0", "category"});
             boxes.setNextAnswer(true);
             press(6);
         }},
        {"delete channel category", "rss20.xml",
         [&] {
             click(1, "category");
             boxes.setNextAnswer(true);
             press(7);
         }},
        {"add channel subject", "rss10.xml",
         [&] {
             click(1, "channel");
             press(8);
         }},
        {"delete item subject", "rss10.xml",
         [&] {
             walk({"item", "Item0", "Dubin Core", "subject", "Subject0"});
             boxes.setNextAnswer(true);
             press(9);
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        if (form.isModified()) boxes.setNextChoice(Choice::Discard);
        read(golden(edit.feed));
        const AnyDocument before = shownDocument();
        edit.make();
        const AnyDocument after = shownDocument();
        ASSERT_NE(after, before) << "the edit changed nothing";
        ASSERT_TRUE(form.isModified());

        undo();
        EXPECT_EQ(shownDocument(), before);
        EXPECT_EQ(windowCopy(), before);
        EXPECT_FALSE(form.isModified()) << "back where the read left it";
        EXPECT_GT(filledLists(), 1) << "the lists show the restored document";

        redo();
        EXPECT_EQ(shownDocument(), after);
        EXPECT_EQ(windowCopy(), after);
        EXPECT_TRUE(form.isModified());
    }
}

// Undo shows the format it restores, at the place of the edit, and the history starts afresh with each
// read; a write makes the written state the saved one.
TEST_F(Undo, undoShowsThePlaceOfTheEditAndAReadStartsAfresh) {
    read(golden("rss10.xml"));
    walk({"item", "Item1", "titel"});
    typeData("二番目");
    press(3);
    chooseFormat("Atom");
    undo();
    EXPECT_EQ(form.currentFormat, 100);
    EXPECT_EQ(combo1()->currentText(), "Version 1.0");
    EXPECT_EQ(data(), "Second headline");
    EXPECT_EQ(list(2)->text(selected(2)), "Item1");

    redo();
    EXPECT_EQ(data(), "二番目");
    const fs::path written = scratch.root() / "written.xml";
    setPath(written);
    boxes.setNextAnswer(true);
    press(2);
    EXPECT_FALSE(form.isModified());
    undo();
    EXPECT_TRUE(form.isModified()) << "the undone state was never written";
    redo();
    EXPECT_FALSE(form.isModified());

    read(golden("rss20.xml"));
    EXPECT_FALSE(form.undoAction()->isEnabled());
    EXPECT_FALSE(form.redoAction()->isEnabled());
    undo();
    EXPECT_EQ(form.currentFormat, 200);
}

// Ctrl+Z in the data box undoes typing there, not the last edit of the document.
TEST_F(Undo, typingIsUndoneInTheDataBoxItself) {
    read(golden("rss20.xml"));
    walk({"channel", "title"});
    typeData("新しい題名");
    press(3);
    text2()->setFocus();
    QTest::keyClicks(text2(), "xyz");
    QTest::keyClick(text2(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(data(), "新しい題名");
    EXPECT_EQ(form.library().Fnc_GetRSS20Info().title, u"新しい題名");
}

// A value typed into the data box but not applied is settled before an undo: applying it makes it the
// newest change and nothing else is undone; discarding it lets the undo go on; cancelling keeps it.
TEST_F(Undo, aTypedValueIsSettledBeforeUndo) {
    read(golden("rss20.xml"));
    const std::u16string original = form.library().Fnc_GetRSS20Info().title;
    const auto title = [&] { return form.library().Fnc_GetRSS20Info().title; };
    walk({"channel", "title"});
    typeData("新しい題名");
    press(3);

    typeData("もっと新しい");
    boxes.setNextChoice(Choice::Cancel);
    form.undoAction()->trigger();
    EXPECT_EQ(data(), "もっと新しい");
    EXPECT_EQ(title(), u"新しい題名");

    boxes.setNextChoice(Choice::Accept);
    form.undoAction()->trigger();
    EXPECT_EQ(title(), u"もっと新しい");
    form.undoAction()->trigger();
    EXPECT_EQ(title(), u"新しい題名");

    typeData("捨てる");
    boxes.setNextChoice(Choice::Discard);
    form.undoAction()->trigger();
    EXPECT_EQ(title(), original);
    EXPECT_EQ(boxes.shown.size(), 3u);
}

}  // namespace
