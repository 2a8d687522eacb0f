// The write command with its confirmation and messages, and the item, category and subject buttons.
#include "core/messages.hpp"
#include "window_fixtures.hpp"
#include "window_messages.hpp"
#include "window_test_support.hpp"
#include "xml_parse.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Presses the window's command buttons and checks what they leave behind: the boxes recorded in
// boxes.shown, the library's record, the form's own copy of it and, for a write, the file. A
// document gets in through read() of a golden file, or through showRss20 and showRss10, which
// store a record in the library and then choose the format so that the window shows it. The list
// selections made by click and walk then decide which element a button acts on. Where a question
// is expected, setNextAnswer has to come before press, because the press itself raises the
// question.
class Commands : public WindowTest {
protected:
    // A test that writes twice finds its own earlier file here the second time, and the window
    // then asks a different question, the one built by texts::replaceConfirmation.
    fs::path output() { return scratch.root() / "out.xml"; }
    // The question for a path where no file exists yet. Tests compare the whole text, so the \r\n
    // breaks and the quotes around the path count as well.
    std::string confirmation() {
        return "ファイル:\r\n'" + output().string() + "'\r\nを作成します。\r\nよろしいですか？";
    }
    // Presses write with the output path in the file box, answering the confirmation. A file that is
    // written must be well-formed.
    void write(bool yes) {
        setPath(output());
        // Dropping the earlier boxes lets a test list the exact sequence of this one write with
        // ElementsAre.
        boxes.shown.clear();
        boxes.setNextAnswer(yes);
        press(2);
        // A refused or declined write leaves no file to parse, so the check depends on the file
        // being there.
        if (fs::exists(output())) {
            EXPECT_EQ(rssex::testing_support::xmlParseError(readFile(output())), "");
        }
    }
    // The helper returns void because ASSERT_TRUE does. A failure there ends the helper, while the
    // calling test goes on.
    void showRss20(const Typ_RSS20Info& info) {
        ASSERT_TRUE(form.library().Fnc_SetRSS20Info(info));
        chooseFormat("Version 2.0");
    }
    void showRss10(const Typ_RSS10Info& info) {
        ASSERT_TRUE(form.library().Fnc_SetRSS10Info(info));
        chooseFormat("Version 1.0");
    }
    Typ_RSS10Info rss10() { return form.library().Fnc_GetRSS10Info(); }
    // Fetches the record from the library on each call, so comparing it with form.rss20Copy
    // compares the two sides as they are at that moment.
    Typ_RSS20Info rss20() { return form.library().Fnc_GetRSS20Info(); }
};

// ---- Write ----------------------------------------------------------------------------------------

TEST_F(Commands, writeWithoutAPathAsksForOne) {
    read(golden("rss10.xml"));
    // A path of blanks counts as no path. The request for one is the single box, so the
    // confirmation is not reached.
    text1()->setPlainText("   ");
    press(2);
    EXPECT_THAT(boxes.shown, ElementsAre(message("作成するファイルのフルパス名を入力してください。")));
}

TEST_F(Commands, writeAnsweredNoWritesNothing) {
    read(golden("rss10.xml"));
    write(false);
    // After No there is no second box: declining is not reported as a failure.
    EXPECT_THAT(boxes.shown, ElementsAre(question(confirmation())));
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Commands, writeStoresTheLibrarysDocumentOfTheShownFormat) {
    read(golden("rss10.xml"));
    write(true);
    EXPECT_THAT(boxes.shown, ElementsAre(question(confirmation()), message("書き込みました。")));
    EXPECT_THAT(readFile(output()), HasSubstr("<title>Example News (サンプル)</title>"));

    // The file written before is not the one now read: the question says it is replaced.
    read(golden("rss20_sjis.xml"));
    write(true);
    // out.xml is left over from the first write of this test, so the question is the replacing
    // one, while the closing message stays the same.
    EXPECT_THAT(boxes.shown,
                ElementsAre(question(texts::replaceConfirmation(u16path(output()))), message("書き込みました。")));
    EXPECT_THAT(readFile(output()), HasSubstr("<title>山の天気だより</title>"));
}

