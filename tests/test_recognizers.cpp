// The keyword recognizers. Every member is listed once with its keyword and follow rule as the
// feed formats define them; one set of checks derived from each row then covers the whole family:
// the keyword in either case, each byte of it mattering, markup never folded, the follow rule, and
// partial matches cut by the end of the buffer.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {
namespace {

// What must stand right after the keyword. Anything also accepts the end of the buffer, while the
// other two need one more byte to be there.
enum class After { Anything, WhiteOrGreater, White };

struct Form {
    std::string keyword;  // empty: the mode has no form
    // With this default a keyword also matches as the start of a longer name, as in <title-x>.
    After after = After::Anything;
};

using Ask = std::function<bool(const Mdl_Rss_Ex&, int32_t pos, int32_t mode)>;

// One row of the table: a recognizer's name, a way to call it, and the forms it must accept. The
// checks below are derived from these rows, so a changed recognizer needs only its row changed.
struct Member {
    // Taken from the function's own identifier by the macros below, so it can be compared with the
    // declared names.
    std::string name;
    Ask ask;
    // The index in this list is the mode number passed to the recognizer.
    std::vector<Form> forms;  // one per mode; a single entry for members without modes
    // Rows with modes list three forms, using an empty one where a mode has none. The check of
    // modes without a form reads index 2 and relies on this.
    bool hasModes() const { return forms.size() > 1; }
};

// Expands to two initializers, the name as text and a lambda, which fill the first two fields of a
// Member. The lambda takes a mode as well and ignores it, so both kinds of recognizer can be
// called in the same way.
#define PLAIN(fn) #fn, [](const Mdl_Rss_Ex& lib, int32_t pos, int32_t) { return lib.fn(pos); }
#define MODES(fn) #fn, [](const Mdl_Rss_Ex& lib, int32_t pos, int32_t mode) { return lib.fn(pos, mode); }

const std::vector<Member>& family() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and every test reads the same rows.
    static const std::vector<Member> members = {
        {PLAIN(Fnc_IsTagAuthor), {{"<author"}}},
        {PLAIN(Fnc_IsTagCategory), {{"<category"}}},
        {MODES(Fnc_IsTagChannel), {{"<channel"}, {"</channel"}, {}}},
        {PLAIN(Fnc_IsTagCloud), {{"<cloud"}}},
        {PLAIN(Fnc_IsTagComments), {{"<comments"}}},
        {PLAIN(Fnc_IsTagContent), {{"<content"}}},
        {PLAIN(Fnc_IsTagCopyright), {{"<copyright"}}},
        {PLAIN(Fnc_IsTagCreated), {{"<created"}}},
        {PLAIN(Fnc_IsNameContributor), {{"contributor"}}},
        {PLAIN(Fnc_IsNameCoverage), {{"coverage"}}},
        {PLAIN(Fnc_IsNameCreator), {{"creator"}}},
        {PLAIN(Fnc_IsNameDate), {{"date"}}},
        {PLAIN(Fnc_IsNameDescription), {{"description"}}},
        {PLAIN(Fnc_IsNameFormat), {{"format"}}},
        {PLAIN(Fnc_IsNameIdentifier), {{"identifier"}}},
        {PLAIN(Fnc_IsNameLanguage), {{"language>"}}},
        {PLAIN(Fnc_IsNamePublisher), {{"publisher"}}},
        {PLAIN(Fnc_IsNameRelation), {{"relation"}}},
        {PLAIN(Fnc_IsNameRights), {{"rights"}}},
        {PLAIN(Fnc_IsNameSource), {{"source"}}},
        {PLAIN(Fnc_IsNameSubject), {{"subject"}}},
        {PLAIN(Fnc_IsNameTitle), {{"title"}}},
        {PLAIN(Fnc_IsNameType), {{"type"}}},
        {PLAIN(Fnc_IsTagDescription), {{"<description"}}},
        {PLAIN(Fnc_IsTagDocs), {{"<docs"}}},
        {PLAIN(Fnc_IsTagEdit), {{"<edit"}}},
        {PLAIN(Fnc_IsTagEmail), {{"<email"}}},
        {PLAIN(Fnc_IsTagEnclosure), {{"<enclosure"}}},
        {PLAIN(Fnc_IsNameEncoded), {{"encoded>"}}},
        {PLAIN(Fnc_IsTagGenerator), {{"<generator"}}},
        {PLAIN(Fnc_IsTagGuid), {{"<guid"}}},
        {PLAIN(Fnc_IsTagHeight), {{"<height"}}},
        {PLAIN(Fnc_IsTagId), {{"<id", After::WhiteOrGreater}}},
        {MODES(Fnc_IsTagImage), {{"<image", After::WhiteOrGreater}, {"</image>"}, {}}},
        {PLAIN(Fnc_IsTagInfo), {{"<info", After::WhiteOrGreater}}},
        {PLAIN(Fnc_IsTagIntrospection), {{"<introspection", After::WhiteOrGreater}}},
        {PLAIN(Fnc_IsTagIssued), {{"<issued"}}},
        {MODES(Fnc_IsTagItem), {{"<item", After::White}, {"</item>"}, {"<item>"}}},
        {PLAIN(Fnc_IsTagLanguage), {{"<language"}}},
        {PLAIN(Fnc_IsTagLastBuildDate), {{"<lastBuildDate"}}},
        {PLAIN(Fnc_IsTagLink), {{"<link"}}},
        {PLAIN(Fnc_IsTagManagingEditor), {{"<managingEditor"}}},
        {PLAIN(Fnc_IsTagModified), {{"<modified"}}},
        {PLAIN(Fnc_IsTagName), {{"<name"}}},
        {PLAIN(Fnc_IsTagPubDate), {{"<pubDate"}}},
        {PLAIN(Fnc_IsTagPublished), {{"<published"}}},
        {PLAIN(Fnc_IsTagRating), {{"<rating"}}},
        {PLAIN(Fnc_IsTagRights), {{"<rights", After::WhiteOrGreater}}},
        {PLAIN(Fnc_IsNameRdfAbout), {{"rdf:about="}}},
        {PLAIN(Fnc_IsTagSkipDays), {{"<skipDays"}}},
        {PLAIN(Fnc_IsTagSkipHours), {{"<skipHours"}}},
        {PLAIN(Fnc_IsTagSource), {{"<source"}}},
        {PLAIN(Fnc_IsNameUpdateBase), {{"updateBase"}}},
        {PLAIN(Fnc_IsNameUpdateFrequency), {{"updateFrequency"}}},
        {PLAIN(Fnc_IsNameUpdatePeriod), {{"updatePeriod"}}},
        {PLAIN(Fnc_IsTagTagline), {{"<tagline", After::WhiteOrGreater}}},
        {MODES(Fnc_IsTagTextinput), {{"<textinput", After::WhiteOrGreater}, {"</textinput>"}, {}}},
        {PLAIN(Fnc_IsTagTitle), {{"<title"}}},
        {PLAIN(Fnc_IsTagTtl), {{"<ttl"}}},
        {PLAIN(Fnc_IsTagUpdated), {{"<updated"}}},
        {PLAIN(Fnc_IsTagUri), {{"<uri"}}},
        {PLAIN(Fnc_IsTagUrl), {{"<url"}}},
        {PLAIN(Fnc_IsTagWebMaster), {{"<webMaster"}}},
        {PLAIN(Fnc_IsTagWidth), {{"<width"}}},
        {MODES(Fnc_IsTagFeed), {{"<feed", After::White}, {"</feed>"}, {}}},
        {MODES(Fnc_IsTagEntry), {{"<entry", After::White}, {"</entry>"}, {"<entry>"}}},
        {MODES(Fnc_IsTagHead), {{"<head>"}, {"</head>"}, {}}},
        {MODES(Fnc_IsTagAuthorGroup), {{"<author>"}, {"</author>"}, {}}},
        {MODES(Fnc_IsTagContributor), {{"<contributor>"}, {"</contributor>"}, {}}},
        {PLAIN(Fnc_IsTagSubtitle), {{"<subtitle", After::WhiteOrGreater}}},
        {PLAIN(Fnc_IsTagSummary), {{"<summary", After::WhiteOrGreater}}},
    };
    return members;
}

