// The Atom element browser: what each list shows for each selection of Atom 1.0, Atom 0.3 and an
// entry document; it only shows, nothing in it changes the document.
#include "window_test_support.hpp"

namespace {

using namespace rssex;
using namespace rssex::window;
using namespace rssex::window::testing_support;

using Path = std::initializer_list<const char*>;

// Drives the window's Atom browser: a test reads a sample document, clicks a path of entries, one
// per numbered list, and compares either the text shown at the end of the path or the entries of
// the list that opens next. The fixture does the clicking, so the tests are mainly tables of paths
// and expected texts. They cover a feed of each Atom version, a document that is a single entry,
// and the blank state before Atom has been read. The last test types over a shown value and
// compares the documents with copies taken beforehand.
std::string describe(Path path) { return testing::PrintToString(std::vector<std::string>(path.begin(), path.end())); }

const QStringList kHeadEntries = {"headタグの有無",
                                  "title",
                                  "link",
                                  "introspection",
                                  "author",
                                  "contributor",
                                  "category",
                                  "tagline",
                                  "id",
                                  "generator",
                                  "copyright",
                                  "info",
                                  "updated",
                                  "modified",
                                  "subtitle",
                                  "rights",
                                  "Dubin Coreのsubject"};
// "edit" is an entry of its own and not one of the numbered links. The first label, "entry", leads
// to the attributes of the entry element itself.
const QStringList kEntryEntries = {"entry",
                                   "title",
                                   "link",
                                   "edit",
                                   "author",
                                   "contributor",
                                   "id",
                                   "category",
                                   "updated",
                                   "created",
                                   "modified",
                                   "issued",
                                   "published",
                                   "summary",
                                   "content",
                                   "copyright",
                                   "Dubin Coreのsubject"};

// Adds walking by path to WindowTest. A new table case needs only its labels and the expected
// text, and the cases do not depend on their order.
class AtomBrowsing : public WindowTest {
protected:
    // Walks a path from a fresh start: another List1 entry is clicked first, so every click selects.
    std::string walkAfresh(Path path) {
        // The label is compared as a std::string, since == on two const char* would compare
        // addresses. A path that begins with "head" is preceded by a click on "entry", the others
        // by one on "head", so the first step of the path is a change of selection.
        click(1, path.begin()[0] == std::string("head") ? "entry" : "head");
        return walk(path);
    }
    // Path is an initializer_list and does not own the array it refers to, so a Shown is for use
    // within the call that lists it and not for keeping.
    struct Shown {
        Path path;
        std::string text;
    };
    void expectShown(std::initializer_list<Shown> cases) {
        // EXPECT lets the remaining cases run after a failure, and the printed path tells which
        // one failed.
        for (const Shown& c : cases) EXPECT_EQ(walkAfresh(c.path), c.text) << describe(c.path);
    }
};

TEST_F(AtomBrowsing, atom10FeedShowsEveryLevel) {
    read(golden("atom10.xml"));
    // Reading a document selects the first entry of List1 by itself; -1 stands for no selection.
    EXPECT_EQ(selected(1), 0);
    EXPECT_EQ(selected(2), -1) << "below List1 nothing is selected by the browser";
    // Texts are expected with their references undecoded, as in the subtitle's &amp; and
    // &lt;em&gt;, and dates keep their own offset, so +09:00 is not turned into UTC. Numbering
    // starts at 0, which makes link1 the second link. Entry1 shows an empty xmlns although the
    // feed has one: an entry shows its own attributes and does not inherit the feed's.
    expectShown({
        {{"feed", "version"}, ""},
        {{"feed", "xmlns"}, "http://www.w3.org/2005/Atom"},
        {{"feed", "xml:lang"}, "en"},
        {{"feed", "xmlns:", "xmlns:dc"}, "http://purl.org/dc/elements/1.1/"},
        {{"feed", "xmlns:", "xmlns:media"}, "http://search.yahoo.com/mrss/"},
        {{"head", "headタグの有無"}, "headタグなし"},
        {{"head", "title", "type"}, "text"},
        {{"head", "title", "title"}, "Harbour Notes"},
        {{"head", "link", "link1", "rel"}, "self"},
        {{"head", "link", "link1", "type"}, "application/atom+xml"},
        {{"head", "link", "link1", "length"}, "4096"},
        {{"head", "link", "link1", "href"}, "http://harbour.example.org/feed.atom"},
        {{"head", "link", "link0", "hreflang"}, "en"},
        {{"head", "link", "link1", "title"}, "This feed"},
        {{"head", "introspection"}, "http://harbour.example.org/service"},
        {{"head", "author", "name"}, "Aiko Tanaka"},
        {{"head", "author", "uri"}, "http://harbour.example.org/aiko"},
        {{"head", "author", "email"}, "aiko@harbour.example.org"},
        {{"head", "contributor", "contributor0", "name"}, "Ben Ortiz"},
        {{"head", "contributor", "contributor1", "email"}, "chloe@harbour.example.org"},
        {{"head", "category", "category0", "term"}, "sea"},
        {{"head", "category", "category0", "scheme"}, "http://harbour.example.org/topics"},
        {{"head", "category", "category0", "label"}, "The sea"},
        {{"head", "category", "category1", "term"}, "weather"},
        {{"head", "id"}, "urn:uuid:0b5e1c3a-7f2d-4c11-9a8e-2d6f7e1a9c40"},
        {{"head", "generator", "uri"}, "http://tools.example.com/quill"},
        {{"head", "generator", "version"}, "2.1"},
        {{"head", "generator", "text"}, "Quill"},
        {{"head", "updated"}, "2024-03-18T06:45:00Z"},
        {{"head", "subtitle"}, "Tides, boats &amp; the &lt;em&gt;weather&lt;/em&gt;"},
        {{"head", "rights"}, "Copyright 2024 Harbour Notes"},
        {{"head", "Dubin Coreのsubject"}, "Maritime"},
        {{"entry", "Entry0", "title", "type"}, "html"},
        {{"entry", "Entry0", "title", "title"}, "Spring tide &amp; the north wall"},
        {{"entry", "Entry0", "link", "link1", "length"}, "1337"},
        {{"entry", "Entry0", "link", "link1", "hreflang"}, "en"},
        {{"entry", "Entry0", "edit"}, "http://harbour.example.org/edit/17"},
        {{"entry", "Entry0", "author", "email"}, "aiko@harbour.example.org"},
        {{"entry", "Entry0", "contributor", "contributor0", "uri"}, "http://harbour.example.org/dev"},
        {{"entry", "Entry0", "id"}, "tag:harbour.example.org,2024:17"},
        {{"entry", "Entry0", "category", "category1", "scheme"}, "http://harbour.example.org/topics"},
        {{"entry", "Entry0", "category", "category0", "label"}, "Tides"},
        {{"entry", "Entry0", "updated"}, "2024-03-18T06:45:00Z"},
        {{"entry", "Entry0", "published"}, "2024-03-17T21:10:00+09:00"},
        {{"entry", "Entry0", "summary", "type"}, "text"},
        {{"entry", "Entry0", "summary", "text"}, "The highest tide of the year reached the north wall."},
        {{"entry", "Entry0", "content", "type"}, "xhtml"},
        {{"entry", "Entry0", "content", "xml:", "xml:lang"}, "en"},
        {{"entry", "Entry0", "content", "xml:", "xml:base"}, "http://harbour.example.org/2024/03/"},
        {{"entry", "Entry0", "copyright", "text"}, "(c) 2024 Aiko Tanaka"},
        {{"entry", "Entry0", "Dubin Coreのsubject"}, "Tides"},
        {{"entry", "Entry1", "title", "title"}, "Fog"},
        {{"entry", "Entry1", "content", "src"}, "http://harbour.example.org/2024/03/fog.txt"},
        {{"entry", "Entry1", "entry", "version"}, ""},
        {{"entry", "Entry1", "entry", "xmlns"}, ""},
    });
}

TEST_F(AtomBrowsing, listsOpenWithNothingSelected) {
    read(golden("atom10.xml"));
    struct Case {
        Path path;
        QStringList opened;
    };
    // A path may lead to a list that stays empty: Entry0 has no prefix declarations of its own, so
    // its "xmlns:" opens nothing, while the feed's opens two.
    const Case cases[] = {
        {{"feed"}, {"version", "xmlns", "xml:lang", "xmlns:"}},
        {{"feed", "xmlns:"}, {"xmlns:dc", "xmlns:media"}},
        {{"head"}, kHeadEntries},
        {{"head", "title"}, {"type", "title"}},
        {{"head", "link"}, {"link0", "link1"}},
        {{"head", "link", "link0"}, {"rel", "type", "length", "href", "hreflang", "title"}},
        {{"head", "author"}, {"name", "uri", "email"}},
        {{"head", "contributor"}, {"contributor0", "contributor1"}},
        {{"head", "contributor", "contributor1"}, {"name", "uri", "email"}},
        {{"head", "category", "category0"}, {"term", "scheme", "label"}},
        {{"head", "generator"}, {"uri", "version", "text"}},
        {{"head", "copyright"}, {"type", "text"}},
        {{"entry"}, {"Entry0", "Entry1"}},
        {{"entry", "Entry1"}, kEntryEntries},
        {{"entry", "Entry0", "entry"}, {"version", "xmlns", "xml:lang", "xmlns:"}},
        {{"entry", "Entry0", "entry", "xmlns:"}, {}},
        {{"entry", "Entry0", "link"}, {"link0", "link1"}},
        {{"entry", "Entry0", "link", "link0"}, {"rel", "type", "length", "href", "hreflang", "title"}},
        {{"entry", "Entry0", "summary"}, {"type", "text"}},
        {{"entry", "Entry0", "content"}, {"type", "src", "mode", "text", "xml:"}},
        {{"entry", "Entry0", "content", "xml:"}, {"xml:lang", "xml:base"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.path));
        walkAfresh(c.path);
        // Each click in a path uses one list, so the list that opens has the number after the
        // path's length: {"head", "link"} takes lists 1 and 2 and fills list 3.
        const int next = static_cast<int>(c.path.size()) + 1;
        EXPECT_EQ(entries(next), c.opened);
        EXPECT_EQ(selected(next), -1);
        // Clicking an entry that only leads further must leave the data field empty and not show
        // the value of an earlier case.
        EXPECT_EQ(data(), "");
    }
}

TEST_F(AtomBrowsing, atom03FeedShowsItsOwnElements) {
    read(golden("atom03.xml"));
    // The title keeps two levels of escaping, &amp;amp;, so no level is removed on the way to the
    // screen. "updated" and "subtitle" belong to Atom 1.0; they can still be clicked here and show
    // nothing, and "modified" and "tagline" are not shown in their place.
    expectShown({
        {{"feed", "version"}, "0.3"},
        {{"feed", "xmlns"}, "http://purl.org/atom/ns#"},
        {{"head", "title", "title"}, "Orchard &amp;amp; Hive"},
        {{"head", "tagline"}, "Apples, bees and patience"},
        {{"head", "copyright", "text"}, "Copyright (c) 2004, Marta Quist"},
        {{"head", "modified"}, "2004-05-02T10:20:00Z"},
        {{"head", "updated"}, ""},
        {{"head", "subtitle"}, ""},
        {{"entry", "Entry0", "issued"}, "2004-05-02T12:00:00+02:00"},
        {{"entry", "Entry0", "created"}, "2004-05-02T09:55:00Z"},
        {{"entry", "Entry0", "modified"}, "2004-05-02T10:20:00Z"},
        {{"entry", "Entry0", "content", "mode"}, "escaped"},
        {{"entry", "Entry0", "content", "text"}, "&lt;p&gt;The old hive swarmed before noon.&lt;/p&gt;"},
        {{"entry", "Entry0", "contributor", "contributor0", "email"}, "nils@orchard.example.net"},
    });
}

TEST_F(AtomBrowsing, entryDocumentShowsTheRootsAttributesUnderItsEntry) {
    read(golden("atom_entry.xml"));
    // The single entry is offered as Entry0, as if it stood in a feed of one, so the longer paths
    // below have the same shape as for a feed.
    EXPECT_EQ(walkAfresh({"entry"}), "");
    EXPECT_EQ(entries(2), QStringList({"Entry0"}));
    // Here the entry is the root element, so the namespace, the language and the prefix
    // declarations appear under the entry's own "entry" label.
    expectShown({
        {{"entry", "Entry0", "entry", "xmlns"}, "http://www.w3.org/2005/Atom"},
        {{"entry", "Entry0", "entry", "xml:lang"}, "en"},
        {{"entry", "Entry0", "entry", "xmlns:", "xmlns:dc"}, "http://purl.org/dc/elements/1.1/"},
        {{"entry", "Entry0", "title", "title"}, "A lone entry"},
        {{"entry", "Entry0", "Dubin Coreのsubject"}, "Solitude"},
    });
}

TEST_F(AtomBrowsing, blankDocumentBeforeAnyAtomRead) {
    // Only an RSS 1.0 document is read, so choosing Atom afterwards shows an Atom document that
    // nothing has filled.
    read(golden("rss10.xml"));
    chooseFormat("Atom");
    EXPECT_EQ(entries(1), QStringList({"feed", "head", "entry"}));
    EXPECT_EQ(walkAfresh({"head", "headタグの有無"}), "headタグなし");
    walkAfresh({"feed", "xmlns:"});
    // List1 and List2 are filled; "xmlns:" has no declarations to list, so the third stays empty.
    EXPECT_EQ(filledLists(), 2);
    walkAfresh({"entry"});
    // There are no entries, so only List1 is left filled. The walk clicked "head" just before,
    // which fills List2, so this also shows that the old entries are cleared away.
    EXPECT_EQ(filledLists(), 1);
    EXPECT_EQ(walkAfresh({"feed", "xmlns"}), "");
}

TEST_F(AtomBrowsing, dataChangeLeavesEveryDocumentAlone) {
    read(golden("atom10.xml"));
    // These are copies by value taken before the typing; references would follow a change and
    // compare equal to it.
    const Typ_AtomInfo atom = form.library().Fnc_GetAtomInfo();
    const Typ_RSS10Info rss10 = form.library().Fnc_GetRSS10Info();
    const Typ_RSS20Info rss20 = form.library().Fnc_GetRSS20Info();
    // The path ends on a value, so the typed text replaces something that is being shown.
    walkAfresh({"head", "title", "title"});
    typeData("changed");
    press(3);
    // The window keeps a copy of the Atom document apart from the library's, and neither may take
    // up "changed". The RSS documents are compared too, in case the change went to another format.
    EXPECT_EQ(form.atomCopy, atom);
    EXPECT_EQ(form.library().Fnc_GetAtomInfo(), atom);
    EXPECT_EQ(form.library().Fnc_GetRSS10Info(), rss10);
    EXPECT_EQ(form.library().Fnc_GetRSS20Info(), rss20);
}

}  // namespace
