// The RSS 2.0 element browser: what each list shows for each selection, and the data change command.
// The document is a record handed to the library, so every field holds a value of its own.
#include <functional>

#include "window_fixtures.hpp"
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;

using Path = std::initializer_list<const char*>;

// Names a path in failure messages. The entries are copied into std::string first, because gtest
// prints a bare const char* together with its address.
std::string describe(Path path) { return testing::PrintToString(std::vector<std::string>(path.begin(), path.end())); }

// Fixture whose tests start with the full record in the library and "Version 2.0" chosen. A test
// that needs another document calls show again, which replaces the record.
class Rss20Browsing : public WindowTest {
protected:
    Rss20Browsing() { show(fullRss20Record()); }

    // Throws instead of using a fatal assertion: an assertion would only return from show and let
    // the test run on against the wrong document, and the constructor calls this too.
    void show(const Typ_RSS20Info& info) {
        if (!form.library().Fnc_SetRSS20Info(info)) throw std::runtime_error("the library refused the record");
        chooseFormat("Version 2.0");
    }
    // Walks a path from a fresh start: another List1 entry is clicked first, so every click selects.
    std::string walkAfresh(Path path) {
        // The entry clicked first must differ from the one the path starts with: "channel" is
        // preceded by "item", and "item" or "category" by "channel". The path must not be empty,
        // since its first element is read unchecked. The std::string makes this a comparison of
        // text, not of pointers.
        click(1, path.begin()[0] == std::string("channel") ? "item" : "channel");
        return walk(path);
    }
    // The library's record, as opposed to the window's working copy in form.rss20Copy. It is
    // returned by value, so a snapshot taken before an edit does not follow the edit.
    Typ_RSS20Info document() { return form.library().Fnc_GetRSS20Info(); }
};

TEST_F(Rss20Browsing, leavesShowTheirFields) {
    // A Path only refers to its array of strings. Case has to stay an aggregate: then the arrays
    // behind the braced paths live as long as the table does, whereas a constructor taking a Path
    // would leave the member dangling.
    struct Case {
        Path path;
        std::string shown;
    };
    // Skip flags show as "-1" when set and "0" when clear, so the record has hours 5 and 23 and
    // day 6 set, and hour 0 and day 5 clear. By contrast, isPermaLink shows the word "true".
    const Case cases[] = {
        {{"channel", "title"}, "港町だより"},
        {{"channel", "link"}, "http://minato.example.jp/"},
        {{"channel", "description"}, "港町の\r\n小さなニュース"},
        {{"channel", "language"}, "ja"},
        {{"channel", "copyright"}, "Copyright 2024 港町"},
        {{"channel", "managingEditor"}, "editor@minato.example.jp"},
        {{"channel", "webMaster"}, "web@minato.example.jp"},
        {{"channel", "pubDate"}, "Sat, 18 May 2024 09:00:00 +0900"},
        {{"channel", "lastBuildDate"}, "Sat, 18 May 2024 9:30:00 +0900"},
        {{"channel", "generator"}, "手書き"},
        {{"channel", "docs"}, "http://blogs.law.harvard.edu/tech/rss"},
        {{"channel", "cloud", "domain"}, "rpc.example.jp"},
        {{"channel", "cloud", "port"}, "80"},
        {{"channel", "cloud", "path"}, "/RPC2"},
        {{"channel", "cloud", "registerProcedure"}, "pingMe"},
        {{"channel", "cloud", "protocol"}, "soap"},
        {{"channel", "ttl"}, "60"},
        {{"channel", "image", "url"}, "http://minato.example.jp/logo.png"},
        {{"channel", "image", "title"}, "港町だより"},
        {{"channel", "image", "link"}, "http://minato.example.jp/"},
        {{"channel", "image", "width"}, "88"},
        {{"channel", "image", "height"}, "31"},
        {{"channel", "image", "description"}, "ロゴ"},
        {{"channel", "rating"}, "(PICS-1.1)"},
        {{"channel", "textinput", "title"}, "検索"},
        {{"channel", "textinput", "description"}, "サイト内検索"},
        {{"channel", "textinput", "name"}, "q"},
        {{"channel", "textinput", "link"}, "http://minato.example.jp/search"},
        {{"channel", "skipHours", "0"}, "0"},
        {{"channel", "skipHours", "5"}, "-1"},
        {{"channel", "skipHours", "23"}, "-1"},
        {{"channel", "skipDays", "5"}, "0"},
        {{"channel", "skipDays", "6"}, "-1"},
        {{"category", "category0", "name"}, "地域"},
        {{"category", "category2", "name"}, "天気"},
        {{"category", "category1", "domain"}, "http://minato.example.jp/cat"},
        {{"item", "item0", "title"}, "朝市のお知らせ"},
        {{"item", "item0", "link"}, "http://minato.example.jp/2024/05/asaichi.html"},
        {{"item", "item0", "description"}, "毎週土曜日の朝市です。"},
        {{"item", "item0", "author"}, "ichi@minato.example.jp"},
        {{"item", "item0", "comments"}, "http://minato.example.jp/2024/05/asaichi.html#comments"},
        {{"item", "item0", "pubDate"}, "Fri, 17 May 2024 18:00:00 +0900"},
        {{"item", "item0", "enclosure", "url"}, "http://minato.example.jp/asaichi.mp3"},
        {{"item", "item0", "enclosure", "length"}, "12345"},
        {{"item", "item0", "enclosure", "type"}, "audio/mpeg"},
        {{"item", "item0", "guid", "isPermaLink"}, "true"},
        {{"item", "item1", "guid", "url"}, "minato-2024-05-toudai"},
        {{"item", "item0", "source", "name"}, "港町組合"},
        {{"item", "item0", "source", "url"}, "http://kumiai.example.jp/rss.xml"},
        {{"item", "item0", "category", "category0", "name"}, "行事"},
        {{"item", "item1", "category", "category1", "name"}, "見学"},
        {{"item", "item1", "category", "category0", "domain"}, "http://minato.example.jp/tags"},
    };
    for (const Case& c : cases) EXPECT_EQ(walkAfresh(c.path), c.shown) << describe(c.path);
}

