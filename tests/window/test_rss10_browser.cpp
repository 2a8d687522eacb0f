// The RSS 1.0 element browser: what each list shows for each selection, and the data change command.
#include <functional>

#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;

// Follows selections through the window's lists for an RSS 1.0 document and compares the entries
// opened, the rows selected and the text in Text2 with tables of expected results. A path names
// one entry per list, starting at List1; walk clicks them in order and returns the text then
// shown. For data changes, the test types into Text2, presses Command 3 and compares the whole
// record in the library, and mostly the form's copy too, with an expected one. A record put
// straight into the library reaches the window once the format is chosen again.
const QStringList kDublinCore = {"title",       "creator",  "subject",  "description", "publisher",
                                 "contributor", "date",     "type",     "format",      "identifier",
                                 "source",      "language", "relation", "coverage",    "rights"};

class Rss10Browsing : public WindowTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from the freshly read file
    // and edits do not carry over.
    Rss10Browsing() { read(golden("rss10.xml")); }
};

TEST_F(Rss10Browsing, leavesShowTheirFields) {
    struct Case {
        std::initializer_list<const char*> path;
        std::string shown;
    };
    // The texts are expected as the record holds them: "&amp;" stays escaped, the CDATA markers
    // stay visible and line breaks are \r\n. An empty field, such as the topic of Subject0, shows
    // as an empty text.
    const Case cases[] = {
        {{"channel", "about"}, "http://news.example.jp/rss10.rdf"},
        {{"channel", "title"}, "Example News (サンプル)"},
        {{"channel", "link"}, "http://news.example.jp/"},
        {{"channel", "description"}, "Headlines from a small example site &amp; its weblog."},
        {{"channel", "Dubin Core", "creator"}, "Example Editors"},
        {{"channel", "Dubin Core", "date"}, "2024-05-01T09:00:00+09:00"},
        {{"channel", "Dubin Core", "language"}, "ja"},
        {{"channel", "Dubin Core", "rights"}, "Copyright 2024 Example"},
        {{"channel", "Syndication", "updatePeriod"}, "daily"},
        {{"channel", "Syndication", "updateFrequency"}, "2"},
        {{"channel", "Syndication", "updateBase"}, "2000-01-01T00:00+00:00"},
        {{"image", "title"}, "Example News"},
        {{"image", "url"}, "http://news.example.jp/logo.png"},
        {{"image", "link"}, "http://news.example.jp/"},
        {{"image", "Dubin Core", "creator"}, "Design Team"},
        {{"item", "Item0", "titel"}, "First headline"},
        {{"item", "Item0", "link"}, "http://news.example.jp/2024/05/01/a.html"},
        {{"item", "Item0", "description"}, "A short summary\r\nspanning two lines."},
        {{"item", "Item0", "content", "encoded"}, "<![CDATA[<p>Full text with <b>markup</b>.</p>]]>"},
        {{"item", "Item0", "Dubin Core", "date"}, "2024-05-01T08:30:00+09:00"},
        {{"item", "Item0", "Dubin Core", "subject", "Subject0", "value"}, "News"},
        {{"item", "Item0", "Dubin Core", "subject", "Subject0", "topic"}, ""},
        {{"item", "Item1", "titel"}, "Second headline"},
        {{"item", "Item1", "Dubin Core", "creator"}, "Hanako"},
        {{"textinput", "about"}, "http://news.example.jp/search"},
        {{"textinput", "title"}, "Search"},
        {{"textinput", "description"}, "Search this site"},
        {{"textinput", "name"}, "q"},
        {{"textinput", "link"}, "http://news.example.jp/search"},
    };
    for (const Case& c : cases) {
        // Start every walk afresh from another top entry, so each click changes the selection.
        click(1, c.path.begin()[0] == std::string("channel") ? "image" : "channel");
        EXPECT_EQ(walk(c.path), c.shown) << testing::PrintToString(
            std::vector<std::string>(c.path.begin(), c.path.end()));
    }
}

