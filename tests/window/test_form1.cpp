// The window's frame: its controls, the read command and its messages, the format switch, file drops,
// the cascade of the lists and the failure trap of the handlers.
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>

#include "window_fixtures.hpp"
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

// The order counts as well as the names: the lists are compared whole, and some tests select by
// row, such as row 2 for the items.
const QStringList kRss10Top = {"channel", "image", "item", "textinput"};
const QStringList kRss20Top = {"channel", "category", "item"};
const QStringList kAtomTop = {"feed", "head", "entry"};
// Spelled exactly as the window lists them, "Dubin Core" included, because clicks find their entry
// by this text.
const QStringList kRss10Channel = {"about", "title", "link", "description", "Dubin Core", "Syndication"};
const QStringList kRss20Channel = {"title",     "link",    "description",   "language",  "copyright", "managingEditor",
                                   "webMaster", "pubDate", "lastBuildDate", "generator", "docs",      "cloud",
                                   "ttl",       "image",   "rating",        "textinput", "skipHours", "skipDays"};

class Frame : public WindowTest {
protected:
    // Layout units of 1/1440 inch in pixels of this screen.
    QRect pixels(int left, int top, int width, int height) {
        // At 96 dots per inch the factor is 96 / 1440, so a left of 1260 becomes 84 pixels and a
        // width of 1815 becomes 121.
        const double x = form.logicalDpiX() / 1440.0;
        const double y = form.logicalDpiY() / 1440.0;
        // Each value is rounded by itself, not the right and bottom edges. At 96 dots per inch a
        // height of 800 is 53.33 and becomes 53.
        return QRect(qRound(left * x), qRound(top * y), qRound(width * x), qRound(height * y));
    }
};

// One row of the expected layout, for controls and labels alike, in units of 1/1440 inch that
// pixels() converts for the screen in use.
struct ControlPlace {
    const char* name;
    const char* caption;  // empty for controls without one
    int left, top, width, height;
};

TEST_F(Frame, controlsHaveTheirCaptionsPlacesAndSizes) {
    const ControlPlace controls[] = {
        {"Text1", "", 1260, 90, 7755, 1035},
        {"Command1", "読み込み", 9360, 180, 1815, 800},
        {"Combo1", "", 1260, 1260, 2715, 300},
        {"List1", "", 1260, 1680, 3675, 780},
        {"List2", "", 1260, 2580, 3675, 780},
        {"List3", "", 1260, 3480, 3675, 780},
        {"List4", "", 1260, 4380, 3675, 780},
        {"List5", "", 1260, 5280, 3675, 780},
        {"List6", "", 1260, 6180, 3675, 780},
        {"Command3", "データ変更", 7020, 6660, 1695, 375},
        {"Text2", "", 1260, 7080, 7455, 1335},
        {"Command4", "itemの追加", 9360, 1260, 1815, 800},
        {"Command5", "itemの削除", 9360, 2100, 1815, 800},
        {"Command6", "categoryの追加(Version2.0)", 9360, 3060, 1815, 800},
        {"Command7", "categoryの削除(Version2.0)", 9360, 3900, 1815, 800},
        {"Command8", "Subjectの追加(Version1.0)", 9360, 4860, 1815, 800},
        {"Command9", "Subjectの削除(Version1.0)", 9360, 5700, 1815, 800},
        {"Command2", "書き込み", 9360, 7380, 1815, 1065},
    };
    for (const ControlPlace& expected : controls) {
        SCOPED_TRACE(expected.name);
        QWidget* widget = control<QWidget>(expected.name);
        EXPECT_EQ(widget->geometry(), pixels(expected.left, expected.top, expected.width, expected.height));
        // Only push buttons have their caption compared; for the boxes and lists the cast gives
        // null and the empty caption is left unused.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), QString(expected.caption));
        }
    }

    // Label1 (0) is sized to its caption; the others have at least their size, never cutting a caption.
    const ControlPlace labels[] = {
        {"Label1_0", "ファイル名", 180, 90, 795, 180}, {"Label1_1", "バージョン", 180, 1260, 795, 180},
        {"Label1_2", "項目", 180, 1680, 360, 180},     {"Label1_3", "要素1", 180, 2580, 450, 180},
        {"Label1_4", "要素2", 180, 3480, 450, 180},    {"Label1_5", "要素3", 180, 4380, 450, 180},
        {"Label1_6", "要素4", 180, 5280, 450, 180},    {"Label1_7", "要素5", 180, 6180, 450, 180},
        {"Label1_8", "データ", 180, 7080, 495, 180},
    };
    // The position in the table is also the label's expected "index" property, so rows must stay
    // in order and the bound must match their number.
    for (int index = 0; index < 9; ++index) {
        const ControlPlace& expected = labels[index];
        SCOPED_TRACE(expected.name);
        auto* label = control<QLabel>(expected.name);
        EXPECT_EQ(label->text(), QString(expected.caption));
        EXPECT_EQ(label->property("index").toInt(), index);
        const QRect place = pixels(expected.left, expected.top, expected.width, expected.height);
        // Only the position is exact. A caption's width depends on the font, so the size is
        // checked against the size hint and a lower bound.
        EXPECT_EQ(label->pos(), place.topLeft());
        EXPECT_GE(label->width(), label->sizeHint().width());
        if (index == 0) {
            EXPECT_EQ(label->size(), label->sizeHint());
        } else {
            EXPECT_GE(label->width(), place.width());
        }
    }

    EXPECT_EQ(form.windowTitle(), "rssex");
    // Only the top left corner is used, so the size may be zero; at 96 dots per inch it is (56,
    // 49).
    EXPECT_EQ(form.pos(), pixels(840, 735, 0, 0).topLeft());
    EXPECT_EQ(text2()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text2()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(combo1()->isEditable());
}