TEST_F(Rss20Browsing, branchesOpenTheNextListAndSelectAsTheTablesSay) {
    const QStringList hours = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                               "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
    // The expected state after the last click of the path: the entries of the list it opens, the
    // row selected there (-1 for none) and the text in the data box.
    struct Case {
        Path path;
        QStringList opened;
        int selected;
        std::string shown;
    };
    // "channel" and "textinput" open their list with nothing selected, so the data box is empty.
    // The other branches select row 0 and show its value at once: "cloud" selects "domain" and
    // shows rpc.example.jp. Choosing "item" selects item0 and shows its title.
    const Case cases[] = {
        {{"channel"},
         {"title", "link", "description", "language", "copyright", "managingEditor", "webMaster", "pubDate",
          "lastBuildDate", "generator", "docs", "cloud", "ttl", "image", "rating", "textinput", "skipHours",
          "skipDays"},
         -1,
         ""},
        {{"channel", "cloud"}, {"domain", "port", "path", "registerProcedure", "protocol"}, 0, "rpc.example.jp"},
        {{"channel", "image"},
         {"url", "title", "link", "width", "height", "description"},
         0,
         "http://minato.example.jp/logo.png"},
        {{"channel", "textinput"}, {"title", "description", "name", "link"}, -1, ""},
        {{"channel", "skipHours"}, hours, 0, "0"},
        {{"channel", "skipDays"}, {"0", "1", "2", "3", "4", "5", "6"}, 0, "0"},
        {{"category"}, {"category0", "category1", "category2"}, 0, "地域"},
        {{"category", "category1"}, {"name", "domain"}, 0, "港"},
        {{"item"}, {"item0", "item1"}, 0, "朝市のお知らせ"},
        {{"item", "item1"},
         {"title", "link", "description", "author", "comments", "pubDate", "enclosure", "guid", "source", "category"},
         0,
         "灯台の一般公開"},
        {{"item", "item0", "enclosure"}, {"url", "length", "type"}, 0, "http://minato.example.jp/asaichi.mp3"},
        {{"item", "item1", "guid"}, {"url", "isPermaLink"}, 0, "minato-2024-05-toudai"},
        {{"item", "item0", "source"}, {"name", "url"}, 0, "港町組合"},
        {{"item", "item1", "category"}, {"category0", "category1"}, 0, "灯台"},
        {{"item", "item1", "category", "category1"}, {"name", "domain"}, 0, "見学"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.path));
        walkAfresh(c.path);
        // A path of n clicks opens List n+1: {"item"} fills List2, and the longest paths here,
        // with four clicks, fill List5.
        const int next = static_cast<int>(c.path.size()) + 1;
        EXPECT_EQ(entries(next), c.opened);
        EXPECT_EQ(selected(next), c.selected);
        EXPECT_EQ(data(), c.shown);
    }
    // A click on List6 is never reached, and one on List5's leaf opens nothing.
    walkAfresh({"item", "item1", "category", "category1", "domain"});
    EXPECT_EQ(filledLists(), 5);
}

