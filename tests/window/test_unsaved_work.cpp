// The questions that keep the user's work: closing or reading another file with unsaved changes, leaving
// a value typed into the data box without applying it, and writes that replace a file, go through a
// link or meet a read-only file.
#include <sys/stat.h>

#include "window_messages.hpp"
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class UnsavedWork : public WindowTest {
protected:
    // A feed of the user's own, in the scratch folder, read into the window.
    fs::path readOwnFeed() {
        const fs::path feed = scratch.write("own.xml", readFile(golden("rss20.xml")));
        read(feed);
        return feed;
    }
    // Changes the channel's title through the data box.
    void changeTitle(const std::string& title) {
        walk({"channel", "title"});
        typeData(title);
        press(3);
    }
    static Box unsaved() { return choice(texts::kUnsavedChanges); }
    static Box edited() { return choice(texts::kDataBoxEdited); }
};

TEST_F(UnsavedWork, closingWithoutChangesAsksNothing) {
    readOwnFeed();
    walk({"channel", "title"});
    EXPECT_TRUE(form.close());
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(UnsavedWork, closingWithChangesAsksToWriteDiscardOrStay) {
    struct Case {
        const char* name;
        Choice answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {{"write", Choice::Accept, true, true},
                          {"discard", Choice::Discard, true, false},
                          {"cancel", Choice::Cancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path feed = scratch.write("own.xml", readFile(golden("rss20.xml")));
        Form1 window(boxes, clock.clock());
        window.show();
        const auto find = [&](const char* name) { return window.findChild<QWidget*>(QString::fromUtf8(name)); };
        window.setFilePath(QString::fromStdString(feed.string()));
        QTest::mouseClick(find("Command1"), Qt::LeftButton);
        auto* list2 = window.findChild<EntryList*>(QStringLiteral("List2"));
        list2->setCurrentRow(0);  // channel's title
        window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->setPlainText(QStringLiteral("港の新しい名前"));
        QTest::mouseClick(find("Command3"), Qt::LeftButton);
        ASSERT_TRUE(window.isModified());
        // The file box already names another file; the answer "write" writes the file that was read.
        window.setFilePath(QString::fromStdString((scratch.root() / "next.xml").string()));
        boxes.shown.clear();
        boxes.setNextChoice(c.answer);
        if (c.written) boxes.setNextAnswer(true);
        EXPECT_EQ(window.close(), c.closes);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.front(), unsaved());
        EXPECT_EQ(boxes.choiceButtons.back(), std::make_pair(std::string("書き込み"), std::string("破棄")));
        EXPECT_EQ(readFile(feed).find("港の新しい名前") != std::string::npos, c.written);
        if (c.written) {
            EXPECT_THAT(boxes.shown, ElementsAre(unsaved(), question(texts::overwriteConfirmation(u16path(feed))),
                                                 message("書き込みました。")));
            EXPECT_FALSE(window.isModified());
        }
        EXPECT_FALSE(fs::exists(scratch.root() / "next.xml"));
        EXPECT_EQ(window.isVisible(), !c.closes);
    }
}

// Answering "write" and then No to the write question keeps the window open: nothing was saved.
TEST_F(UnsavedWork, closingStaysWhenTheWriteDoesNotHappen) {
    readOwnFeed();
    changeTitle("x");
    boxes.setNextChoice(Choice::Accept);
    boxes.setNextAnswer(false);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isModified());
}

TEST_F(UnsavedWork, readingAnotherFileAsksFirst) {
    readOwnFeed();
    changeTitle("残したい題名");
    setPath(golden("rss10.xml"));
    boxes.setNextChoice(Choice::Cancel);
    press(1);
    EXPECT_EQ(form.currentFormat, 200) << "the changed feed stays";
    EXPECT_EQ(walk({"channel", "title"}), "残したい題名");

    boxes.shown.clear();
    setPath(golden("rss10.xml"));
    boxes.setNextChoice(Choice::Discard);
    press(1);
    EXPECT_THAT(boxes.shown, ElementsAre(unsaved()));
    EXPECT_EQ(form.currentFormat, 100);
    EXPECT_FALSE(form.isModified());
}

// A value typed but not applied, and another entry clicked: apply it and go on, drop it and go on, or
// keep editing, with the selection put back where the value belongs.
TEST_F(UnsavedWork, leavingAnEditedValueAsks) {
    struct Case {
        const char* name;
        Choice answer;
        std::string titleAfter;
        std::string shownAfter;  // the data box after the click
    };
    const std::string original = "Workshop Log";
    const std::string link = "http://workshop.example.com/";
    const Case cases[] = {{"apply", Choice::Accept, "打ち直した題名", link},
                          {"discard", Choice::Discard, original, link},
                          {"keep editing", Choice::Cancel, original, "打ち直した題名"}};
    bool workLeft = false;  // an applied change or a kept edit, which the next read asks about
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (workLeft) boxes.setNextChoice(Choice::Discard);
        read(golden("rss20.xml"));
        boxes.shown.clear();
        ASSERT_EQ(walk({"channel", "title"}), original);
        typeData("打ち直した題名");
        boxes.setNextChoice(c.answer);
        click(2, "link");
        EXPECT_THAT(boxes.shown, ElementsAre(edited()));
        EXPECT_EQ(boxes.choiceButtons.back().first, "反映");
        EXPECT_EQ(utf8(form.library().Fnc_GetRSS20Info().title), c.titleAfter);
        EXPECT_EQ(utf8(form.rss20Copy.title), c.titleAfter);
        EXPECT_EQ(data(), c.shownAfter);
        EXPECT_EQ(list(2)->text(selected(2)), c.answer == Choice::Cancel ? "title" : "link");
        EXPECT_EQ(form.isModified(), c.answer == Choice::Accept);
        workLeft = c.answer != Choice::Discard;
    }
}