// The lists and the data box take the room the window gains; the buttons keep to the right edge; down to
// the smallest size nothing is cut off or covered.
TEST_F(Frame, listsAndDataBoxTakeTheRoomTheWindowGains) {
    const QSize start = form.size();
    expectLaidOutWithin(form);
    // These are copies taken at the start size, which the checks after each resize compare with.
    const QRect list1 = list(1)->geometry(), data = text2()->geometry(), write = command(2)->geometry();
    // QRect::right() is left + width - 1, so this is one more than the visible gap. The same
    // formula is used after the resize, so the difference cancels out.
    const int rightGap = start.width() - command(1)->geometry().right();

    // The 210 pixels of height are shared by seven boxes, the six lists and the data box: 7 x 30 =
    // 210. The 300 pixels of width go to each of them in full, as they stand one above the other.
    form.resize(start + QSize(300, 210));
    QApplication::processEvents();
    expectLaidOutWithin(form);
    EXPECT_EQ(list(1)->width(), list1.width() + 300);
    EXPECT_EQ(list(1)->height(), list1.height() + 30);
    EXPECT_EQ(list(6)->height(), list1.height() + 30);
    EXPECT_EQ(text2()->size(), data.size() + QSize(300, 30));
    EXPECT_EQ(form.width() - command(1)->geometry().right(), rightGap);
    // The button moves by the whole gain in both directions and keeps its own size.
    EXPECT_EQ(command(2)->geometry(), write.translated(300, 210)) << "write keeps to the bottom";
    EXPECT_EQ(text1()->height(), pixels(0, 0, 0, 1035).height()) << "the file box only widens";

    // boundedTo() takes the smaller value of each dimension, so this step cannot ask for more than
    // the start size even where the hint is larger.
    form.resize(form.minimumSizeHint().boundedTo(start));
    QApplication::processEvents();
    EXPECT_LT(form.height(), start.height());
    expectLaidOutWithin(form);
    form.resize(start);
    QApplication::processEvents();
    // Back at the start size, the list must have its first geometry again: the layout follows from
    // the size alone, and no rounding adds up over the resizes.
    EXPECT_EQ(list(1)->geometry(), list1);
}