// With a default record, "item" and "category" have nothing to list, so List1 stays the only
// filled list after either click.
TEST_F(Rss20Browsing, aDocumentWithoutItemsListsNoItem) {
    show(Typ_RSS20Info{});
    click(1, "item");
    EXPECT_EQ(filledLists(), 1);
    click(1, "category");
    EXPECT_EQ(filledLists(), 1);
}

// The item list of a huge feed names every item; its entries are made as they are shown, so the last
// one reads and opens as the first does.
TEST_F(Rss20Browsing, aHugeItemListNamesEveryItemAndOpensTheLast) {
    Typ_RSS20Info huge = fullRss20Record();
    // itemCount is a field of its own beside the vector, and resizing items does not update it.
    // Both have to be set to the same number.
    huge.itemCount = 300000;
    huge.items.resize(300000);
    huge.items[299999].title = u"the last one";
    show(huge);
    click(1, "item");
    ASSERT_EQ(list(2)->count(), 300000);
    EXPECT_EQ(list(2)->text(0), "item0");
    EXPECT_EQ(list(2)->text(123456), "item123456");
    EXPECT_EQ(walk({"item", "item299999", "title"}), "the last one");
    // Names count from 0, so the number in the name is also the row: item299999 is the last of
    // 300000.
    EXPECT_EQ(selected(2), 299999);
}

// Stores a value into the field a path shows, in a document.
#define FIELD(member) [](Typ_RSS20Info& d, std::u16string_view value) { d.member = value; }

TEST_F(Rss20Browsing, dataChangeStoresTheTrimmedTextIntoTheShownFieldAlone) {
    struct Case {
        Path path;
        // Makes the same change directly in a record, giving the result that the window's edit is
        // compared with.
        std::function<void(Typ_RSS20Info&, std::u16string_view)> store;
    };
    // Names are stored per category, but a category group has a single domain, so the domain rows
    // write category.domain without an index. The ttl, image height and enclosure length fields
    // hold text, so data change has to accept a value such as 値D there as well.
    const Case cases[] = {
        {{"channel", "title"}, FIELD(title)},
        {{"channel", "docs"}, FIELD(docs)},
        {{"channel", "cloud", "registerProcedure"}, FIELD(cloud.registerProcedure)},
        {{"channel", "ttl"}, FIELD(ttl)},
        {{"channel", "image", "height"}, FIELD(image.text5)},
        {{"channel", "rating"}, FIELD(rating)},
        {{"channel", "textinput", "link"}, FIELD(textinput.link)},
        {{"category", "category1", "name"}, FIELD(category.names.at(1))},
        {{"category", "category0", "domain"}, FIELD(category.domain)},
        {{"item", "item1", "comments"}, FIELD(items.at(1).comments)},
        {{"item", "item0", "enclosure", "length"}, FIELD(items.at(0).enclosure.text2)},
        {{"item", "item1", "guid", "url"}, FIELD(items.at(1).guid.text1)},
        {{"item", "item0", "source", "url"}, FIELD(items.at(0).source.text2)},
        {{"item", "item1", "category", "category1", "name"}, FIELD(items.at(1).category.names.at(1))},
        {{"item", "item1", "category", "category0", "domain"}, FIELD(items.at(1).category.domain)},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.path));
        // Taken anew in each round, because earlier edits stay in the document and must be part of
        // what is expected.
        Typ_RSS20Info expected = document();
        walkAfresh(c.path);
        // Each round types a different value, 値A for the first case up to 値O for the fifteenth, so
        // a value left over from an earlier round cannot pass for the new one.
        const std::u16string value = u"値" + std::u16string(1, char16_t(u'A' + round++));
        const std::string typed = "   " + utf8(value) + " ";
        typeData(typed);
        press(3);
        c.store(expected, value);
        // Comparing whole records, not just the edited field, also catches a value that lands in a
        // second field. The window's copy must match too, or the next command would work from old
        // data.
        EXPECT_EQ(document(), expected);
        EXPECT_EQ(form.rss20Copy, expected);
        EXPECT_EQ(data(), typed) << "Text2 keeps the text as typed";
    }
}