TEST_F(Commands, writeAfterADataChangeWritesTheChangedValue) {
    read(golden("rss10.xml"));
    // "titel" is how the item's list spells this entry. The walk has to use the same spelling to
    // find it.
    walk({"item", "Item1", "titel"});
    typeData(" 二番目の見出し ");
    // Command 3 moves the typed text into the record, and the write works from the record. The
    // blanks around the typed headline are gone in the file, as the expected element shows.
    press(3);
    write(true);
    EXPECT_THAT(readFile(output()), HasSubstr("<title>二番目の見出し</title>"));

    read(golden("rss20_sjis.xml"));
    walk({"channel", "description"});
    typeData("登山口の天気だけをお知らせします。");
    press(3);
    write(true);
    EXPECT_THAT(readFile(output()), HasSubstr("<description>登山口の天気だけをお知らせします。</description>"));
}

// The record holds the text as typed; the file holds it escaped.
TEST_F(Commands, typedMarkupCharactersAreWrittenEscaped) {
    read(golden("rss20_sjis.xml"));
    walk({"channel", "title"});
    typeData("Tom & Jerry <3");
    press(3);
    write(true);
    // The record keeps the plain "&" and "<", and escaping happens on the way to the file.
    // Checking both sides would reveal text that is escaped too early or twice.
    EXPECT_EQ(rss20().title, u"Tom & Jerry <3");
    EXPECT_THAT(readFile(output()), HasSubstr("<title>Tom &amp; Jerry &lt;3</title>"));
}

TEST_F(Commands, failedCheckShowsTheRuleMessageAndWritesNothing) {
    Typ_RSS20Info noTitle = fullRss20Record();
    noTitle.title.clear();
    Typ_RSS20Info bareItem = fullRss20Record();
    // Title and link are both cleared because the expected message is about both being absent. The
    // entry is items[1] and the message says №:1, so the number counts from zero.
    bareItem.items[1].title.clear();
    bareItem.items[1].link.clear();
    struct Case {
        Typ_RSS20Info document;
        std::string message;
    };
    const Case rss20Cases[] = {
        {noTitle, "channel要素のtitleが設定されていない。"},
        {bareItem, "item №:1\r\nchannel要素のitem要素のtitleとlinkの両方が設定されていません｡"},
    };
    for (const Case& c : rss20Cases) {
        showRss20(c.document);
        write(true);
        // The question comes before the check: the user answers Yes first and is then told which
        // rule the document breaks.
        EXPECT_THAT(boxes.shown, ElementsAre(question(confirmation()), message(c.message)));
        EXPECT_FALSE(fs::exists(output()));
    }

    read(golden("rss10.xml"));
    walk({"item", "Item1", "titel"});
    // Storing an empty text clears the title of Item1. This reaches the RSS 1.0 check through the
    // window rather than through a prepared record.
    typeData("");
    press(3);
    write(true);
    EXPECT_THAT(boxes.shown,
                ElementsAre(question(confirmation()), message("item №:1\r\nitem要素のtitleが設定されていません｡")));
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Commands, writeRefusesAtomAndDoesNothingBeforeAFormatIsShown) {
    write(true);
    // With no format shown the question still appears, but Yes is followed by neither a success
    // message nor an error.
    EXPECT_THAT(boxes.shown, ElementsAre(question(confirmation())));

    read(golden("atom10.xml"));
    write(true);
    EXPECT_THAT(boxes.shown, ElementsAre(question(confirmation()), message("Atomの書込みはできません。")));
    // Both writes of this test use the same path, so this one check covers the press without a
    // format and the one with Atom.
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Commands, writeThatCannotStoreTheFileSaysSo) {
    read(golden("rss10.xml"));
    const fs::path unreachable = scratch.root() / "no-such-folder" / "out.xml";
    // The steps are spelled out here because write() would put output() into the file box instead
    // of this path in a folder that does not exist.
    setPath(unreachable);
    boxes.setNextAnswer(true);
    press(2);
    // Only the last box is compared, which leaves the question before it unchecked here.
    EXPECT_EQ(boxes.shown.back(), message("書き込みに失敗しました。（書き込み先のフォルダがありません）"));
    EXPECT_FALSE(fs::exists(unreachable));
}

// ---- Items ----------------------------------------------------------------------------------------

