// The JSON view of the records that `rssex dump` prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dump_layout.hpp"
#include "field_filling.hpp"
#include "record_json.hpp"

namespace rssex {
namespace {

// Pins how feed records turn into JSON: toJson builds an ordered tree from a record, and printJson
// writes a record straight to a stream. The tests check the key order, the kind of each value,
// arrays whose length disagrees with their count, the short form of blank entries, and the UTF-8
// of texts. Records are set up in the tests or filled by EveryFieldFilled, then compared with
// literal trees. Printed text is compared with dumpLayout applied to the tree, so the two output
// paths must agree.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    // ordered_json iterates in insertion order, so the result shows the order in which the keys
    // were added; a plain nlohmann::json would give them sorted.
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Default-made records are enough here because a blank record at the top level, and a blank record
// nested as a field, still list all their keys; the short form is for array entries. Comparing
// whole vectors means that a key added, renamed or moved in toJson needs the same change in these
// lists.
TEST(RecordJsonTest, KeysAreTheFieldsInFieldOrder) {
    const std::vector<std::string> rss10Keys{"about",       "title", "link",      "description", "dublinCore",
                                             "syndication", "image", "textinput", "itemCount",   "items"};
    const std::vector<std::string> dublinCoreKeys{
        "title", "creator", "subjectCount", "subjects", "description", "publisher", "contributor", "date",
        "type",  "format",  "identifier",   "source",   "language",    "relation",  "coverage",    "rights"};
    const std::vector<std::string> rss20Keys{
        "title",   "link",          "description", "language",  "copyright", "managingEditor", "webMaster",
        "pubDate", "lastBuildDate", "category",    "generator", "docs",      "cloud",          "ttl",
        "image",   "rating",        "textinput",   "skipHours", "skipDays",  "itemCount",      "items"};
    const std::vector<std::string> rss20ItemKeys{"title",   "link",      "description", "author", "comments",
                                                 "pubDate", "enclosure", "guid",        "source", "category"};
    const std::vector<std::string> atomKeys{"feed", "headPresent", "head", "entryCount", "entry"};
    const std::vector<std::string> atomHeadKeys{
        "title",       "linkCount",     "link",     "introspection", "author",   "contributorCount",
        "contributor", "categoryCount", "category", "tagline",       "id",       "generator",
        "copyright",   "info",          "updated",  "modified",      "subtitle", "rights",
        "dcSubject"};
    const std::vector<std::string> atomEntryKeys{
        "attributes",  "title",     "linkCount",     "link",     "edit",      "author",   "contributorCount",
        "contributor", "id",        "categoryCount", "category", "updated",   "created",  "modified",
        "issued",      "published", "summary",       "content",  "copyright", "dcSubject"};

    EXPECT_EQ(keysOf(toJson(Typ_RSS10Info{})), rss10Keys);
    EXPECT_EQ(keysOf(toJson(Typ_RSS10Info{})["image"]["dublinCore"]), dublinCoreKeys);
    EXPECT_EQ(keysOf(toJson(Typ_RSS20Info{})), rss20Keys);
    EXPECT_EQ(keysOf(toJson(Typ_RSS20Item{})), rss20ItemKeys);
    EXPECT_EQ(keysOf(toJson(Typ_AtomInfo{})), atomKeys);
    EXPECT_EQ(keysOf(toJson(Typ_AtomInfo{})["head"]), atomHeadKeys);
    EXPECT_EQ(keysOf(toJson(Typ_AtomEntry{})), atomEntryKeys);
    // The parentheses around the expected vector keep the macro from splitting its brace list at
    // the commas.
    EXPECT_EQ(keysOf(toJson(Typ_AtomContent{})),
              (std::vector<std::string>{"type", "src", "mode", "text", "xmlAttributeCount", "xmlAttributeName",
                                        "xmlAttributeValue"}));
}

// Each text that the field tables reach, given a value of its own, comes out in the dump of its record.
TEST(RecordJsonTest, EveryFieldOfEveryRecordIsDumped) {
    // The record is taken by value so that fill can change it. A failed ASSERT returns from this
    // lambda alone, so the remaining record types are still checked.
    const auto expectEveryValueDumped = [](auto record) {
        testing_support::EveryFieldFilled filled;
        filled.fill(record);
        const std::string dump = toJson(record).dump();
        // With no values the loop below would pass without checking anything.
        ASSERT_FALSE(filled.values().empty());
        for (const std::u16string& value : filled.values()) {
            // Each UTF-16 unit is cut to one char, which keeps the text intact only while the
            // filled values are ASCII.
            const std::string text(value.begin(), value.end());
            // The quotes make the search match a whole JSON string: a value f1 is not taken as
            // found inside "f12".
            EXPECT_NE(dump.find('"' + text + '"'), std::string::npos) << text << " missing from " << dump;
        }
    };
    expectEveryValueDumped(Typ_RSS10Info{});
    expectEveryValueDumped(Typ_RSS20Info{});
    expectEveryValueDumped(Typ_AtomInfo{});
}

TEST(RecordJsonTest, ValuesKeepTheirKinds) {
    Typ_RSS20Info info;
    // The six texts are set by position and come out in the same positions. "88" and "31" stay
    // strings in the JSON although they look like numbers.
    info.image = {u"url", u"title", u"link", u"88", u"31", u"description"};
    info.skipHours[0] = true;
    info.skipDays[6] = true;
    info.itemCount = 1;
    Typ_RSS20Item item;
    item.enclosure = {u"http://example.com/a.mp3", u"100", u"audio/mpeg"};
    item.guid = {u"http://example.com/1", u"false"};
    info.items = {item};

    const nlohmann::ordered_json json = toJson(info);
    // nlohmann makes an object of a brace list only when each element is itself a pair starting
    // with a string; plain strings, even just two as for guid below, make an array.
    EXPECT_EQ(json["image"], nlohmann::ordered_json({"url", "title", "link", "88", "31", "description"}));
    EXPECT_EQ(json["skipHours"].size(), 24u);
    EXPECT_EQ(json["skipHours"][0], true);
    EXPECT_EQ(json["skipHours"][1], false);
    EXPECT_EQ(json["skipDays"].size(), 7u);
    EXPECT_EQ(json["skipDays"][6], true);
    EXPECT_EQ(json["itemCount"], 1);
    // nlohmann compares integers and floats by value, so 1.0 would satisfy the line above; this
    // one settles the kind.
    EXPECT_TRUE(json["itemCount"].is_number_integer());
    EXPECT_EQ(json["items"][0]["enclosure"], nlohmann::ordered_json({"http://example.com/a.mp3", "100", "audio/mpeg"}));
    EXPECT_EQ(json["items"][0]["guid"], nlohmann::ordered_json({"http://example.com/1", "false"}));

    Typ_AtomInfo atom;
    atom.headPresent = true;
    atom.head.id.text1 = u"urn:x";
    EXPECT_EQ(toJson(atom)["headPresent"], true);
    // A record of one text is still an array, here with a single element, and not a bare string.
    EXPECT_EQ(toJson(atom)["head"]["id"], nlohmann::ordered_json({"urn:x"}));
}

// The dump shows arrays as held, whatever their counts say: an absent array, one blank unused
// entry, and more entries than counted are three different things to see.
TEST(RecordJsonTest, ArraysListEveryEntryTheyHold) {
    Typ_RSS10Info absent;
    // The key must be present with []: a missing key would be inserted as null by this lookup, and
    // null does not equal an empty array.
    EXPECT_EQ(toJson(absent)["items"], nlohmann::ordered_json::array());

    Typ_RSS10Info blank;
    // Adds a blank entry while itemCount stays 0, so the listed length must come from the array.
    blank.items.resize(1);
    const nlohmann::ordered_json blankJson = toJson(blank);
    // ASSERT, because blankJson is const and indexing past the end of a const array is undefined.
    ASSERT_EQ(blankJson["items"].size(), 1u);
    EXPECT_EQ(blankJson["items"][0], nlohmann::ordered_json::object());  // a blank entry is written short
    EXPECT_EQ(blankJson["itemCount"], 0);

    Typ_RSS20CategoryList names;
    // The count says 1 but three names are held; all three are expected, the empty last one
    // included.
    names.nameCount = 1;
    names.names = {u"a", u"b", u""};
    EXPECT_EQ(toJson(names)["names"], nlohmann::ordered_json({"a", "b", ""}));

    Typ_AtomInfo parsedEmptyFeed;
    parsedEmptyFeed.entry.resize(1);
    EXPECT_EQ(toJson(parsedEmptyFeed)["entry"].size(), 1u);
}

// Blank entries, held or not, are {} or [] by the kind of their record; the printer writes what the
// tree gives, entry by entry.
TEST(RecordJsonTest, BlankEntriesAreWrittenShortAndThePrinterMatchesTheTree) {
    Typ_RSS20Info rss20;
    rss20.itemCount = 3;
    // The three items cover an entry never touched, one assigned a blank record and one with text;
    // the first two must look alike in the output.
    rss20.items.resize(3);
    rss20.items[1] = Typ_RSS20Item{};  // held, still blank
    rss20.items[2].title = u"t";
    rss20.items[2].category = {2, {u"a", u"日本"}, u""};
    Typ_AtomInfo atom;
    atom.entryCount = 2;
    atom.entry.resize(2);
    atom.entry[1].linkCount = 2;
    atom.entry[1].link.resize(2);
    // Only the second link gets a value. text4 is the fourth text, so it is found at index 3
    // below, while the untouched first link becomes [].
    atom.entry[1].link[1].text4 = u"http://example.jp/";

    const nlohmann::ordered_json items = toJson(rss20)["items"];
    EXPECT_EQ(items[0], nlohmann::ordered_json::object());
    EXPECT_EQ(items[1], nlohmann::ordered_json::object());
    EXPECT_EQ(items[2]["category"]["names"], nlohmann::ordered_json({"a", "日本"}));
    const nlohmann::ordered_json links = toJson(atom)["entry"][1]["link"];
    EXPECT_EQ(links[0], nlohmann::ordered_json::array());
    EXPECT_EQ(links[1][3], "http://example.jp/");

    const auto printed = [](const auto& record) {
        std::ostringstream out;
        printJson(out, record, 0);
        return out.str();
    };
    // printJson gets the record and dumpLayout gets the tree, so a change to the layout or to a
    // field must be made on both sides to keep these equal.
    EXPECT_EQ(printed(rss20), testing_support::dumpLayout(toJson(rss20)));
    EXPECT_EQ(printed(atom), testing_support::dumpLayout(toJson(atom)));
    // An item is one line, however many of its fields are blank.
    EXPECT_NE(printed(rss20).find("\n    {\"title\":\"t\",\"link\":\"\","), std::string::npos);
}

TEST(RecordJsonTest, TextsAreUtf8) {
    Typ_RSS10Info info;
    info.title = u"日本語";
    // U+1F600 is a surrogate pair in UTF-16 and must become one four-byte sequence, F0 9F 98 80.
    // The entity and the CDATA markers are plain text here and pass through undecoded.
    info.description = u"\U0001F600 &amp; <![CDATA[x]]>";
    const nlohmann::ordered_json json = toJson(info);
    EXPECT_EQ(json["title"].get<std::string>(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(json["description"].get<std::string>(), "\xF0\x9F\x98\x80 &amp; <![CDATA[x]]>");

    // A lone surrogate cannot be encoded; it shows as U+FFFD so that the dump stays valid UTF-8.
    info.link = std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00);
    // The b separates the two surrogates, so neither forms a pair and each becomes EF BF BD. The
    // literal is split because b is a hex digit and would otherwise be read as part of the \xBD
    // escape.
    EXPECT_EQ(toJson(info)["link"].get<std::string>(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // dump() throws on invalid UTF-8 by default, whereas reading a string with get does not check
    // it.
    EXPECT_NO_THROW(toJson(info).dump());
}

}  // namespace
}  // namespace rssex