TEST_F(Rss20Browsing, skipFlagsShowMinusOneOrZeroAndTakeBooleanWords) {
    EXPECT_EQ(walkAfresh({"channel", "skipHours", "5"}), "-1");
    struct Step {
        std::string typed;
        bool stored;
    };
    // The hour starts set, and the expected values alternate, so every step has to flip the flag
    // and none can pass by doing nothing. In particular, "x" follows a set flag: an unknown word
    // clears it rather than leaving it alone.
    const Step steps[] = {{"0", false}, {"True", true}, {"x", false}, {"1", true}, {"false", false}, {"-1", true}};
    for (const Step& step : steps) {
        typeData(step.typed);
        press(3);
        EXPECT_EQ(document().skipHours[5], step.stored) << step.typed;
    }
    walkAfresh({"channel", "skipDays", "2"});
    typeData("TRUE");
    press(3);
    EXPECT_TRUE(document().skipDays[2]);
    // The data box keeps the typed "TRUE" after data change, so the path is walked again to see
    // the stored flag as "-1".
    EXPECT_EQ(walkAfresh({"channel", "skipDays", "2"}), "-1");

    // Without an hour chosen no flag changes.
    walkAfresh({"channel", "skipHours"});
    // Opening skipHours selects hour 0, so the selection has to be removed by hand. Hour 0 is
    // clear, and the "1" typed next would set it if the command still used that row.
    list(3)->setCurrentRow(-1);
    typeData("1");
    const Typ_RSS20Info before = document();
    press(3);
    EXPECT_EQ(document(), before);
}

// The copy goes back to the library whenever the selections lead nowhere, but not when "item" is
// chosen without an item.
TEST_F(Rss20Browsing, dataChangeHandsTheCopyBackUnlessNoItemIsChosen) {
    struct Case {
        Path path;
        bool handedBack;
    };
    // These paths end on a branch, not on a field that could take the typed text.
    const Case cases[] = {
        {{"channel"}, true},
        {{"channel", "textinput"}, true},
        {{"item", "item1", "category"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.path));
        walkAfresh(c.path);
        // Changes only the window's copy, so that it differs from the library's record until the
        // command hands it back. The path length ends the text ("changed in the copy 1", then 2
        // and 3), which keeps an earlier round's hand-over from satisfying this one. It is written
        // as one digit, so paths must stay below ten entries.
        form.rss20Copy.generator = u"changed in the copy " + std::u16string(1, char16_t(u'0' + c.path.size()));
        typeData("ignored");
        press(3);
        EXPECT_EQ(document(), form.rss20Copy);
    }

    show(Typ_RSS20Info{});
    click(1, "item");
    // "item" is chosen but List2 is empty. The title goes into the copy alone, so the library
    // still holding a default record shows that nothing was handed over.
    form.rss20Copy.title = u"must not reach the library";
    press(3);
    EXPECT_EQ(document(), Typ_RSS20Info{});
}

}  // namespace