#undef PLAIN
#undef MODES

// The text is copied into a vector for the library, so the view passed in need not outlive the
// call.
Mdl_Rss_Ex libraryWith(std::string_view content) {
    Mdl_Rss_Ex lib;
    lib.setBuffer(std::vector<uint8_t>(content.begin(), content.end()), false);
    return lib;
}

// Each question gets a library of its own, so no answer can depend on an earlier one.
bool asks(const Member& member, std::string_view content, int32_t pos, int32_t mode) {
    return member.ask(libraryWith(content), pos, mode);
}

// Flips the bit that separates upper from lower case in ASCII, so T (0x54) becomes t (0x74) and
// the other way round. Brackets, slashes, colons and equals signs stay as they are.
std::string swapCase(std::string text) {
    for (char& c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
    return text;
}

// A byte that the keyword byte must not accept: another letter for a letter; for markup, the byte
// that differs from it only in the case bit, which a careless case folding would accept.
char otherThan(char c) {
    // The letter q stands in for every letter except q itself, in either case, which gets z. The
    // replacement therefore differs by more than case.
    if (std::isalpha(static_cast<unsigned char>(c)))
        return std::tolower(static_cast<unsigned char>(c)) == 'q' ? 'z' : 'q';
    // For example, the opening bracket 0x3C becomes 0x1C, and the colon 0x3A becomes 0x1A.
    return static_cast<char>(c ^ 0x20);
}

TEST(RecognizerFamily, listsEveryDeclaredMemberOnce) {
    // The included list is expanded with both macros turning a name into a string and a comma,
    // which makes it the initializer of this vector.
    const std::vector<std::string> declared = {
#define RSSEX_RECOGNIZER(name) #name,
#define RSSEX_MODE_RECOGNIZER(name) #name,
#include "core/recognizer_names.inc"
#undef RSSEX_RECOGNIZER
#undef RSSEX_MODE_RECOGNIZER
    };
    std::set<std::string> listed;
    // The insertion reports false for a name already present, so a row entered twice is caught
    // here.
    for (const Member& member : family()) EXPECT_TRUE(listed.insert(member.name).second) << member.name;
    // Comparing sets leaves the order of the rows free, but a recognizer missing from either side
    // makes the test fail.
    EXPECT_EQ(listed, std::set<std::string>(declared.begin(), declared.end()));
    // The vector is counted and not the set, since a name declared twice would vanish in the set
    // but still raise this number.
    EXPECT_EQ(declared.size(), 71u);
}

TEST(RecognizerFamily, eachMemberFollowsItsRow) {
    const std::string whites[] = {" ", "\t", "\n", "\r"};
    for (const Member& member : family()) {
        for (int32_t mode = 0; mode < static_cast<int32_t>(member.forms.size()); ++mode) {
            const Form& form = member.forms[static_cast<size_t>(mode)];
            // A mode without a form has no keyword to build texts from; the next test covers it.
            if (form.keyword.empty()) continue;
            const std::string& k = form.keyword;
            const int32_t m = member.hasModes() ? mode : 0;
            SCOPED_TRACE(member.name + " mode " + std::to_string(m) + " on " + k);

            // The keyword, in its own case and swapped, at the start and further in.
            const std::string good = form.after == After::Anything ? "" : " ";
            // A space satisfies both rules that restrict the next byte, so it is added wherever a
            // rule exists and the keyword alone decides the result.
            EXPECT_TRUE(asks(member, k + good + "x", 0, m));
            EXPECT_TRUE(asks(member, swapCase(k) + good + "x", 0, m));
            // The keyword starts at position 2. Asking one byte earlier or later must fail, which
            // shows that the recognizer tests exactly the given position and does not search.
            EXPECT_TRUE(asks(member, "ab" + k + good, 2, m));
            EXPECT_FALSE(asks(member, "ab" + k + good, 1, m));
            EXPECT_FALSE(asks(member, "ab" + k + good, 3, m));

            // Every byte of the keyword counts; markup is compared exactly.
            for (size_t i = 0; i < k.size(); ++i) {
                // The valid following byte is kept, so only the changed one can cause the refusal.
                // For the keyword <id and index 1 the text becomes <qd and a space.
                std::string changed = k + good;
                changed[i] = otherThan(k[i]);
                EXPECT_FALSE(asks(member, changed, 0, m)) << changed;
            }

            // Cut short by the end of the buffer: false, whatever matched before.
            for (size_t n = 1; n < k.size(); ++n) EXPECT_FALSE(asks(member, k.substr(0, n), 0, m)) << n;

            // The byte after the keyword.
            switch (form.after) {
                case After::Anything:
                    // Nothing has to follow, so a keyword that ends exactly at the end of the
                    // buffer still matches.
                    EXPECT_TRUE(asks(member, k, 0, m));
                    EXPECT_TRUE(asks(member, k + "s", 0, m));
                    break;
                case After::WhiteOrGreater:
                    for (const std::string& w : whites) EXPECT_TRUE(asks(member, k + w, 0, m));
                    EXPECT_TRUE(asks(member, k + ">", 0, m));
                    EXPECT_FALSE(asks(member, k + "s>", 0, m));
                    // A self-closing tag without a space is refused, because the slash is neither
                    // white space nor the closing bracket.
                    EXPECT_FALSE(asks(member, k + "/>", 0, m));
                    // The vertical tab counts as white space for the standard isspace, but not
                    // here: only space, tab, line feed and carriage return do.
                    EXPECT_FALSE(asks(member, k + "\v", 0, m));
                    // The following byte is required, so the bare keyword at the end of the buffer
                    // is not a match.
                    EXPECT_FALSE(asks(member, k, 0, m));
                    break;
                case After::White:
                    for (const std::string& w : whites) EXPECT_TRUE(asks(member, k + w, 0, m));
                    // The closing bracket is refused under this rule. For item and entry the tag
                    // without attributes is a form of its own, mode 2.
                    EXPECT_FALSE(asks(member, k + ">", 0, m));
                    EXPECT_FALSE(asks(member, k + "s ", 0, m));
                    EXPECT_FALSE(asks(member, k, 0, m));
                    break;
            }

            // Positions outside the buffer.
            EXPECT_FALSE(asks(member, k + good, -1, m));
            // The text is at most one byte longer than the keyword, so an offset of five past the
            // keyword's size lies beyond the end for every row.
            EXPECT_FALSE(asks(member, k + good, static_cast<int32_t>(k.size() + 5), m));
        }
    }
}

TEST(RecognizerFamily, modesWithoutAFormAnswerFalse) {
    for (const Member& member : family()) {
        if (!member.hasModes()) continue;
        SCOPED_TRACE(member.name);
        // A buffer on which some form of the member matches, so only the mode decides.
        const std::string content = member.forms[0].keyword + " >";
        ASSERT_TRUE(asks(member, content, 0, 0));
        // Valid modes run from 0 to 2, so these lie on both sides of the range, including the
        // value just past its end.
        for (int32_t mode : {-1, 3, 4, 1000}) EXPECT_FALSE(asks(member, content, 0, mode)) << mode;
        // Only item and entry have a form for mode 2. For the others the closing bracket is also
        // tried directly after the keyword, because a recognizer that treated mode 2 as the tag
        // without attributes would pass the check with a space.
        if (member.forms[2].keyword.empty()) {
            EXPECT_FALSE(asks(member, content, 0, 2));
            EXPECT_FALSE(asks(member, member.forms[0].keyword + ">", 0, 2));
        }
    }
}

// The consequences the parsers rely on, spelled out on whole tags.
TEST(Recognizers, answerTheCasesTheParsersRelyOn) {
    // Each case holds a whole text, one call on it and the expected answer, so the follow rules
    // can be read here without working them out from the table.
    struct Case {
        const char* content;
        std::function<bool(const Mdl_Rss_Ex&)> ask;
        bool expected;
    };
    // The three forms of item divide the tags between them: <item> is refused in mode 0 and
    // accepted in mode 2, while a tag with attributes is the reverse. Recognizers for names start
    // after the colon, so title in <dc:title> is asked for at position 4. The keyword language
    // includes the closing bracket, and an attribute therefore makes it fail.
    const Case cases[] = {
        {"<TITLE>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTitle(0); }, true},
        {"<TiTlE xml:lang=\"ja\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTitle(0); }, true},
        {"<title-x>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTitle(0); }, true},
        {"< title>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTitle(0); }, false},
        {"<titl", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTitle(0); }, false},
        {"<subtitle type=\"html\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagSubtitle(0); }, true},
        {"<SUBTITLE>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagSubtitle(0); }, true},
        {"<subtitles>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagSubtitle(0); }, false},
        {"<id xml:base=\"x\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagId(0); }, true},
        {"<idx>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagId(0); }, false},
        {"<links>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagLink(0); }, true},
        {"<namespace>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagName(0); }, true},
        {"<urls>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagUrl(0); }, true},
        {"<item rdf:about=\"x\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 0); }, true},
        {"<item>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 0); }, false},
        {"<items>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 0); }, false},
        {"<item>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 2); }, true},
        {"<item >", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 2); }, false},
        {"<item id=\"1\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 2); }, false},
        {"</item>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 1); }, true},
        {"</item >", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 1); }, false},
        {"<item>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagItem(0, 3); }, false},
        {"</channel>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagChannel(0, 1); }, true},
        {"</channelx", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagChannel(0, 1); }, true},
        {"<textInput>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagTextinput(0, 0); }, true},
        {"<entry>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagEntry(0, 0); }, false},
        {"<feed>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagFeed(0, 0); }, false},
        {"<author>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagAuthorGroup(0, 0); }, true},
        {"<author >", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagAuthorGroup(0, 0); }, false},
        {"<head >", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsTagHead(0, 0); }, false},
        {"language>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameLanguage(0); }, true},
        {"language xml:lang=\"en\">", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameLanguage(0); }, false},
        {"<dc:title>", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameTitle(4); }, true},
        {"rdf:about=\"x\"", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameRdfAbout(0); }, true},
        {"RDF:ABOUT=", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameRdfAbout(0); }, true},
        {"rdf:about =", [](const Mdl_Rss_Ex& l) { return l.Fnc_IsNameRdfAbout(0); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ask(libraryWith(c.content)), c.expected) << c.content;
}

TEST(Recognizers, answerFalseOnAnEmptyBuffer) {
    // No buffer is ever set, so even position 0 lies outside it and has to be refused without a
    // read.
    const Mdl_Rss_Ex lib;
    // Members without modes are simply asked three times, as their lambda ignores the mode.
    for (const Member& member : family())
        for (int32_t mode = 0; mode < 3; ++mode) EXPECT_FALSE(member.ask(lib, 0, mode)) << member.name;
}

}  // namespace
}  // namespace rssex
