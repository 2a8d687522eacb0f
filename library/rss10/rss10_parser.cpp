#include "rss10/rss10_parser.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "rss10/prefixes.hpp"
#include "scan/byte_match.hpp"
#include "scan/scanner.hpp"

namespace rssex {
namespace {

using Recognizer = bool (Scanner::*)(const int32_t&) const;
using markup::kNoPosition;

// Numbers of the fields an element fills, for telling a repeated element from the first: the plain
// children, then the Dublin Core elements in their table order, then the Syndication ones.
constexpr size_t kTitleField = 0, kLinkField = 1, kDescriptionField = 2, kUrlField = 3, kNameField = 4,
                 kContentField = 5, kFirstDublinCoreField = 6, kFirstSyndicationField = 21;

using markup::nameEndsAt;

// The Dublin Core elements in the order the reader tests their names. Only language insists on the
// `>` right after its name (its recognizer holds that rule).
struct DublinCoreElement {
    Recognizer recognizer;
    std::u16string_view localName;
    RecordText Typ_DublinCore::*field;  // none for subject, which repeats
};

constexpr std::array<DublinCoreElement, 15> kDublinCoreElements{{
    {&Scanner::Fnc_IsNameTitle, u"title", &Typ_DublinCore::title},
    {&Scanner::Fnc_IsNameCreator, u"creator", &Typ_DublinCore::creator},
    {&Scanner::Fnc_IsNameSubject, u"subject", nullptr},
    {&Scanner::Fnc_IsNameDescription, u"description", &Typ_DublinCore::description},
    {&Scanner::Fnc_IsNamePublisher, u"publisher", &Typ_DublinCore::publisher},
    {&Scanner::Fnc_IsNameContributor, u"contributor", &Typ_DublinCore::contributor},
    {&Scanner::Fnc_IsNameDate, u"date", &Typ_DublinCore::date},
    {&Scanner::Fnc_IsNameType, u"type", &Typ_DublinCore::type},
    {&Scanner::Fnc_IsNameFormat, u"format", &Typ_DublinCore::format},
    {&Scanner::Fnc_IsNameIdentifier, u"identifier", &Typ_DublinCore::identifier},
    {&Scanner::Fnc_IsNameSource, u"source", &Typ_DublinCore::source},
    {&Scanner::Fnc_IsNameLanguage, u"language", &Typ_DublinCore::language},
    {&Scanner::Fnc_IsNameRelation, u"relation", &Typ_DublinCore::relation},
    {&Scanner::Fnc_IsNameCoverage, u"coverage", &Typ_DublinCore::coverage},
    {&Scanner::Fnc_IsNameRights, u"rights", &Typ_DublinCore::rights},
}};

struct SyndicationElement {
    Recognizer recognizer;
    std::u16string_view localName;
    RecordText Typ_Syndication::*field;
};

constexpr std::array<SyndicationElement, 3> kSyndicationElements{{
    {&Scanner::Fnc_IsNameUpdatePeriod, u"updatePeriod", &Typ_Syndication::updatePeriod},
    {&Scanner::Fnc_IsNameUpdateFrequency, u"updateFrequency", &Typ_Syndication::updateFrequency},
    {&Scanner::Fnc_IsNameUpdateBase, u"updateBase", &Typ_Syndication::updateBase},
}};

int32_t lengthOf(std::u16string_view name) { return static_cast<int32_t>(name.size()); }
int32_t lengthOf(const EndTagName& name) { return static_cast<int32_t>(name.bytes().size()); }

std::u16string prefixed(const std::u16string& prefix, std::u16string_view localName) {
    std::u16string name = prefix;
    name += u':';
    name += localName;
    return name;
}

// Where the local name of a module element starts, after `<`, the prefix and `:`.
int32_t localNameAt(int32_t tag, const PrefixEntry& entry) {
    return tag + static_cast<int32_t>(prefixBytes(entry).size()) + 2;
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// The start tag of an item at the `<` at p: `<item>`, `<item/>` or `<item` with attributes. Asked at
// nearly every `<` after the channel, where it fails on the letter after the `<`.
[[gnu::always_inline]] inline markup::StartTag itemStartAt(ByteView bytes, int32_t p) {
    if (p < 0 || p + 1 >= bytes.length || !asciiMatches(bytes.data[p + 1], 'i')) return {};
    return markup::startTagNamed(bytes, p, "item");
}

// The tags of fixed name that a child of the channel, the image or the text input may be, as bits,
// and which of them the byte after a `<` can begin (in either case). A parent that keeps many unknown
// children, or repeats one child, would otherwise ask every recognizer at each tag. Prefixed names
// depend on the file and are asked as before.
enum FixedTag : unsigned {
    kEndTag = 1 << 0,  // the parent's own
    kTitleTag = 1 << 1,
    kLinkTag = 1 << 2,
    kDescriptionTag = 1 << 3,
    kTextinputTag = 1 << 4,
    kImageTag = 1 << 5,
    kItemsTag = 1 << 6,
    kUrlTag = 1 << 7,
    kNameTag = 1 << 8,
};

constexpr std::array<uint16_t, 256> kFixedTagsByNextByte = [] {
    std::array<uint16_t, 256> table{};
    const auto add = [&](char letter, unsigned tags) {
        table[static_cast<uint8_t>(letter)] |= static_cast<uint16_t>(tags);
        table[static_cast<uint8_t>(letter) & ~0x20u] |= static_cast<uint16_t>(tags);  // its upper case
    };
    table['/'] = kEndTag;
    add('t', kTitleTag | kTextinputTag);
    add('l', kLinkTag);
    add('d', kDescriptionTag);
    add('i', kImageTag | kItemsTag);
    add('u', kUrlTag);
    add('n', kNameTag);
    return table;
}();

// The fixed-name tags that may stand at the `<` at p; all of them where the buffer ends after it, so
// that their comparisons meet the end as they would without this.
unsigned fixedTagsAt(ByteView bytes, int32_t p) {
    if (p + 1 >= bytes.length) return ~0u;
    return kFixedTagsByNextByte[bytes.data[p + 1]];
}

// The first of the sorted positions at or after `from`, or -1. `cursor` is where the last answer
// was found: the reader mostly asks again at the same answer or the one after it, and only otherwise
// searches the whole array.
int32_t nextMark(const std::vector<int32_t>& positions, size_t& cursor, int32_t from) {
    const size_t count = positions.size();
    if (cursor <= count && (cursor == 0 || positions[cursor - 1] < from)) {
        for (int step = 0; step < 2 && cursor < count && positions[cursor] < from; ++step) ++cursor;
        if (cursor == count || positions[cursor] >= from) return cursor == count ? -1 : positions[cursor];
    }
    cursor = static_cast<size_t>(std::lower_bound(positions.begin(), positions.end(), from) - positions.begin());
    return cursor == count ? -1 : positions[cursor];
}

}  // namespace

int32_t OccurrenceIndex::search(int32_t from, int32_t to) const {
    for (int32_t p = from; p < to; ++p) {
        const void* hit = std::memchr(bytes_.data + p, '<', static_cast<size_t>(to - p));
        if (!hit) return -1;
        p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes_.data);
        if (p + 1 < bytes_.length && asciiMatches(bytes_.data[p + 1], second_) && startsAt_(p)) return p;
    }
    return -1;
}

int32_t OccurrenceIndex::nextFrom(int32_t from) {
    from = std::max(from, 0);
    if (from >= bytes_.length) return -1;
    if (known_ && from >= searchedFrom_ && (found_ < 0 || from <= found_)) return found_;
    if (known_ && from < searchedFrom_) {
        // Only the stretch before the remembered start is new.
        const int32_t earlier = search(from, searchedFrom_);
        if (earlier >= 0) found_ = earlier;
    } else {
        found_ = search(from, bytes_.length);
    }
    known_ = true;
    searchedFrom_ = from;
    return found_;
}

// ---- The scan ----------------------------------------------------------------------------------------

bool Rss10Parser::parse() {
    try {
        document_ = Typ_RSS10Info{};
        resetScan();
        keeper_.emplace(scan_);
        namespaces_.parse(scan_.bytes());  // the getters supply defaults for whatever it left unset
        const std::u16string syndicationPrefix = namespaces_.Fnc_GetSyndicationPrefix();
        syndicationNames_.clear();
        for (const SyndicationElement& element : kSyndicationElements)
            syndicationNames_.push_back(Scanner::endTagName(prefixed(syndicationPrefix, element.localName)));

        const int32_t length = scan_.bytes().length;
        for (int32_t pos = 0; pos < length; ++pos) {
            // Outside the channel's start tag only a `<` can start anything, and comments, CDATA
            // sections and processing instructions start nothing.
            if (!(phase_ == Phase::InChannel && channelTagOpen_)) {
                // The walk only moves forward, so a plain search from here reads each byte once.
                pos = nextLessThan(scan_.bytes(), pos);
                if (pos < 0) break;
                if (const int32_t opaque = markup::opaqueEnd(scan_.bytes(), pos); opaque != kNoPosition) {
                    pos = opaque;
                    continue;
                }
                if (!rootSeen_ && markup::isElementStart(scan_.bytes(), pos)) {
                    rootSeen_ = true;
                    keeper_->noteDeclarations(pos);
                }
            }
            if (!step(pos)) {
                closeOpenParents();
                return false;
            }
        }
        closeOpenParents();
        return true;
    } catch (...) {
        return false;
    }
}

void Rss10Parser::resetScan() {
    phase_ = Phase::SeekingChannel;
    channelTagOpen_ = false;
    channelAboutRead_ = false;
    inItems_ = false;
    listedItems_ = 0;
    spareItem_ = {};
    inItem_ = false;
    inImage_ = false;
    inTextinput_ = false;
    itemsSeen_ = 0;
    textinputAboutRead_ = false;
    channelKept_ = itemKept_ = imageKept_ = textinputKept_ = ElementKeeper::Parent{};
    rootSeen_ = false;
    dublinCoreNames_.reset();
    subjectMarks_.reset();
    contentEndTags_.reset();
}

bool Rss10Parser::step(int32_t& pos) {
    switch (phase_) {
        case Phase::SeekingChannel:
            if (scan_.Fnc_IsTagChannel(pos, kOpeningTag)) {
                phase_ = Phase::InChannel;
                channelTagOpen_ = true;
                keeper_->noteDeclarations(pos);
                pos += 7;
            }
            return true;
        case Phase::InChannel:
            if (channelTagOpen_) {
                readChannelStartTag(pos);
                return true;
            }
            return readChannelElement(pos);
        case Phase::AfterChannel: readAfterChannel(pos); return true;
    }
    return true;
}

// Only the first rdf:about of the channel's start tag is taken.
void Rss10Parser::readChannelStartTag(int32_t& pos) {
    if (scan_.bytes().data[pos] == '>') {
        channelTagOpen_ = false;
    } else if (!channelAboutRead_) {
        if (scan_.Fnc_IsNameRdfAbout(pos)) {
            scan_.Fnc_GetAttributeValue(pos + 9, document_.about, pos);
            channelAboutRead_ = true;
        }
    } else {
        // Nothing more is read from the tag: on to the byte before its `>`, which the next step takes.
        const int32_t close = scan_.nextByte(pos, '>');
        pos = (close < 0 ? scan_.bytes().length : close) - 1;
    }
}

// A child element whose `<name` starts at pos: its text is read from the last byte of the name. An
// earlier occurrence in the same parent is kept whole.
bool Rss10Parser::readChild(int32_t& pos, Recognizer tag, EndTagName& name, RecordText& field,
                            ElementKeeper::Parent& kept, size_t fieldNumber) {
    if (!(scan_.*tag)(pos) || !nameEndsAt(scan_.bytes(), int64_t{pos} + 1 + lengthOf(name))) return false;
    keeper_->held(kept, fieldNumber, pos);
    scan_.Fnc_GetElementText(pos + lengthOf(name), name, field, pos);
    storedText_ = !field.empty();
    return true;
}

// An element that no field takes is kept whole and read over; one without an end is passed as before,
// and so is an item start tag, which belongs to no other element.
bool Rss10Parser::keepUnknown(int32_t& pos, ElementKeeper::Parent& kept) {
    const ByteView bytes = scan_.bytes();
    if (!markup::isElementStart(bytes, pos)) return false;
    if (itemStartAt(bytes, pos).named) return false;
    const int32_t end = keeper_->keep(kept, pos);
    if (end == kNoPosition) return false;
    pos = end;
    return true;
}

bool Rss10Parser::readChannelElement(int32_t& pos) {
    Typ_RSS10Info& document = document_;
    const unsigned named = fixedTagsAt(scan_.bytes(), pos);
    if ((named & kEndTag) && scan_.Fnc_IsTagChannel(pos, kClosingTag)) {
        closeChannel();
        pos += 8;
        return true;
    }
    if (inItems_) return readItemList(pos);
    if (((named & kTitleTag) &&
         readChild(pos, &Scanner::Fnc_IsTagTitle, names_.title, document.title, channelKept_, kTitleField)) ||
        ((named & kLinkTag) &&
         readChild(pos, &Scanner::Fnc_IsTagLink, names_.link, document.link, channelKept_, kLinkField)) ||
        ((named & kDescriptionTag) && readChild(pos, &Scanner::Fnc_IsTagDescription, names_.description,
                                                document.description, channelKept_, kDescriptionField)) ||
        readDublinCore(pos, document.dublinCore, &channelKept_) || readSyndication(pos))
        return true;
    // The channel's references to the text input and the image: only their tags are passed over.
    if ((named & kTextinputTag) && scan_.Fnc_IsTagTextinput(pos, kOpeningTag)) {
        scan_.Fnc_FindTagEnd(pos + 9, pos);
        return true;
    }
    if ((named & kImageTag) && scan_.Fnc_IsTagImage(pos, kOpeningTag)) {
        scan_.Fnc_FindTagEnd(pos + 5, pos);
        return true;
    }
    const Spelled items = (named & kItemsTag) ? spellsAt(scan_.bytes(), int64_t{pos} + 1, "items") : Spelled::No;
    if (items == Spelled::No && keepUnknown(pos, channelKept_)) return true;
    return readItemList(pos);
}

bool Rss10Parser::readSyndication(int32_t& pos) {
    if (!namespaces_.Fnc_IsTagSyPrefix(scan_.bytes(), pos)) return false;
    const int32_t localName = localNameAt(pos, namespaces_.table().syndication);
    for (size_t i = 0; i < kSyndicationElements.size(); ++i) {
        const SyndicationElement& element = kSyndicationElements[i];
        if (!(scan_.*element.recognizer)(localName)) continue;
        if (!nameEndsAt(scan_.bytes(), int64_t{localName} + lengthOf(element.localName))) continue;
        keeper_->held(channelKept_, kFirstSyndicationField + i, pos);
        scan_.Fnc_GetElementText(localName + lengthOf(element.localName) - 1, syndicationNames_.at(i),
                                 document_.syndication.*element.field, pos);
        return true;
    }
    return false;
}

// The channel's `<items>` list: each `<rdf:li` followed by a white byte is one more listed item; the
// resources themselves are not kept. These comparisons are the parser's own: one that runs off the
// end of the buffer while matching stops the scan.
bool Rss10Parser::readItemList(int32_t& pos) {
    const ByteView bytes = scan_.bytes();
    const int64_t afterBracket = int64_t{pos} + 1;
    if (!inItems_) {
        const Spelled opening = spellsAt(bytes, afterBracket, "items");
        if (opening == Spelled::Yes) {
            inItems_ = true;
            pos += 5;
        }
        return opening != Spelled::PastEnd;
    }
    const Spelled closing = spellsAt(bytes, afterBracket, "/items");
    if (closing != Spelled::No) {
        if (closing == Spelled::Yes) {
            inItems_ = false;
            pos += 6;
        }
        return closing != Spelled::PastEnd;
    }
    const Spelled entry = spellsAt(bytes, afterBracket, "rdf:li");
    if (entry == Spelled::Yes && scan_.Fnc_IsWhiteByte(pos + 7)) {
        ++listedItems_;
        scan_.Fnc_FindTagEnd(pos + 7, pos);
    }
    return entry != Spelled::PastEnd;
}

// The item array is made once, here, with one blank item per listed entry; item elements after the
// channel then fill it in order.
void Rss10Parser::closeChannel() {
    Typ_RSS10Info& document = document_;
    keeper_->close(channelKept_, document.kept);
    document.items.clear();
    document.items.resize(static_cast<size_t>(std::max(listedItems_, 0)));
    document.itemCount = listedItems_;
    phase_ = Phase::AfterChannel;
}

void Rss10Parser::readAfterChannel(int32_t& pos) {
    if (inItem_) {
        readItemElement(pos);
    } else if (const markup::StartTag item = itemStartAt(scan_.bytes(), pos); item.named) {
        // `<item rdf:about="...">`, and also a bare `<item>`
        keeper_->noteDeclarations(pos);
        ++itemsSeen_;
        inItem_ = !item.empty;
        pos += 4;
    } else if (inImage_) {
        readImageElement(pos);
    } else if (scan_.Fnc_IsTagImage(pos, kOpeningTag)) {
        inImage_ = true;
        pos += 5;
    } else if (!inTextinput_) {
        if (scan_.Fnc_IsTagTextinput(pos, kOpeningTag)) startTextinput(pos);
    } else {
        readTextinputElement(pos);
    }
}

bool Rss10Parser::isListedItem(int32_t index) const {
    const Typ_RSS10Info& document = document_;
    return index >= 0 && index < document.itemCount && static_cast<size_t>(index) < document.items.size();
}

// Items are paired with the listed entries by order alone; items beyond the list are read over.
void Rss10Parser::readItemElement(int32_t& pos) {
    if (const int32_t close = markup::endTagClose(scan_.bytes(), pos, "item"); close != kNoPosition) {
        closeItem();
        pos = close;
        return;
    }
    if (itemsSeen_ > listedItems_) return;
    const int32_t index = itemsSeen_ - 1;
    if (!isListedItem(index)) return;
    // An item without storage is filled in a blank record; an empty text read into it leaves it blank,
    // as a file of elements without end tags gives at every step, so only a stored text makes it
    // worth comparing with a blank record.
    document_.items.update(static_cast<size_t>(index), spareItem_, [&](Typ_RSS10Item& item) {
        storedText_ = false;
        readChild(pos, &Scanner::Fnc_IsTagTitle, names_.title, item.title, itemKept_, kTitleField) ||
            readChild(pos, &Scanner::Fnc_IsTagLink, names_.link, item.link, itemKept_, kLinkField) ||
            readChild(pos, &Scanner::Fnc_IsTagDescription, names_.description, item.description, itemKept_,
                      kDescriptionField) ||
            readDublinCore(pos, item.dublinCore, &itemKept_) || readItemContent(pos, item, itemKept_) ||
            keepUnknown(pos, itemKept_);
        return storedText_;
    });
}

// What the item kept goes to the listed item it fills; items beyond the list keep nothing.
void Rss10Parser::closeItem() {
    inItem_ = false;
    Typ_KeptElements kept;
    keeper_->close(itemKept_, kept);
    const int32_t index = itemsSeen_ - 1;
    if (itemsSeen_ > listedItems_ || !isListedItem(index)) return;
    if (!kept.elements.empty())
        ElementKeeper::moveInto(document_.items.hold(static_cast<size_t>(index), spareItem_).kept, std::move(kept));
    // A finished item is packed: a feed holds thousands, each with a few of its many fields.
    document_.items.pack(static_cast<size_t>(index), spareItem_);
}

// The parents still open at the end of the buffer close there; then the root's and the channel's
// declarations that kept elements need are noted.
void Rss10Parser::closeOpenParents() {
    if (!keeper_) return;
    if (inItem_) closeItem();
    if (phase_ == Phase::InChannel) keeper_->close(channelKept_, document_.kept);
    keeper_->close(imageKept_, document_.image.kept);
    keeper_->close(textinputKept_, document_.textinput.kept);
    document_.keptNamespaces = keeper_->namespacesUsed();
}

// Only a start tag written exactly as `<` prefix `:encoded>` is recognised.
bool Rss10Parser::readItemContent(int32_t& pos, Typ_RSS10Item& item, ElementKeeper::Parent& kept) {
    if (!namespaces_.Fnc_IsTagContentPrefix(scan_.bytes(), pos)) return false;
    const int32_t localName = localNameAt(pos, namespaces_.table().content);
    if (!scan_.Fnc_IsNameEncoded(localName)) return false;
    keeper_->held(kept, kContentField, pos);
    std::u16string encoded;
    readContentEncoded(localName + 8, encoded, pos);  // just after `encoded>`
    item.content.encoded = encoded;
    storedText_ = !encoded.empty();
    return true;
}

void Rss10Parser::readImageElement(int32_t& pos) {
    const unsigned named = fixedTagsAt(scan_.bytes(), pos);
    if ((named & kEndTag) && scan_.Fnc_IsTagImage(pos, kClosingTag)) {
        keeper_->close(imageKept_, document_.image.kept);
        inImage_ = false;
        pos += 7;
        return;
    }
    Typ_RSS10Image& image = document_.image;
    ((named & kTitleTag) &&
     readChild(pos, &Scanner::Fnc_IsTagTitle, names_.title, image.title, imageKept_, kTitleField)) ||
        ((named & kUrlTag) && readChild(pos, &Scanner::Fnc_IsTagUrl, names_.url, image.url, imageKept_, kUrlField)) ||
        ((named & kLinkTag) &&
         readChild(pos, &Scanner::Fnc_IsTagLink, names_.link, image.link, imageKept_, kLinkField)) ||
        readDublinCore(pos, image.dublinCore, &imageKept_) || keepUnknown(pos, imageKept_);
}

// The first text input start tag that carries an rdf:about gives textinput.about for the whole parse.
void Rss10Parser::startTextinput(int32_t& pos) {
    inTextinput_ = true;
    const int32_t afterKeyword = pos + 10;
    pos += 9;
    if (textinputAboutRead_) return;
    const int32_t tagEnd = scan_.nextByte(afterKeyword, '>');
    const int32_t searchEnd = tagEnd < 0 ? scan_.bytes().length : tagEnd;
    // A tag that is never closed is searched to the end of the buffer, so the first letter is tested
    // before the recognizer is asked.
    for (int32_t p = afterKeyword; p < searchEnd; ++p) {
        if (asciiMatches(scan_.bytes().data[p], 'r') && scan_.Fnc_IsNameRdfAbout(p)) {
            scan_.Fnc_GetAttributeValue(p + 9, document_.textinput.about, pos);
            textinputAboutRead_ = true;
            return;
        }
    }
}

void Rss10Parser::readTextinputElement(int32_t& pos) {
    const unsigned named = fixedTagsAt(scan_.bytes(), pos);
    if ((named & kEndTag) && scan_.Fnc_IsTagTextinput(pos, kClosingTag)) {
        keeper_->close(textinputKept_, document_.textinput.kept);
        inTextinput_ = false;
        pos += 11;
        return;
    }
    Typ_RSS10TextInput& textinput = document_.textinput;
    ((named & kTitleTag) &&
     readChild(pos, &Scanner::Fnc_IsTagTitle, names_.title, textinput.title, textinputKept_, kTitleField)) ||
        ((named & kDescriptionTag) && readChild(pos, &Scanner::Fnc_IsTagDescription, names_.description,
                                                textinput.description, textinputKept_, kDescriptionField)) ||
        ((named & kNameTag) &&
         readChild(pos, &Scanner::Fnc_IsTagName, names_.name, textinput.name, textinputKept_, kNameField)) ||
        ((named & kLinkTag) &&
         readChild(pos, &Scanner::Fnc_IsTagLink, names_.link, textinput.link, textinputKept_, kLinkField)) ||
        readDublinCore(pos, textinput.dublinCore, &textinputKept_) || keepUnknown(pos, textinputKept_);
}

// ---- Module readers ------------------------------------------------------------------------------------

std::vector<EndTagName>& Rss10Parser::dublinCoreNames() {
    if (!dublinCoreNames_) {
        const std::u16string prefix = namespaces_.Fnc_GetDublinCorePrefix();
        std::vector<EndTagName> names;
        for (const DublinCoreElement& element : kDublinCoreElements)
            names.push_back(Scanner::endTagName(prefixed(prefix, element.localName)));
        dublinCoreNames_ = std::move(names);
    }
    return *dublinCoreNames_;
}

// Inside the parse the readers let a failure (memory) reach the scan, which then stops; called on
// their own, as the Fnc_ members, they trap it.

bool Rss10Parser::readDublinCore(int32_t& pos, Typ_DublinCore& target, ElementKeeper::Parent* kept) {
    if (!namespaces_.Fnc_IsTagDcPrefix(scan_.bytes(), pos)) return false;
    const int32_t localName = localNameAt(pos, namespaces_.table().dublinCore);
    for (size_t i = 0; i < kDublinCoreElements.size(); ++i) {
        const DublinCoreElement& element = kDublinCoreElements[i];
        if (!(scan_.*element.recognizer)(localName)) continue;
        if (kept && !nameEndsAt(scan_.bytes(), int64_t{localName} + lengthOf(element.localName))) continue;
        if (element.field) {
            if (kept) keeper_->held(*kept, kFirstDublinCoreField + i, pos);
            scan_.Fnc_GetElementText(localName + lengthOf(element.localName) - 1, dublinCoreNames().at(i),
                                     target.*element.field, pos);
            storedText_ = !(target.*element.field).empty();
        } else {
            int32_t end = pos;
            target.subjects.push_back(readSubject(pos, end));
            storedText_ = true;
            ++target.subjectCount;
            pos = end;
        }
        return true;
    }
    return false;
}

bool Rss10Parser::Fnc_ParseDublinCore(int32_t& LngPara_Pos, Typ_DublinCore& TypPara_DublinCore) {
    try {
        return readDublinCore(LngPara_Pos, TypPara_DublinCore);
    } catch (...) {
        return false;
    }
}

// Every place where the subject reader's three questions are answered yes, found in one pass: a
// subject whose end tag is missing is read to the end of the buffer, and so is the next one, so the
// reader must not walk those bytes again each time.
Rss10Parser::SubjectMarks& Rss10Parser::subjectMarks() {
    if (!subjectMarks_) {
        const std::u16string dublinCorePrefix = namespaces_.Fnc_GetDublinCorePrefix();
        namespaces_.Fnc_GetTaxonomyPrefix();  // sets its default when no file declared one
        const std::string_view dublinCore = asChars(prefixBytes(namespaces_.table().dublinCore));
        const std::string_view taxonomy = asChars(prefixBytes(namespaces_.table().taxonomy));

        const std::string topicStart = joined({"<", taxonomy, ":topic rdf:resource=\""});
        const std::string endTag = joined({"</", dublinCore, ":subject"});

        SubjectMarks& marks = subjectMarks_.emplace();
        marks.endTagName = Scanner::endTagName(prefixed(dublinCorePrefix, u"subject"));
        marks.topicEqualsSign = static_cast<int32_t>(topicStart.size()) - 2;
        const ByteView bytes = scan_.bytes();
        // Most `<` fail all three on the byte after them, which a table answers; the others are
        // compared a word at a time for their first sixteen bytes.
        struct Mark {
            std::string_view pattern;
            PackedPattern head;
            std::vector<int32_t>& positions;
        };
        const auto mark = [](std::string_view pattern, std::vector<int32_t>& positions) {
            return Mark{pattern, packedPattern(pattern.substr(0, PackedPattern::kMaxSize)), positions};
        };
        const Mark marked[] = {mark("<rdf:value", marks.valueStarts), mark(topicStart, marks.topicStarts),
                               mark(endTag, marks.endTags)};
        std::array<uint8_t, 256> marksByNextByte{};  // a bit for each mark whose second byte it matches
        for (size_t i = 0; i < std::size(marked); ++i)
            for (size_t byte = 0; byte < marksByNextByte.size(); ++byte)
                if (asciiMatches(static_cast<uint8_t>(byte), static_cast<uint8_t>(marked[i].pattern[1])))
                    marksByNextByte[byte] |= static_cast<uint8_t>(1u << i);
        forEachOpenBracket(bytes, [&](int32_t p) {
            if (p + 1 >= bytes.length) return true;
            for (unsigned which = marksByNextByte[bytes.data[p + 1]]; which != 0; which &= which - 1) {
                const Mark& m = marked[std::countr_zero(which)];
                const size_t headSize = std::min(m.pattern.size(), PackedPattern::kMaxSize);
                if (spellsAt(bytes, p, m.pattern.substr(0, headSize), m.head) == Spelled::Yes &&
                    spellsAt(bytes, p + static_cast<int64_t>(headSize), m.pattern.substr(headSize)) == Spelled::Yes)
                    m.positions.push_back(p);
            }
            return true;
        });
    }
    return *subjectMarks_;
}

// Walks the content for an rdf:value (its text is the value), a taxonomy topic (its rdf:resource is
// the topic), each taken once, and the end tag; a subject with neither takes its whole content as the
// value. Positions skipped by a read are not looked at again. The marks answer "where is the next of
// these from here", which gives the same walk without visiting each byte.
Typ_DublinCoreSubject Rss10Parser::readSubject(int32_t start, int32_t& end) {
    Typ_DublinCoreSubject subject;
    end = start;
    const ByteView bytes = scan_.bytes();
    if (start < 0 || start >= bytes.length) return subject;
    SubjectMarks& marks = subjectMarks();
    const int32_t startTagEnd = scan_.nextByte(start, '>');
    if (startTagEnd < 0) return subject;
    if (startTagEnd > 0 && bytes.data[startTagEnd - 1] == '/') {
        end = startTagEnd;
        return subject;
    }
    // The next mark of each kind from k on, -1 for none (or for a kind already read). A mark at or
    // after the next k is still the first from there, so only those that k passes are looked up again.
    int32_t k = startTagEnd + 1;
    int32_t value = nextMark(marks.valueStarts, marks.valueCursor, k);
    int32_t topic = nextMark(marks.topicStarts, marks.topicCursor, k);
    int32_t endTag = nextMark(marks.endTags, marks.endTagCursor, k);
    bool valueRead = false;
    bool topicRead = false;
    for (;;) {
        // At one position the tests go value, topic, end tag.
        int32_t next = -1;
        for (const int32_t candidate : {value, topic, endTag})
            if (candidate >= 0 && (next < 0 || candidate < next)) next = candidate;
        if (next < 0) return subject;  // no end tag: what was read stays, the end stays at the start

        int32_t readEnd = next;
        if (next == value) {
            scan_.Fnc_GetElementText(value + 1, names_.rdfValue, subject.value, readEnd);
            valueRead = true;
            value = -1;
        } else if (next == topic) {
            scan_.Fnc_GetAttributeValue(topic + marks.topicEqualsSign, subject.topic, readEnd);
            topicRead = true;
            topic = -1;
        } else {
            if (!valueRead && !topicRead)
                scan_.Fnc_GetElementText(startTagEnd, marks.endTagName, subject.value, readEnd);
            end = endTag;
            return subject;
        }
        k = std::max(readEnd, next) + 1;
        if (value >= 0 && value < k) value = nextMark(marks.valueStarts, marks.valueCursor, k);
        if (topic >= 0 && topic < k) topic = nextMark(marks.topicStarts, marks.topicCursor, k);
        if (endTag >= 0 && endTag < k) endTag = nextMark(marks.endTags, marks.endTagCursor, k);
    }
}

bool Rss10Parser::Fnc_ParseDublinCoreSubject(const int32_t& LngPara_Pos, Typ_DublinCoreSubject& TypPara_Subject,
                                             int32_t& LngPara_End) {
    const int32_t start = LngPara_Pos;
    try {
        TypPara_Subject = Typ_DublinCoreSubject{};  // what a failure leaves
        TypPara_Subject = readSubject(start, LngPara_End);
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

OccurrenceIndex& Rss10Parser::contentEndTags() {
    if (!contentEndTags_) {
        const std::span<const uint8_t> prefixInTable = prefixBytes(namespaces_.table().content);
        const ByteView bytes = scan_.bytes();
        // The prefix as it stands now: the table may learn others while the parse goes on.
        contentEndTags_.emplace(
            bytes, '/', [bytes, prefix = std::vector<uint8_t>(prefixInTable.begin(), prefixInTable.end())](int32_t p) {
                const int64_t afterPrefix = int64_t{p} + 2 + static_cast<int64_t>(prefix.size());
                return spellsAt(bytes, p, "</") == Spelled::Yes && equalsAt(bytes, p + 2, prefix) == Spelled::Yes &&
                       spellsAt(bytes, afterPrefix, ":encoded") == Spelled::Yes;
            });
    }
    return *contentEndTags_;
}

// The end tag's prefix is compared byte for byte and the text is kept as it stands: its line breaks
// are not made CR LF, and CDATA markers stay.
void Rss10Parser::readContentEncoded(int32_t start, std::u16string& text, int32_t& end) {
    text.clear();
    end = start;
    const int32_t endTag = contentEndTags().nextFrom(start);
    if (endTag < 0) return;
    text = Scanner::Fnc_TrimLineBreaks(scan_.Fnc_BytesToText(start, endTag - 1));
    end = endTag - 1;
}

bool Rss10Parser::Fnc_GetContentEncoded(const int32_t& LngPara_Start, std::u16string& StrPara_Text,
                                        int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    try {
        if (start < 0) {
            StrPara_Text.clear();
            LngPara_End = start;
            return false;
        }
        readContentEncoded(start, StrPara_Text, LngPara_End);
        return true;
    } catch (...) {
        StrPara_Text.clear();
        LngPara_End = start;
        return false;
    }
}

}  // namespace rssex
