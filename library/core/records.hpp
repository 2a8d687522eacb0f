// The feed records: the in-memory form of one RSS 1.0, RSS 2.0 or Atom document.
//
// Every record is a plain value: copying copies every text, nested record and array, and two copies
// never share anything. A default-constructed record is the blank state of a document that was
// never loaded: texts empty, counts 0, Booleans false, growable arrays without elements.
//
// Texts are RecordTexts (core/record_text.hpp), one word each: a record has a dozen or more text
// fields, most of them empty or short, and a document holds one record per item.
//
// Each growable array is paired with a count, and consumers go by the count, never by size(). With
// a count of 0 an array is either without elements ("absent") or holds exactly one blank entry that
// is not in use; the two states are different values and compare unequal. A caller may also store a
// record whose count exceeds its array, so readers of a record must index with checked access.
//
// Arrays of records are RecordArrays: a blank entry there is held without storage, since the parsers
// create one for every bare item or entry start tag found anywhere in the file. Lists of texts are
// TextLists (core/text_list.hpp), all their texts in one block: a category may hold millions of names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_array.hpp"
#include "core/record_text.hpp"
#include "core/text_list.hpp"

namespace rssex {

// ---- Generic text records ----------------------------------------------------------------------
// Positions are numbered from 1, and each use gives them its own meaning (noted at the field that
// uses the record).

struct Typ_Text1 {
    RecordText text1;
    bool operator==(const Typ_Text1&) const = default;
};

struct Typ_Text2 {
    RecordText text1;
    RecordText text2;
    bool operator==(const Typ_Text2&) const = default;
};

struct Typ_Text3 {
    RecordText text1;
    RecordText text2;
    RecordText text3;
    bool operator==(const Typ_Text3&) const = default;
};

struct Typ_Text6 {
    RecordText text1;
    RecordText text2;
    RecordText text3;
    RecordText text4;
    RecordText text5;
    RecordText text6;
    bool operator==(const Typ_Text6&) const = default;
};

// ---- Kept elements --------------------------------------------------------------------------------

// The child elements of a channel, item, image or text input that the record has no field for, and
// the earlier occurrences of an element it holds once (it holds the last), each as it stands in the
// file from its `<` to the `>` that ends it, in document order. A save writes them back after the
// known children; checks and edits leave them alone.
struct Typ_KeptElements {
    TextList elements;
    bool operator==(const Typ_KeptElements&) const = default;
};

// The name in a kept element's start tag (`itunes:author` for `<itunes:author>X</itunes:author>`).
inline std::u16string_view keptElementName(std::u16string_view element) {
    if (element.empty()) return {};
    const size_t end = element.find_first_of(u" \t\r\n/>", 1);
    return element.substr(1, (end == std::u16string_view::npos ? element.size() : end) - 1);
}

// ---- RSS 1.0 -----------------------------------------------------------------------------------

// One dc:subject. A plain subject has only a value; the structured form (rdf:Description with a
// taxo:topic and an rdf:value) also has a topic.
struct Typ_DublinCoreSubject {
    RecordText value;
    RecordText topic;  // rdf:resource of taxo:topic; empty for a plain subject
    bool operator==(const Typ_DublinCoreSubject&) const = default;
};

// The Dublin Core element set 1.1; every element once except dc:subject, which repeats.
struct Typ_DublinCore {
    RecordText title;
    RecordText creator;
    int32_t subjectCount = 0;
    RecordArray<Typ_DublinCoreSubject> subjects;  // entries 0 .. subjectCount - 1 in use
    RecordText description;
    RecordText publisher;
    RecordText contributor;
    RecordText date;  // W3CDTF expected
    RecordText type;
    RecordText format;
    RecordText identifier;
    RecordText source;
    RecordText language;
    RecordText relation;
    RecordText coverage;
    RecordText rights;
    bool operator==(const Typ_DublinCore&) const = default;
};

// The Syndication module of the channel; values are held as text, checked only before writing.
struct Typ_Syndication {
    RecordText updatePeriod;
    RecordText updateFrequency;
    RecordText updateBase;
    bool operator==(const Typ_Syndication&) const = default;
};

// The image; its url is also its identity (rdf:about). A blank title means "no image".
struct Typ_RSS10Image {
    RecordText title;
    RecordText url;
    RecordText link;
    Typ_DublinCore dublinCore;
    Typ_KeptElements kept;
    bool operator==(const Typ_RSS10Image&) const = default;
};

// The text input. A blank title means "no text input".
struct Typ_RSS10TextInput {
    RecordText about;
    RecordText title;
    RecordText description;
    RecordText name;
    RecordText link;
    Typ_DublinCore dublinCore;
    Typ_KeptElements kept;
    bool operator==(const Typ_RSS10TextInput&) const = default;
};

struct Typ_RSS10Content {
    RecordText encoded;  // content:encoded verbatim, CDATA markers included
    bool operator==(const Typ_RSS10Content&) const = default;
};

// One item; its link is also its identity (rdf:about and the channel's rdf:li resource).
struct Typ_RSS10Item {
    RecordText title;
    RecordText link;
    RecordText description;
    Typ_RSS10Content content;
    Typ_DublinCore dublinCore;
    Typ_KeptElements kept;
    bool operator==(const Typ_RSS10Item&) const = default;
};

struct Typ_RSS10Info {
    RecordText about;  // rdf:about of the channel
    RecordText title;
    RecordText link;
    RecordText description;
    Typ_DublinCore dublinCore;
    Typ_Syndication syndication;
    Typ_RSS10Image image;
    Typ_RSS10TextInput textinput;
    Typ_KeptElements kept;  // the channel's
    int32_t itemCount = 0;
    RecordArray<Typ_RSS10Item> items;  // entries 0 .. itemCount - 1 in use
    // The root's namespace declarations (`xmlns:p="uri"`, as written) that kept elements use.
    TextList keptNamespaces;
    bool operator==(const Typ_RSS10Info&) const = default;
};

// ---- RSS 2.0 (also RSS 0.9x) ---------------------------------------------------------------------

// One category element: its value split at "/" into names, all sharing one domain.
struct Typ_RSS20CategoryList {
    int32_t nameCount = 0;
    TextList names;  // entries 0 .. nameCount - 1 in use
    RecordText domain;
    bool operator==(const Typ_RSS20CategoryList&) const = default;
};

// The cloud element's five attributes, set together or not at all.
struct Typ_RSS20Cloud {
    RecordText domain;
    RecordText port;
    RecordText path;
    RecordText registerProcedure;
    RecordText protocol;
    bool operator==(const Typ_RSS20Cloud&) const = default;
};

// The text input's four child elements; a blank title means "no text input".
struct Typ_RSS20TextInput {
    RecordText title;
    RecordText description;
    RecordText name;
    RecordText link;
    Typ_KeptElements kept;
    bool operator==(const Typ_RSS20TextInput&) const = default;
};

struct Typ_RSS20Item {
    RecordText title;
    RecordText link;
    RecordText description;
    RecordText author;
    RecordText comments;
    RecordText pubDate;   // held as read or entered, never rewritten
    Typ_Text3 enclosure;  // 1 url, 2 length, 3 type
    Typ_Text2 guid;       // 1 url (the element's text), 2 isPermaLink
    Typ_Text2 source;     // 1 name (the element's text), 2 url
    Typ_RSS20CategoryList category;
    Typ_KeptElements kept;
    bool operator==(const Typ_RSS20Item&) const = default;
};

// Fields are in the order the writer writes the channel's elements, items last.
struct Typ_RSS20Info {
    RecordText title;
    RecordText link;
    RecordText description;
    RecordText language;
    RecordText copyright;
    RecordText managingEditor;
    RecordText webMaster;
    RecordText pubDate;
    RecordText lastBuildDate;
    Typ_RSS20CategoryList category;
    RecordText generator;
    RecordText docs;
    Typ_RSS20Cloud cloud;
    RecordText ttl;
    Typ_Text6 image;  // 1 url, 2 title, 3 link, 4 width, 5 height, 6 description
    Typ_KeptElements imageKept;
    RecordText rating;
    Typ_RSS20TextInput textinput;
    std::array<bool, 24> skipHours{};  // [h]: hour h is skipped
    std::array<bool, 7> skipDays{};    // [0] Monday .. [6] Sunday
    Typ_KeptElements kept;             // the channel's
    int32_t itemCount = 0;
    RecordArray<Typ_RSS20Item> items;  // entries 0 .. itemCount - 1 in use
    // The root's namespace declarations (`xmlns:p="uri"`, as written) that kept elements use.
    TextList keptNamespaces;
    bool operator==(const Typ_RSS20Info&) const = default;
};

// ---- Atom 0.3 and 1.0 ------------------------------------------------------------------------------
// One record serves both versions: each version's elements have fields of their own, and nothing
// converts between them.
//
// Uses of the generic text records here:
//   typed text (title, summary, copyright)   Typ_Text2: 1 type, 2 the element's text
//   link                                     Typ_Text6: 1 rel, 2 type, 3 length, 4 href, 5 hreflang, 6 title
//   person (author, contributor)             Typ_Text3: 1 name, 2 uri, 3 email
//   category                                 Typ_Text3: 1 term, 2 scheme, 3 label
//   generator                                Typ_Text3: 1 uri, 2 version, 3 the element's text
//   single value                             Typ_Text1: the href of introspection and edit, else the text

// Attributes of a feed or entry start tag.
struct Typ_AtomAttributes {
    RecordText version;
    RecordText xmlns;    // the default namespace
    RecordText xmlLang;  // xml:lang
    int32_t namespaceCount = 0;
    TextList namespacePrefix;  // without "xmlns:", document order
    TextList namespaceUri;     // index for index with namespacePrefix
    bool operator==(const Typ_AtomAttributes&) const = default;
};

struct Typ_AtomHead {
    Typ_Text2 title;
    int32_t linkCount = 0;
    RecordArray<Typ_Text6> link;
    Typ_Text1 introspection;
    Typ_Text3 author;
    int32_t contributorCount = 0;
    RecordArray<Typ_Text3> contributor;
    int32_t categoryCount = 0;
    RecordArray<Typ_Text3> category;
    Typ_Text1 tagline;  // Atom 0.3
    Typ_Text1 id;
    Typ_Text3 generator;
    Typ_Text2 copyright;  // Atom 0.3
    Typ_Text1 info;       // Atom 0.3
    RecordText updated;   // Atom 1.0
    RecordText modified;  // Atom 0.3
    Typ_Text1 subtitle;   // Atom 1.0
    Typ_Text1 rights;     // Atom 1.0
    RecordText dcSubject;
    bool operator==(const Typ_AtomHead&) const = default;
};

struct Typ_AtomContent {
    RecordText type;
    RecordText src;
    RecordText mode;  // Atom 0.3
    RecordText text;  // everything between the tags, markup included
    int32_t xmlAttributeCount = 0;
    TextList xmlAttributeName;   // without "xml:"
    TextList xmlAttributeValue;  // index for index with xmlAttributeName
    bool operator==(const Typ_AtomContent&) const = default;
};

struct Typ_AtomEntry {
    Typ_AtomAttributes attributes;  // filled only when the entry is the root element
    Typ_Text2 title;
    int32_t linkCount = 0;
    RecordArray<Typ_Text6> link;
    Typ_Text1 edit;
    Typ_Text3 author;
    int32_t contributorCount = 0;
    RecordArray<Typ_Text3> contributor;
    Typ_Text1 id;
    int32_t categoryCount = 0;
    RecordArray<Typ_Text3> category;
    RecordText updated;    // Atom 1.0
    RecordText created;    // Atom 0.3
    RecordText modified;   // Atom 0.3
    RecordText issued;     // Atom 0.3
    RecordText published;  // Atom 1.0
    Typ_Text2 summary;
    Typ_AtomContent content;
    Typ_Text2 copyright;  // Atom 0.3
    RecordText dcSubject;
    bool operator==(const Typ_AtomEntry&) const = default;
};

struct Typ_AtomInfo {
    Typ_AtomAttributes feed;
    bool headPresent = false;
    Typ_AtomHead head;
    int32_t entryCount = 0;
    // A blank record has no entries at all; a parsed one always holds max(entryCount, 1), the
    // single slot of an empty feed being blank and not in use.
    RecordArray<Typ_AtomEntry> entry;
    bool operator==(const Typ_AtomInfo&) const = default;
};

}  // namespace rssex