TEST_F(Commands, addedItemsGoFirstAndDeletionTakesTheLast) {
    read(golden("rss10.xml"));
    click(1, "item");
    press(4);
    press(4);
    const Typ_RSS10Info added = rss10();
    // The file brings two items and each press adds one, giving four. The new ones stand at 0 and
    // 1, and the two headlines move to 2 and 3.
    ASSERT_EQ(added.itemCount, 4);
    EXPECT_EQ(added.items.at(0), form.library().Fnc_NewRSS10Item());
    EXPECT_EQ(added.items.at(1), form.library().Fnc_NewRSS10Item());
    EXPECT_EQ(added.items.at(2).title, u"First headline");
    EXPECT_EQ(added.items.at(3).title, u"Second headline");
    EXPECT_EQ(form.rss10Copy, added);
    EXPECT_EQ(entries(2), QStringList({"Item0", "Item1", "Item2", "Item3"}));
    EXPECT_THAT(boxes.shown, IsEmpty());
    // The last item goes whichever is selected, and only once the question naming it is answered Yes.
    click(2, "Item0");
    // The No round deletes nothing, so the Yes round asks about the same item 3. That is why one
    // text fits both boxes.
    for (const bool yes : {false, true}) {
        boxes.setNextAnswer(yes);
        press(5);
    }
    EXPECT_THAT(boxes.shown, testing::Each(question("item 3「Second headline」を削除します。\r\nよろしいですか？")));
    // Each also holds for an empty list, so the size is what proves that the question was raised
    // twice.
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(rss10().itemCount, 3);
    EXPECT_EQ(rss10().items.at(2).title, u"First headline");
    EXPECT_EQ(entries(2), QStringList({"Item0", "Item1", "Item2"}));

    Typ_RSS20Info oneItem = fullRss20Record();
    oneItem.itemCount = 1;
    // The count and the vector are shortened together, so that deleting the one item leaves a
    // record without items.
    oneItem.items.resize(1);
    showRss20(oneItem);
    click(1, "item");
    boxes.setNextAnswer(true);
    press(5);
    EXPECT_EQ(rss20().itemCount, 0);
    EXPECT_EQ(form.rss20Copy, rss20());
    // With no item left only List1 holds entries. The next add has to work from this state and
    // bring the list back.
    EXPECT_EQ(filledLists(), 1);
    press(4);
    EXPECT_EQ(rss20().itemCount, 1);
    // The RSS 2.0 lists write "item0" in lower case, where the RSS 1.0 lists write "Item0".
    EXPECT_EQ(entries(2), QStringList({"item0"}));
}

// The window makes each item edit of the library to its own copy as well; these are the counts where the
// rules have a corner: no item, a last item, and entries beyond the count, which an edit drops.
template <typename Document>
Document withTitledItems(Document document, int32_t count, size_t held) {
    document.items.resize(held);
    // Each entry gets its own title, from "entry 0" upwards, so a wrong entry kept or dropped
    // shows up in the comparison. The number is a single character, which limits held to ten.
    for (size_t index = 0; index < held; ++index)
        document.items[index].title = u"entry " + std::u16string(1, static_cast<char16_t>(u'0' + index));
    // The count is set apart from the vector's size so that the two can differ: count 2 with held
    // 4 gives two listed items and two entries behind them.
    document.itemCount = count;
    return document;
}