TEST_F(Rss10Browsing, branchesOpenTheNextListAndSelectAsTheTablesSay) {
    struct Case {
        std::initializer_list<const char*> path;
        QStringList opened;  // the entries of the list after the path
        // A value of -1 means that the browser selects no row by itself. It does so for subject
        // lists and for the value and topic entries below a subject.
        int selected;        // the row selected in it by the browser itself
        std::string shown;   // Text2 after the automatic selections
        int filled;          // lists that hold entries
    };
    // Automatic selection can open more than one list. Choosing "item" selects Item0, which fills
    // List3 and shows its title, so a path of one entry gives three filled lists. "subject" under
    // the channel opens an empty list, because that channel has no subjects, and the number of
    // filled lists stays at 3.
    const Case cases[] = {
        {{"channel"},
         {"about", "title", "link", "description", "Dubin Core", "Syndication"},
         0,
         "http://news.example.jp/rss10.rdf",
         2},
        {{"channel", "Dubin Core"}, kDublinCore, 0, "", 3},
        {{"channel", "Dubin Core", "subject"}, {}, -1, "", 3},
        {{"channel", "Syndication"}, {"updatePeriod", "updateFrequency", "updateBase"}, 0, "daily", 3},
        {{"image"}, {"title", "url", "link", "Dubin Core"}, 0, "Example News", 2},
        {{"image", "Dubin Core"}, kDublinCore, 0, "", 3},
        {{"item"}, {"Item0", "Item1"}, 0, "First headline", 3},
        {{"item", "Item1"}, {"titel", "link", "description", "content", "Dubin Core"}, 0, "Second headline", 3},
        {{"item", "Item0", "content"}, {"encoded"}, 0, "<![CDATA[<p>Full text with <b>markup</b>.</p>]]>", 4},
        {{"item", "Item0", "Dubin Core"}, kDublinCore, 0, "", 4},
        {{"item", "Item0", "Dubin Core", "subject"}, {"Subject0"}, -1, "", 5},
        {{"item", "Item0", "Dubin Core", "subject", "Subject0"}, {"value", "topic"}, -1, "", 6},
        {{"textinput"},
         {"about", "title", "description", "name", "link", "Dubin Core"},
         0,
         "http://news.example.jp/search",
         2},
        {{"textinput", "Dubin Core"}, kDublinCore, 0, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.path.begin(), c.path.end())));
        // A deep walk first, so that the cascade has lists to empty.
        walk({"item", "Item0", "Dubin Core", "subject", "Subject0", "value"});
        // Moves to a top entry other than the path's own, so that the walk starts with a change of
        // selection.
        click(1, c.path.begin()[0] == std::string("item") ? "image" : "item");
        walk(c.path);
        // Lists count from 1, so a path of n entries uses Lists 1 to n and opens the one after.
        // For item, Item0 and Dubin Core that is List4.
        const int next = static_cast<int>(c.path.size()) + 1;
        EXPECT_EQ(entries(next), c.opened);
        EXPECT_EQ(selected(next), c.selected);
        EXPECT_EQ(data(), c.shown);
        // Catches lists left over from the earlier deep walk, which the checks on the next list
        // alone would miss.
        EXPECT_EQ(filledLists(), c.filled);
    }
}

TEST_F(Rss10Browsing, aDocumentWithoutItemsListsNoItem) {
    ASSERT_TRUE(form.library().Fnc_SetRSS10Info(Typ_RSS10Info{}));
    // The record was replaced behind the window's back. Leaving RSS 1.0 and coming back makes the
    // window show the blank one.
    chooseFormat("Version 2.0");
    chooseFormat("Version 1.0");
    click(1, "item");
    // "item" stays in List1 even without items, and choosing it fills no further list and selects
    // nothing.
    EXPECT_EQ(filledLists(), 1);
    EXPECT_EQ(selected(2), -1);
    EXPECT_EQ(data(), "");
}

// The field a path shows, in a document.
#define FIELD(member) [](Typ_RSS10Info& d) -> RecordText& { return d.member; }