// The commands and the format switch, which replace what the data box shows, ask the same question.
TEST_F(UnsavedWork, commandsAndTheSwitchAskBeforeAnEditedValueGoes) {
    read(golden("rss20.xml"));
    walk({"channel", "title"});
    typeData("打ち直した題名");
    boxes.setNextChoice(Choice::Cancel);
    press(4);
    boxes.setNextChoice(Choice::Cancel);
    chooseFormat("Atom");
    EXPECT_THAT(boxes.shown, ElementsAre(edited(), edited()));
    EXPECT_EQ(form.library().Fnc_GetRSS20Info().itemCount, 2) << "no item added";
    EXPECT_EQ(form.currentFormat, 200);
    EXPECT_EQ(combo1()->currentText(), "Version 2.0");
    EXPECT_EQ(data(), "打ち直した題名");

    boxes.setNextChoice(Choice::Accept);
    boxes.setNextAnswer(true);
    setPath(scratch.root() / "out.xml");
    press(2);
    EXPECT_THAT(readFile(scratch.root() / "out.xml"), HasSubstr("<title>打ち直した題名</title>"));
}

// An unchanged value, a value applied with data change, and values only shown (Atom) are left silently.
TEST_F(UnsavedWork, leavingAnUnchangedValueAsksNothing) {
    read(golden("rss20.xml"));
    walk({"channel", "title"});
    typeData("Workshop Log");
    click(2, "link");
    typeData("http://changed.example.org/");
    press(3);
    click(2, "title");
    EXPECT_THAT(boxes.shown, IsEmpty());
    boxes.setNextChoice(Choice::Discard);  // the applied change is unsaved
    read(golden("atom10.xml"));
    boxes.shown.clear();
    walk({"feed"});
    typeData("typed over a shown value");
    click(1, "entry");
    EXPECT_THAT(boxes.shown, IsEmpty());
}

// ---- Writes that keep what the user had ---------------------------------------------------------

TEST_F(UnsavedWork, writeThroughALinkKeepsTheLink) {
    fs::create_directory(scratch.root() / "feeds");
    const fs::path real = scratch.write("feeds/real.xml", readFile(golden("rss20.xml")));
    const fs::path link = scratch.root() / "link.xml";
    fs::create_symlink(real, link);
    read(link);
    changeTitle("リンク越し");
    boxes.shown.clear();
    boxes.setNextAnswer(true);
    press(2);
    EXPECT_THAT(boxes.shown,
                ElementsAre(question(texts::overwriteConfirmation(u16path(link))), message("書き込みました。")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_THAT(readFile(real), HasSubstr("リンク越し"));
}

TEST_F(UnsavedWork, readOnlyFileIsRefusedWithAMessage) {
    const fs::path feed = readOwnFeed();
    const std::string before = readFile(feed);
    ASSERT_EQ(chmod(feed.c_str(), 0444), 0);
    changeTitle("書けないはず");
    boxes.shown.clear();
    boxes.setNextAnswer(true);
    press(2);
    EXPECT_THAT(boxes.shown, ElementsAre(question(texts::overwriteConfirmation(u16path(feed))),
                                         message(texts::readOnlyRefusal(u16path(feed)))));
    EXPECT_EQ(readFile(feed), before);
    EXPECT_TRUE(form.isModified());
    chmod(feed.c_str(), 0644);
    boxes.setNextChoice(Choice::Discard);  // the fixture's window goes with the change unsaved
    EXPECT_TRUE(form.close());
}

}  // namespace