TEST_F(Commands, itemButtonsKeepTheWindowsCopyEqualToTheLibrarysDocument) {
    struct Case {
        const char* name;
        int32_t count;
        size_t held;
    };
    const Case cases[] = {
        {"no entry at all", 0, 0}, {"one blank entry", 0, 1}, {"one item", 1, 1}, {"two items, two unused", 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showRss20(withTitledItems(fullRss20Record(), c.count, c.held));
        click(1, "item");
        // One add and three deletes. A count of 2 runs 3, 2, 1, 0, while a count of 0 runs 1, 0
        // and then meets two deletes with nothing to take.
        for (int button : {4, 5, 5, 5}) {
            // An answer is set up only while there is an item to delete. With the count at 0 the
            // press is made without one.
            if (button == 5 && rss20().itemCount > 0) boxes.setNextAnswer(true);
            press(button);
            EXPECT_EQ(form.rss20Copy, rss20()) << "RSS 2.0, Command" << button;
            EXPECT_EQ(entries(2).size(), rss20().itemCount);
        }
        showRss10(withTitledItems(Typ_RSS10Info{}, c.count, c.held));
        click(1, "item");
        for (int button : {4, 5, 5, 5}) {
            if (button == 5 && rss10().itemCount > 0) boxes.setNextAnswer(true);
            press(button);
            EXPECT_EQ(form.rss10Copy, rss10()) << "RSS 1.0, Command" << button;
            EXPECT_EQ(entries(2).size(), rss10().itemCount);
        }
    }
    // Both formats and all four cases share this list of boxes. A message in place of a question,
    // such as an error on an empty list, would fail here.
    EXPECT_THAT(boxes.shown, testing::Each(testing::Field(&Box::kind, Box::Question)));
}

TEST_F(Commands, itemButtonsOnlyRefreshTheListsWhileAtomIsShown) {
    read(golden("atom10.xml"));
    const Typ_AtomInfo atom = form.library().Fnc_GetAtomInfo();
    // The walk fills lists well below List2, so the drop to two filled lists after the press shows
    // that the deeper ones were emptied.
    walk({"entry", "Entry0", "author", "name"});
    press(4);
    EXPECT_EQ(filledLists(), 2) << "List1's click handling ran again";
    EXPECT_EQ(entries(2), QStringList({"Entry0", "Entry1"}));
    press(5);
    EXPECT_EQ(form.library().Fnc_GetAtomInfo(), atom);
    EXPECT_EQ(form.atomCopy, atom);
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(Commands, buttonsDoNothingBeforeAFormatIsShown) {
    // Command 2 is left out because it asks its question even before a format is shown.
    for (int number : {3, 4, 5, 6, 7, 8, 9}) press(number);
    EXPECT_THAT(boxes.shown, IsEmpty());
    EXPECT_EQ(rss10(), Typ_RSS10Info{});
    EXPECT_EQ(rss20(), Typ_RSS20Info{});
    EXPECT_EQ(filledLists(), 0);
}

// ---- Categories (RSS 2.0) --------------------------------------------------------------------------

TEST_F(Commands, categoryButtonsChangeTheSelectedItemsCategory) {
    showRss20(fullRss20Record());
    // This leaves item1 selected in List2 and "category" in List3. The buttons take their target
    // from these selections.
    walk({"item", "item1", "category"});
    boxes.setNextAnswer(false);
    press(6);
    EXPECT_THAT(boxes.shown, ElementsAre(question("itemのカテゴリーを追加します。\r\nよろしいですか？")));
    EXPECT_EQ(rss20(), fullRss20Record());

    boxes.shown.clear();
    boxes.setNextAnswer(true);
    press(6);
    EXPECT_THAT(boxes.shown, ElementsAre(question("itemのカテゴリーを追加します。\r\nよろしいですか？")));
    const Typ_RSS20CategoryList added = rss20().items.at(1).category;
    // The item starts with two names, so the add makes three. Contains leaves the position of the
    // new name open.
    EXPECT_EQ(added.nameCount, 3);
    EXPECT_THAT(added.names, testing::Contains(u"新しいCategory"));
    EXPECT_EQ(form.rss20Copy, rss20());
    EXPECT_EQ(entries(4).size(), 3) << "List3's click handling shows the new name";

    boxes.shown.clear();
    boxes.setNextAnswer(true);
    press(7);
    // Index 2 is the third of the three names, counted from zero, and here it is the one just
    // added.
    EXPECT_THAT(boxes.shown, ElementsAre(question("category 2「新しいCategory」を削除します。\r\n"
                                                  "itemのカテゴリーを削除します。\r\nよろしいですか？")));
    EXPECT_EQ(rss20().items.at(1).category.nameCount, 2);
    EXPECT_EQ(entries(4).size(), 2);
    EXPECT_EQ(rss20().category, fullRss20Record().category) << "the channel's category is untouched";
}

TEST_F(Commands, categoryButtonsChangeTheChannelsCategoryUnlessItemIsChosen) {
    showRss20(fullRss20Record());
    for (const char* top : {"channel", "category"}) {
        SCOPED_TRACE(top);
        // Another entry is clicked first so that the click on the wanted one changes the
        // selection.
        click(1, top == std::string("channel") ? "category" : "channel");
        click(1, top);
        // Read anew in each round. The round ends with a confirmed delete, so the count returns to
        // this value before the next entry is tried.
        const int32_t before = rss20().category.nameCount;
        boxes.shown.clear();
        boxes.setNextAnswer(true);
        press(6);
        EXPECT_THAT(boxes.shown, ElementsAre(question("channelのカテゴリーを追加します。\r\nよろしいですか？")));
        EXPECT_EQ(rss20().category.nameCount, before + 1);
        EXPECT_THAT(rss20().category.names, testing::Contains(u"新しいCategory"));
        EXPECT_EQ(form.rss20Copy, rss20());
        // Declining keeps the added name, so the confirmed delete that follows still has it to
        // remove.
        boxes.setNextAnswer(false);
        press(7);
        EXPECT_EQ(rss20().category.nameCount, before + 1);
        boxes.setNextAnswer(true);
        press(7);
        EXPECT_EQ(rss20().category.nameCount, before);
    }
    click(1, "category");
    boxes.setNextAnswer(true);
    press(6);
    EXPECT_EQ(entries(2).size(), 4) << "List1's click handling lists the new name";
    EXPECT_EQ(rss20().items, fullRss20Record().items) << "the items' categories are untouched";
}

TEST_F(Commands, categoryButtonsNeedAnItemWhileItemIsChosen) {
    // A blank record has no items, so choosing "item" in List1 leaves nothing to select in List2.
    // Both buttons then answer with a message instead of a question.
    showRss20(Typ_RSS20Info{});
    click(1, "item");
    press(6);
    press(7);
    EXPECT_THAT(boxes.shown, ElementsAre(message("categoryを追加するitemが選択されていません。"),
                                         message("categoryを削除するitemが選択されていません。")));
    EXPECT_EQ(rss20(), Typ_RSS20Info{});
}

TEST_F(Commands, categoryButtonsDoNothingWhileAnotherFormatIsShown) {
    for (const char* file : {"rss10.xml", "atom10.xml"}) {
        read(golden(file));
        const Typ_RSS10Info rss10Before = rss10();
        press(6);
        press(7);
        EXPECT_THAT(boxes.shown, IsEmpty()) << file;
        EXPECT_EQ(rss10(), rss10Before);
        // No RSS 2.0 document is loaded in this test, so a category stored by mistake would show
        // as a difference from the blank record.
        EXPECT_EQ(rss20(), Typ_RSS20Info{});
    }
}

// ---- Subjects (RSS 1.0) ----------------------------------------------------------------------------

TEST_F(Commands, subjectAddGoesToTheElementChosenInList1) {
    read(golden("rss10.xml"));
    struct Case {
        const char* top;
        const char* item;  // List2 entry, for "item"
        // Returns a reference into the record passed in. The lambdas state their return type
        // because without it they would return a copy, and the reference would outlive it.
        std::function<const Typ_DublinCore&(const Typ_RSS10Info&)> dublinCore;
    };
    const Case cases[] = {
        {"channel", nullptr, [](const Typ_RSS10Info& d) -> const Typ_DublinCore& { return d.dublinCore; }},
        {"image", nullptr, [](const Typ_RSS10Info& d) -> const Typ_DublinCore& { return d.image.dublinCore; }},
        {"item", "Item1", [](const Typ_RSS10Info& d) -> const Typ_DublinCore& { return d.items.at(1).dublinCore; }},
        {"textinput", nullptr, [](const Typ_RSS10Info& d) -> const Typ_DublinCore& { return d.textinput.dublinCore; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        click(1, c.top == std::string("channel") ? "image" : "channel");
        click(1, c.top);
        if (c.item) click(2, c.item);
        // rss10() is a temporary that lives to the end of this statement, which is long enough to
        // copy the count out of it.
        const int32_t before = c.dublinCore(rss10()).subjectCount;
        press(8);
        // Kept as a copy, not a reference, because the record it comes from is gone after this
        // line.
        const Typ_DublinCore after = c.dublinCore(rss10());
        ASSERT_EQ(after.subjectCount, before + 1);
        // A subject is appended, unlike an item, which goes first. The old count is therefore the
        // index of the new, blank subject.
        EXPECT_EQ(after.subjects.at(static_cast<size_t>(before)), Typ_DublinCoreSubject{});
        EXPECT_EQ(form.rss10Copy, rss10());
    }
    // Adding a subject asks no question, in contrast to adding a category.
    EXPECT_THAT(boxes.shown, IsEmpty());

    // The image's new subject is listed, with an empty value and topic.
    click(1, "image");
    EXPECT_EQ(walk({"image", "Dubin Core", "subject"}), "");
    EXPECT_EQ(entries(4), QStringList({"Subject0"}));
    EXPECT_EQ(walk({"image", "Dubin Core", "subject", "Subject0", "value"}), "");
}

TEST_F(Commands, subjectButtonsNeedAnItemWhileItemIsChosen) {
    Typ_RSS10Info noItems = form.library().Fnc_GetRSS10Info();
    noItems.title = u"No items";
    showRss10(noItems);
    click(1, "item");
    press(8);
    press(9);
    EXPECT_THAT(boxes.shown,
                ElementsAre(message("追加するitemを指定してください。"), message("削除するitemを指定してください。")));
    EXPECT_EQ(rss10(), noItems);
}

TEST_F(Commands, subjectDeleteTakesTheSubjectSelectedInTheSubjectList) {
    Typ_RSS10Info info;
    info.title = u"Subjects";
    info.dublinCore.subjectCount = 2;
    // The same two subjects are given to the channel, the text input and the item, so the one left
    // after a delete tells which index was taken.
    info.dublinCore.subjects = {{u"海", u""}, {u"山", u""}};
    info.textinput.dublinCore = info.dublinCore;
    info.itemCount = 1;
    info.items.resize(1);
    info.items[0].dublinCore = info.dublinCore;
    showRss10(info);

    // The subject list shown, but no subject chosen: nothing is deleted.
    walk({"channel", "Dubin Core", "subject"});
    press(9);
    EXPECT_EQ(rss10(), info);

    walk({"channel", "Dubin Core", "subject", "Subject0"});
    boxes.setNextAnswer(false);
    press(9);
    EXPECT_EQ(rss10(), info) << "answered No";
    EXPECT_THAT(boxes.shown, ElementsAre(question("Subject 0「海」を削除します。\r\nよろしいですか？")));
    boxes.setNextAnswer(true);
    press(9);
    EXPECT_EQ(rss10().dublinCore.subjectCount, 1);
    EXPECT_EQ(rss10().dublinCore.subjects.at(0).value, u"山");
    // Fifteen is the number of Dublin Core entries, which List3 shows again after the delete.
    EXPECT_EQ(entries(3).size(), 15) << "List2's click handling ran again";

    click(1, "channel");
    // Choosing Subject1 here and Subject0 elsewhere rules out a delete that takes a fixed
    // position: this time 海 is the one that stays.
    walk({"textinput", "Dubin Core", "subject", "Subject1"});
    boxes.setNextAnswer(true);
    press(9);
    EXPECT_EQ(rss10().textinput.dublinCore.subjectCount, 1);
    EXPECT_EQ(rss10().textinput.dublinCore.subjects.at(0).value, u"海");

    // An item's subjects are one list further down: List5.
    walk({"item", "Item0", "Dubin Core", "subject", "Subject0"});
    boxes.setNextAnswer(true);
    press(9);
    EXPECT_EQ(rss10().items.at(0).dublinCore.subjectCount, 1);
    EXPECT_EQ(rss10().items.at(0).dublinCore.subjects.at(0).value, u"山");
    EXPECT_EQ(form.rss10Copy, rss10());
    EXPECT_EQ(boxes.shown.back(), question("Subject 0「海」を削除します。\r\nよろしいですか？"));
}

TEST_F(Commands, subjectButtonsDoNothingWhileAnotherFormatIsShown) {
    read(golden("rss10.xml"));
    // The RSS 1.0 record stays in the library while another format is shown, so a subject button
    // acting on it by mistake would be noticed.
    const Typ_RSS10Info rss10Before = rss10();
    for (const char* format : {"Version 2.0", "Atom"}) {
        chooseFormat(format);
        press(8);
        press(9);
        EXPECT_THAT(boxes.shown, IsEmpty()) << format;
        EXPECT_EQ(rss10(), rss10Before);
    }
}

}  // namespace