TEST_F(Rss10Browsing, dataChangeStoresTheTrimmedTextIntoTheShownFieldAlone) {
    struct Case {
        std::initializer_list<const char*> path;
        // Returns a reference so that the test can assign through it. The same function serves
        // whichever record it is given, here the expected one.
        std::function<RecordText&(Typ_RSS10Info&)> field;
    };
    const Case cases[] = {
        {{"channel", "about"}, FIELD(about)},
        {{"channel", "title"}, FIELD(title)},
        {{"channel", "Dubin Core", "coverage"}, FIELD(dublinCore.coverage)},
        {{"channel", "Syndication", "updateBase"}, FIELD(syndication.updateBase)},
        {{"image", "link"}, FIELD(image.link)},
        {{"image", "Dubin Core", "publisher"}, FIELD(image.dublinCore.publisher)},
        {{"item", "Item1", "description"}, FIELD(items.at(1).description)},
        {{"item", "Item0", "content", "encoded"}, FIELD(items.at(0).content.encoded)},
        {{"item", "Item1", "Dubin Core", "identifier"}, FIELD(items.at(1).dublinCore.identifier)},
        {{"item", "Item0", "Dubin Core", "subject", "Subject0", "value"},
         FIELD(items.at(0).dublinCore.subjects.at(0).value)},
        {{"item", "Item0", "Dubin Core", "subject", "Subject0", "topic"},
         FIELD(items.at(0).dublinCore.subjects.at(0).topic)},
        {{"textinput", "name"}, FIELD(textinput.name)},
        {{"textinput", "Dubin Core", "title"}, FIELD(textinput.dublinCore.title)},
    };
    // Gives each case its own letter, A for the first and M for the thirteenth, so a value left
    // from an earlier case cannot pass for the new one.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.path.begin(), c.path.end())));
        // Fetched again for each case because the changes add up: the record already holds the
        // values stored by the cases before.
        Typ_RSS10Info expected = form.library().Fnc_GetRSS10Info();
        click(1, c.path.begin()[0] == std::string("channel") ? "image" : "channel");
        walk(c.path);
        // The value has a blank and a line break inside. Trimming may take only the two blanks
        // added at each end below, not these.
        const std::u16string value = u"新しい値 " + std::u16string(1, char16_t(u'A' + round++)) + u"\r\n二行目";
        const std::string typed = "  " + utf8(value) + "  ";
        typeData(typed);
        press(3);
        // One field of the expected record is changed and then whole records are compared, so a
        // value that also landed in another field would fail.
        c.field(expected) = value;
        EXPECT_EQ(form.library().Fnc_GetRSS10Info(), expected);
        EXPECT_EQ(form.rss10Copy, expected);
        EXPECT_EQ(data(), typed) << "Text2 keeps the text as typed";
    }
}

TEST_F(Rss10Browsing, channelSubjectsAreShownAndChanged) {
    Typ_RSS10Info info = form.library().Fnc_GetRSS10Info();
    // The count and the vector are set to match, as the lists show as many subjects as the count
    // says.
    info.dublinCore.subjectCount = 2;
    info.dublinCore.subjects = {{u"海", u""}, {u"Weather", u"http://example.jp/topics/weather"}};
    ASSERT_TRUE(form.library().Fnc_SetRSS10Info(info));
    chooseFormat("Version 1.0");
    EXPECT_EQ(walk({"channel", "Dubin Core", "subject", "Subject1", "topic"}), "http://example.jp/topics/weather");
    EXPECT_EQ(entries(4), QStringList({"Subject0", "Subject1"}));
    click(4, "Subject0");
    // Changing the subject in List4 selects neither value nor topic, so the field has to be chosen
    // again in List5 before its text is shown.
    click(5, "value");
    EXPECT_EQ(data(), "海");
    typeData(" 山 ");
    press(3);
    EXPECT_EQ(form.library().Fnc_GetRSS10Info().dublinCore.subjects.at(0).value, u"山");
}

// The data change hands the whole copy to the library even when the selections name no field, but
// not when they name an item or subject that is not there.
TEST_F(Rss10Browsing, dataChangeHandsTheCopyBackUnlessTheSelectionNamesAMissingElement) {
    // The walk stops at the list of subjects without choosing one, so there is no field for the
    // typed text to go to.
    walk({"item", "Item0", "Dubin Core", "subject"});
    // Changing the form's copy directly leaves a mark. If it turns up in the library after the
    // press, the copy was handed over.
    form.rss10Copy.title = u"changed in the copy";
    typeData("ignored");
    press(3);
    EXPECT_EQ(form.library().Fnc_GetRSS10Info().title, u"changed in the copy");

    Typ_RSS10Info shortItems = form.library().Fnc_GetRSS10Info();
    // Raises the count alone. The file has two items, so the list offers Item2 with no element
    // behind it.
    shortItems.itemCount = 3;
    ASSERT_TRUE(form.library().Fnc_SetRSS10Info(shortItems));
    chooseFormat("Version 1.0");
    walk({"item", "Item2"});
    EXPECT_EQ(data(), "");
    form.rss10Copy.title = u"must not reach the library";
    typeData("x");
    press(3);
    // The title is still "changed in the copy" from the first half. The second mark stayed in the
    // form's copy because the press stopped at the absent item.
    EXPECT_EQ(form.library().Fnc_GetRSS10Info(), shortItems);
}

}  // namespace