// Items and entries show their titles beside them (and as tool tips), as the data box would show them;
// the entries' own texts stay.
TEST_F(Frame, itemsShowTheirTitlesBesideTheirEntries) {
    struct Case {
        const char* feed;
        const char* top;
        QStringList entries;
        QStringList captions;
    };
    // The &amp; is expected as it stands: captions show the text the record holds, without turning
    // entities into characters.
    const Case cases[] = {
        {"rss10.xml", "item", {"Item0", "Item1"}, {"First headline", "Second headline"}},
        {"rss20.xml", "item", {"item0", "item1"}, {"Cutting dovetails by hand", "Sharpening &amp; honing"}},
        {"atom10.xml", "entry", {"Entry0", "Entry1"}, {"Spring tide &amp; the north wall", "Fog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        read(golden(c.feed));
        click(1, c.top);
        EXPECT_EQ(entries(2), c.entries);
        QStringList captions, tips;
        for (int row = 0; row < list(2)->count(); ++row) {
            // Both texts are read from the model by role, so the check does not depend on how the
            // list paints them.
            const QModelIndex index = list(2)->model()->index(row, 0);
            captions << index.data(EntryModel::kCaptionRole).toString();
            tips << index.data(Qt::ToolTipRole).toString();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(tips, c.captions);
    }
    // A count beyond the items held: those entries have no caption, and nothing breaks.
    Typ_RSS20Info counted = fullRss20Record();
    // The record holds two items: row 1 still has its title, while row 2 exists only by the count.
    counted.itemCount = 3;
    ASSERT_TRUE(form.library().Fnc_SetRSS20Info(counted));
    chooseFormat("Version 2.0");
    click(1, "item");
    EXPECT_EQ(list(2)->model()->index(1, 0).data(Qt::ToolTipRole).toString(), "灯台の一般公開");
    // An invalid value means no tool tip at all, which is not the same as an empty one.
    EXPECT_FALSE(list(2)->model()->index(2, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(list(1)->model()->index(0, 0).data(Qt::ToolTipRole).isValid()) << "named entries have none";
}

TEST_F(Frame, startsWithNothingShownAndNoFormatChosen) {
    EXPECT_EQ(combo1()->count(), 3);
    EXPECT_EQ(combo1()->itemText(0), "Version 1.0");
    EXPECT_EQ(combo1()->itemText(1), "Version 2.0");
    EXPECT_EQ(combo1()->itemText(2), "Atom");
    // An index of -1 and a format of 0 go together as "nothing chosen"; a failed read must lead
    // back to the same pair.
    EXPECT_EQ(combo1()->currentIndex(), -1);
    EXPECT_EQ(form.currentFormat, 0);
    EXPECT_EQ(filledLists(), 0);
    EXPECT_TRUE(text1()->toPlainText().isEmpty());
    EXPECT_TRUE(text2()->toPlainText().isEmpty());
}

TEST_F(Frame, readWithoutAReadableFileSaysSo) {
    struct Case {
        std::string path;
        std::string message;
    };
    // Blanks alone count as no file, blanks around a missing path leave the message as it is, and
    // a folder gets a reason of its own.
    const Case cases[] = {
        {"", "ファイルが指定されていません。"},
        {"    ", "ファイルが指定されていません。"},
        {(scratch.root() / "missing.xml").string(), "ファイルの読み込みに失敗しました。（ファイルが見つかりません）"},
        {"  " + (scratch.root() / "missing.xml").string() + " ",
         "ファイルの読み込みに失敗しました。（ファイルが見つかりません）"},
        {scratch.root().string(), "ファイルの読み込みに失敗しました。（通常のファイルではありません）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The boxes add up over the cases, and the match below wants exactly one.
        boxes.shown.clear();
        text1()->setPlainText(QString::fromStdString(c.path));
        press(1);
        EXPECT_THAT(boxes.shown, ElementsAre(message(c.message)));
        EXPECT_EQ(form.currentFormat, 0);
        EXPECT_EQ(combo1()->currentIndex(), -1);
        EXPECT_EQ(filledLists(), 0);
    }
}

bool busyCursorShown() {
    // overrideCursor() gives null while no override is set, hence the test before the shape is
    // read.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// A read may take seconds on a huge feed: the busy cursor is up while the library works (seen from its
// pauses), gone for the message boxes and gone afterwards.
TEST_F(Frame, readShowsTheBusyCursorWhileItWorksButNotOverItsMessages) {
    // Notes the cursor at the moment a message opens, then passes the call on so that the box is
    // still recorded in shown.
    struct CursorWatchingBoxes : FakeMessageBoxes {
        std::vector<bool> busy;
        void inform(QWidget* parent, const QString& text) override {
            busy.push_back(busyCursorShown());
            FakeMessageBoxes::inform(parent, text);
        }
    } watchingBoxes;
    std::vector<bool> busyWhilePausing;
    HostClock watchingClock = clock.clock();
    // Only the pause is replaced in this copy of the fixture's clock. The lambda refers to
    // busyWhilePausing, which is declared before the window and so outlives it.
    watchingClock.pause = [&](int) { busyWhilePausing.push_back(busyCursorShown()); };
    Form1 window(watchingBoxes, watchingClock);
    const auto readInWindow = [&](const fs::path& path) {
        // The read is finished when click() returns, so results can be checked on the next line.
        window.setFilePath(QString::fromStdString(path.string()));
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    };

    readInWindow(golden("rss10_utf8.xml"));
    EXPECT_EQ(window.currentFormat, 100);
    // Needed beside the next check, because Each(true) also holds for an empty list and would pass
    // if no pause had been seen.
    EXPECT_THAT(busyWhilePausing, testing::Not(IsEmpty())) << "the read of a UTF-8 feed removes temporary files";
    EXPECT_THAT(busyWhilePausing, testing::Each(true));
    EXPECT_FALSE(busyCursorShown());

    // Two different failures, a file that is missing and one that is no feed; each shows one box,
    // and by then the cursor must be back.
    readInWindow(scratch.root() / "missing.xml");
    readInWindow(scratch.write("note.xml", kNotAFeed));
    EXPECT_EQ(watchingBoxes.shown.size(), 2u);
    EXPECT_THAT(watchingBoxes.busy, ElementsAre(false, false));
    EXPECT_FALSE(busyCursorShown());
}

TEST_F(Frame, readShowsTheFormatReadWithItsFirstLevelsOpen) {
    struct Case {
        fs::path file;
        QString comboEntry;
        int32_t format;
        QStringList list1;
        QStringList list2;
        std::string data;  // what the automatic selections put into Text2
    };
    // Neighbouring cases differ in format, so each read after the first also has to switch the
    // combo and refill the lists.
    const Case cases[] = {
        {golden("rss10.xml"), "Version 1.0", 100, kRss10Top, kRss10Channel, "http://news.example.jp/rss10.rdf"},
        {golden("rss20_sjis.xml"), "Version 2.0", 200, kRss20Top, kRss20Channel, ""},
        {golden("atom10.xml"), "Atom", 10000, kAtomTop, {"version", "xmlns", "xml:lang", "xmlns:"}, ""},
        {golden("rss20.xml"), "Version 2.0", 200, kRss20Top, kRss20Channel, ""},
        {golden("atom10_iso2022jp.xml"), "Atom", 10000, kAtomTop, {"version", "xmlns", "xml:lang", "xmlns:"}, ""},
        {golden("rss10_eucjp.xml"), "Version 1.0", 100, kRss10Top, kRss10Channel, "http://nikki.example.jp/index.rdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        read(c.file);
        EXPECT_THAT(boxes.shown, IsEmpty()) << "no message confirms a read";
        EXPECT_EQ(combo1()->currentText(), c.comboEntry);
        EXPECT_EQ(form.currentFormat, c.format);
        EXPECT_EQ(entries(1), c.list1);
        EXPECT_EQ(selected(1), 0);
        EXPECT_EQ(entries(2), c.list2);
        // An empty expectation means that Text2 is not compared for this case, not that it must be
        // empty.
        if (!c.data.empty()) {
            EXPECT_EQ(data(), c.data);
        }
    }
    EXPECT_EQ(walk({"channel", "title"}), "日本語の日記") << "the last RSS 1.0 file read, converted from EUC-JP";
}

TEST_F(Frame, readJapaneseRss20ShowsItsTexts) {
    // The same feed in two encodings must give the same texts, so a wrong conversion shows as a
    // difference in one of the rounds.
    for (const char* file : {"rss20_sjis.xml", "rss20_utf8.xml"}) {
        SCOPED_TRACE(file);
        read(golden(file));
        EXPECT_EQ(walk({"channel", "title"}), "山の天気だより");
        EXPECT_EQ(walk({"item", "item1", "description"}),
                  "標高２５００ｍ付近にまだ雪が残っています。アイゼンを忘れずに。");
        // Conversion tables disagree on this character: some map the Shift_JIS wave dash to
        // U+FF5E, others to U+301C. Both files must give the one written here.
        EXPECT_EQ(walk({"category", "category2", "name"}), "～");
        EXPECT_EQ(walk({"category", "category1", "domain"}), "http://yama.example.jp/分類");
    }
}

// The window lets the file's bytes go once they are read: what it shows and writes comes from the
// documents alone, byte for byte what a library that keeps the bytes writes.
TEST_F(Frame, readKeepsNoBytesOfTheFileAndWritesAsThoughItDid) {
    for (const char* file : {"rss20_sjis.xml", "rss10_eucjp.xml", "rss20.xml", "rss10.xml"}) {
        SCOPED_TRACE(file);
        read(golden(file));
        EXPECT_TRUE(form.library().buffer().empty());
        EXPECT_EQ(form.library().bufferLength(), 0);

        // A second library, used without a window, makes the file to compare with. The read sets
        // format, which then chooses the matching writer.
        Mdl_Rss_Ex kept;
        int32_t format = 0;
        ASSERT_TRUE(kept.Fnc_ReadFeedFile(golden(file).u16string(), format, 0, true));
        const fs::path expected = scratch.root() / "expected.xml";
        ASSERT_TRUE(format == 100 ? kept.Fnc_WriteRSS10File(expected.u16string(), true)
                                  : kept.Fnc_WriteRSS20File(expected.u16string(), true));

        const fs::path written = scratch.root() / "written.xml";
        // The write goes to the path in the file box, which still names the golden file after the
        // read; without this line the test data would be written over.
        setPath(written);
        boxes.setNextAnswer(true);
        press(2);
        EXPECT_EQ(boxes.shown.back(), message("書き込みました。"));
        // Whole files are compared as bytes, so a difference in encoding or line ends counts as
        // much as one in the texts.
        EXPECT_EQ(readFile(written), readFile(expected));
        boxes.shown.clear();
    }
}

// Reading an RSS 0.9x feed puts it into the RSS 2.0 document; the window shows it as RSS 2.0 at once,
// so what is shown, and what a write writes, is the file just read.
TEST_F(Frame, rss09xFeedIsShownAndWrittenAsRss20) {
    // Starting from an RSS 1.0 feed makes the window leave format 100, so a combo or list that is
    // not switched would show.
    read(golden("rss10.xml"));
    read(golden("rss091.xml"));
    EXPECT_THAT(boxes.shown, IsEmpty());
    EXPECT_EQ(combo1()->currentText(), "Version 2.0");
    EXPECT_EQ(form.currentFormat, 200);
    EXPECT_EQ(entries(1), kRss20Top);
    EXPECT_EQ(walk({"channel", "title"}), "Harbour Notes");
    EXPECT_EQ(walk({"item", "item0", "link"}), "http://harbour.example.org/ferry.html");

    const fs::path written = scratch.root() / "written.xml";
    // Points the write away from the RSS 0.91 golden file, which the file box names after the
    // read.
    setPath(written);
    boxes.setNextAnswer(true);
    press(2);
    EXPECT_EQ(boxes.shown.back(), message("書き込みました。"));
    EXPECT_THAT(readFile(written), testing::HasSubstr("<title>Harbour Notes</title>"));
}

// A file that is no feed is a failed read, and the feed read before it is gone: the file box now names
// that file, so a write must find nothing to put over it.
TEST_F(Frame, fileThatIsNoFeedSaysSoAndLeavesNothingToWrite) {
    const Box notAFeed = message("ファイルの読み込みに失敗しました。（RSS・Atomのフィードではありません）");
    const fs::path note = scratch.write("note.xml", kNotAFeed);
    // First without any feed read before; the loop below repeats the failure with a feed of each
    // format already shown.
    read(note);
    EXPECT_THAT(boxes.shown, ElementsAre(notAFeed));
    EXPECT_EQ(form.currentFormat, 0);
    EXPECT_EQ(filledLists(), 0);

    // The page has a title element and the words feed and entry in it, yet its root is html, so
    // words alone must not make it a feed.
    const std::string html = "<!DOCTYPE html>\n<html><head><title>our feed </title></head><body>entry</body></html>\n";
    const fs::path page = scratch.write("page.html", html);
    for (const char* feed : {"rss10.xml", "rss20.xml", "atom10.xml"}) {
        SCOPED_TRACE(feed);
        read(golden(feed));
        // Without filled lists at this point, finding them empty after the failed read would prove
        // nothing.
        ASSERT_GT(filledLists(), 0);
        boxes.shown.clear();
        read(page);
        EXPECT_THAT(boxes.shown, ElementsAre(notAFeed));
        EXPECT_EQ(form.currentFormat, 0);
        EXPECT_EQ(combo1()->currentIndex(), -1);
        EXPECT_EQ(filledLists(), 0);
        EXPECT_EQ(data(), "");

        // Even with a yes waiting, pressing write must leave the page's bytes as they were.
        boxes.setNextAnswer(true);
        press(2);
        EXPECT_EQ(readFile(page), html);
    }

    // Every format shows a blank document now; writing one breaks a rule and writes nothing.
    chooseFormat("Version 2.0");
    EXPECT_EQ(walk({"channel", "title"}), "");
    chooseFormat("Atom");
    EXPECT_EQ(form.library().Fnc_GetAtomInfo(), Typ_AtomInfo{});
    chooseFormat("Version 1.0");
    EXPECT_EQ(walk({"channel", "title"}), "");
    boxes.shown.clear();
    boxes.setNextAnswer(true);
    press(2);
    // Two boxes: the question, answered with yes, and then one that is not the message of a
    // finished write.
    EXPECT_THAT(boxes.shown, testing::SizeIs(2));
    EXPECT_NE(boxes.shown.back(), message("書き込みました。"));
    EXPECT_EQ(readFile(page), html);
}

TEST_F(Frame, comboShowsTheLibrarysDocumentOfEachFormat) {
    read(golden("rss10.xml"));
    chooseFormat("Version 2.0");
    EXPECT_EQ(form.currentFormat, 200);
    EXPECT_EQ(entries(1), kRss20Top);
    EXPECT_EQ(walk({"channel", "title"}), "") << "no RSS 2.0 file was read: a blank document";
    // The 18 entries are those of kRss20Channel: a blank document lists its fields just as a
    // filled one does.
    EXPECT_THAT(entries(2), testing::SizeIs(18));

    chooseFormat("Atom");
    EXPECT_EQ(form.currentFormat, 10000);
    EXPECT_EQ(entries(1), kAtomTop);

    chooseFormat("Version 1.0");
    EXPECT_EQ(form.currentFormat, 100);
    // The window works on a copy of the record, and choosing a format makes that copy equal to the
    // library's.
    EXPECT_EQ(form.rss10Copy, form.library().Fnc_GetRSS10Info());
    // Entry texts differ by format: RSS 1.0 lists "Item1" and "titel" where RSS 2.0 lists "item1"
    // and "title".
    EXPECT_EQ(walk({"item", "Item1", "titel"}), "Second headline");

    // Choosing the shown format again shows it afresh; a pick runs the switch once.
    form.rss10Copy.title = u"only in the window's copy";
    // Counts fills of the first list: one fill gives one rowsInserted, so a switch that ran twice
    // for one pick would count 2.
    QSignalSpy filledList1(list(1)->model(), &QAbstractItemModel::rowsInserted);
    chooseFormat("Version 1.0");
    EXPECT_EQ(filledList1.count(), 1);
    EXPECT_EQ(form.rss10Copy.title, u"Example News (サンプル)");
    EXPECT_EQ(entries(2), kRss10Channel);
    chooseFormat("Atom");
    EXPECT_EQ(filledList1.count(), 2);

    // A selection made in code switches as well.
    combo1()->setCurrentIndex(1);
    EXPECT_EQ(form.currentFormat, 200);
    EXPECT_EQ(filledList1.count(), 3);
}

TEST_F(Frame, aClickOnAListIsHandledOnce) {
    read(golden("rss10.xml"));
    // Set up after the read, whose own filling of the lists would otherwise be counted.
    QSignalSpy filledList2(list(2)->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy filledList3(list(3)->model(), &QAbstractItemModel::rowsInserted);
    click(1, "image");
    EXPECT_EQ(filledList2.count(), 1);
    EXPECT_EQ(filledList3.count(), 0);
    click(2, "Dubin Core");
    // Choosing an entry fills the list below and leaves its own list alone, so the second count
    // stays at 1 while the third rises.
    EXPECT_EQ(filledList2.count(), 1);
    EXPECT_EQ(filledList3.count(), 1);
    EXPECT_EQ(selected(3), 0);

    // A selection made in code is handled exactly as a click.
    list(1)->setCurrentRow(2);
    EXPECT_EQ(filledList2.count(), 2);
    EXPECT_EQ(entries(2), QStringList({"Item0", "Item1"}));
    // Selecting the items in code opens the first item and its first text as well, which is why
    // its title is already in the data box.
    EXPECT_EQ(data(), "First headline");
}

TEST_F(Frame, dropTakesTheFirstDroppedFile) {
    const fs::path first = golden("rss20_sjis.xml");
    const fs::path second = golden("rss091.xml");
    const fs::path third = golden("atom10.xml");
    const auto drop = [&](QMimeData& data) {
        // Drag events are sent to the viewport, where Qt delivers them for a scrolling text box.
        // The drop follows even after a refused enter, so the drop handler itself is tested with
        // data that names no file.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text1()->viewport(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text1()->viewport(), &dropped);
        return enter.isAccepted();
    };

    text1()->setPlainText("typed before");
    QMimeData words;
    words.setText("dropped words");
    EXPECT_FALSE(drop(words));
    EXPECT_EQ(text1()->toPlainText(), "typed before") << "a drop without a file changes nothing";

    QMimeData files;
    // The web address comes first on purpose: it is no local file and must be passed over, so the
    // second URL is the first file. The two after it are ignored.
    files.setUrls({QUrl("http://example.com/feed.xml"), QUrl::fromLocalFile(QString::fromStdString(first.string())),
                   QUrl::fromLocalFile(QString::fromStdString(second.string())),
                   QUrl::fromLocalFile(QString::fromStdString(third.string()))});
    EXPECT_TRUE(drop(files));
    EXPECT_EQ(text1()->toPlainText().toStdString(), first.string());

    press(1);
    EXPECT_EQ(form.currentFormat, 200);
    EXPECT_EQ(walk({"channel", "title"}), "山の天気だより");
}

TEST_F(Frame, cboolTakesTrueFalseAndNumbers) {
    struct Case {
        std::u16string text;
        bool value;
    };
    // Numbers are judged by value: "0.000", "+0" and "0e7" are zero and give false, ".5" and "1e3"
    // give true. Case and outer blanks do not matter. Text that is neither a word nor a whole
    // number text, such as "1 2" or "Truee", gives false, and so does "nan", although NaN compares
    // unequal to zero.
    const Case cases[] = {
        {u"True", true}, {u"tRUE", true}, {u"False", false}, {u"FALSE", false}, {u"0", false},
        {u"1", true},    {u"-1", true},   {u"2.5", true},    {u"0.000", false}, {u"+0", false},
        {u".5", true},   {u"1e3", true},  {u"0e7", false},   {u" true ", true}, {u"x", false},
        {u"", false},    {u"yes", false}, {u"nan", false},   {u"1 2", false},   {u"Truee", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Form1::Fnc_Cbool(c.text), c.value) << utf8(c.text);
}

// A record whose counts promise more than its arrays hold lists by its counts, and every click or
// data change that reaches a missing element stops there without touching anything.
TEST_F(Frame, handlersStopAtElementsThatAreNotThere) {
    Typ_RSS20Info rss20;
    rss20.title = u"Short arrays";
    rss20.itemCount = 3;
    // One item against a count of 3, and below two categories by count with none held, so entries
    // 1 and 2 of the items and both categories have nothing behind them.
    rss20.items.resize(1);
    rss20.items[0].title = u"the only item";
    rss20.category.nameCount = 2;
    ASSERT_TRUE(form.library().Fnc_SetRSS20Info(rss20));
    chooseFormat("Version 2.0");
    click(1, "item");
    EXPECT_EQ(entries(2), QStringList({"item0", "item1", "item2"}));
    EXPECT_EQ(data(), "the only item");
    click(2, "item2");
    // The ten fields are listed though the item is missing, because the list of fields does not
    // depend on the element.
    EXPECT_EQ(entries(3).size(), 10);
    EXPECT_EQ(data(), "") << "item 2 is not there to show";
    typeData("changed");
    // A marker: if the data change stored the window's copy in spite of the missing item, this
    // title would reach the library and the comparison below would fail.
    form.rss20Copy.title = u"copy changed";
    press(3);
    EXPECT_EQ(form.library().Fnc_GetRSS20Info(), rss20) << "nothing was stored";
    click(1, "category");
    EXPECT_EQ(entries(2), QStringList({"category0", "category1"}));
    EXPECT_EQ(entries(3), QStringList({"name", "domain"}));
    EXPECT_EQ(data(), "");

    Typ_RSS10Info rss10;
    // The same for RSS 1.0: two subjects and one item by count, with no elements added for either.
    rss10.dublinCore.subjectCount = 2;
    rss10.itemCount = 1;
    ASSERT_TRUE(form.library().Fnc_SetRSS10Info(rss10));
    chooseFormat("Version 1.0");
    EXPECT_EQ(walk({"channel", "Dubin Core", "subject", "Subject1"}), "");
    EXPECT_EQ(entries(5), QStringList({"value", "topic"}));
    click(5, "topic");
    EXPECT_EQ(data(), "");
    EXPECT_EQ(walk({"item", "Item0", "titel"}), "");

    chooseFormat("Atom");
    // Built and assigned after the switch to Atom, since choosing a format shows the library's
    // record and would replace what is put into the copy.
    Typ_AtomInfo atom;
    atom.feed.namespaceCount = 2;
    atom.entryCount = 2;
    form.atomCopy = atom;  // the library never holds such an Atom record; the window's copy may
    click(1, "entry");
    EXPECT_EQ(entries(2), QStringList({"Entry0", "Entry1"}));
    click(2, "Entry1");
    EXPECT_EQ(entries(3).size(), 17);
    click(3, "title");
    // Three lists are filled and no fourth: the title of an entry that is not there opens nothing
    // further.
    EXPECT_EQ(filledLists(), 3);
    click(1, "feed");
    click(2, "xmlns:");
    // Going back up to a shorter path must also empty the third list that the entry had filled.
    EXPECT_EQ(filledLists(), 2);
}

// A read that takes long runs off the GUI thread: the window goes on handling its events, shows its
// progress with its controls disabled, and the result arrives as from a quick read.
TEST(SlowWork, aLongReadKeepsTheWindowAliveAndShowsItsProgress) {
    ScratchFolder scratch;  // first: the library's temporary files go to its folder
    FakeMessageBoxes boxes;
    // Atomic because the pause below may run on the worker thread while the test reads both values
    // on the GUI thread.
    std::atomic<bool> pausedOnWorker{false};
    std::atomic<int> pauses{0};
    // Each deletion of a temporary file pauses (an EUC-JP read makes several).
    HostClock slow{[next = 0x1000u]() mutable { return next++; },
                   [&](int) {
                       // The application object lives on the GUI thread, so a different current
                       // thread means that the library is working off it. Each pause overwrites
                       // the value, so the last one is what the test sees.
                       pausedOnWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
                       ++pauses;
                       // Two pauses make 300 ms, enough to pass the 250 ms timer below; a single
                       // one would not.
                       QThread::msleep(150);
                   }};
    Form1 form(boxes, slow);
    form.show();
    // Each value starts as the opposite of what is expected, closed as true and the others as
    // false, so a timer that does not fire fails the test.
    bool ticked = false, progressShown = false, disabledMeanwhile = false, closed = true;
    // Both timers are started before the read and can fire during it only if the window goes on
    // handling events, because openFile() returns when the read is over.
    QTimer::singleShot(50, &form, [&] { ticked = true; });
    QTimer::singleShot(250, &form, [&] {
        const auto* progress = form.findChild<QProgressDialog*>();
        progressShown = progress && progress->isVisible();
        disabledMeanwhile = !form.isEnabled();
        // Tried from inside the running read; the form must refuse, as its result is still to
        // come.
        closed = form.close();
    });
    QElapsedTimer clock;
    clock.start();
    form.openFile(QString::fromStdString((fs::path(RSSEX_TEST_DATA) / "golden" / "rss10_eucjp.xml").string()));
    // Guards the checks below: had the read ended before the second timer was due, they would fail
    // without saying anything about the window.
    ASSERT_GT(clock.elapsed(), 250) << "the read was too quick to show anything (" << pauses << " pauses)";
    EXPECT_TRUE(pausedOnWorker);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_FALSE(closed) << "the window cannot close under a running read";
    EXPECT_EQ(form.currentFormat, 100);
    EXPECT_TRUE(form.isEnabled());
    // The dialog may be deleted or merely hidden afterwards; either will do, as long as it is no
    // longer visible.
    EXPECT_FALSE(form.findChild<QProgressDialog*>() && form.findChild<QProgressDialog*>()->isVisible());
    EXPECT_THAT(boxes.shown, IsEmpty());
}

}  // namespace
