// The RSS 2.0 parser (also RSS 0.9x).
//
// The walk visits the buffer position by position, but only a `<` can start anything it looks for,
// so it jumps from one `<` to the next. At each it asks the recognizers of its current context, in a
// fixed order, and the first that answers decides: a structure tag changes the context, an element
// is read and the walk goes on where its reader stopped.
//
// Staying linear on hostile files. A reader that finds no end (a category or cloud tag without `>`,
// a skipHours without its end tag, an hour without digits) leaves the walk at the next position, and
// the next recognised tag runs the same reader over the same long stretch again. Two things keep a
// load linear all the same:
//   - where a reader lets the walk go on is found separately from its values, through remembered
//     searches (readerEnd): the next `>`, the next `<`, the next end tag, the pairing of the hour
//     elements;
//   - every element reader overwrites its whole field, so of several calls for the same field only
//     the last one shows. The walk notes the last start per field and runs each reader once, when its
//     item ends or the walk is over (deferRead / complete...Reads).
// The result is the same as running every reader at every call, which the tests check on generated
// files against that plain walk.
//
// Comments, CDATA sections and processing instructions are passed over whole wherever the walk meets
// them. A child of the channel, an item, the image or the text input that no field takes is kept
// whole (ElementKeeper), and so is an earlier occurrence of an element whose field holds the last.
#include "rss20/rss20_parser.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "rss20/rss20_hour_pairs.hpp"
#include "rss20/rss20_scan.hpp"
#include "scan/byte_match.hpp"
#include "scan/markup.hpp"
#include "scan/scanner.hpp"

namespace rssex {

using rss20::kNone;

namespace {

using Reader = Rss20Parser::Reader;
using IsTag = bool (Scanner::*)(const int32_t&) const;

// One row of an element table: the recognizer, the element's name as the recognizer and the end tag
// spell it, and either the text field it fills or the reader that takes it.
template <typename Record>
struct ElementRow {
    IsTag isTag;
    std::u16string name;
    Reader reader;
    RecordText Record::*text = nullptr;
};

bool isAsciiLetter(uint8_t byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

using markup::kNoPosition;

// The rows of one context in the order they are asked, with the rows indexed by the first letter of
// their names, so that at a `<` only the rows that could answer are asked (in their order).
template <typename Record>
struct ElementTable {
    std::vector<ElementRow<Record>> rows;
    std::array<uint32_t, 32> rowsByInitial{};  // bit i set: row i's name starts with this letter

    ElementTable(std::initializer_list<ElementRow<Record>> list) : rows(list) {
        for (size_t i = 0; i < rows.size(); ++i) rowsByInitial[rows[i].name[0] & 31] |= uint32_t{1} << i;
    }

    // The rows whose names may start at the byte after a `<`.
    uint32_t candidates(uint8_t byte) const { return isAsciiLetter(byte) ? rowsByInitial[byte & 31] : 0; }

    // The end tags of the rows, in their order, for one walk.
    std::vector<EndTagName> endTagNames() const {
        std::vector<EndTagName> names;
        names.reserve(rows.size());
        for (const ElementRow<Record>& row : rows) names.push_back(Scanner::endTagName(row.name));
        return names;
    }
};

template <typename Record>
ElementRow<Record> textRow(IsTag isTag, std::u16string name, RecordText Record::*field) {
    return {isTag, std::move(name), Reader::Text, field};
}

template <typename Record>
ElementRow<Record> readerRow(IsTag isTag, std::u16string name, Reader reader) {
    return {isTag, std::move(name), reader, nullptr};
}

using M = Scanner;

const ElementTable<Typ_RSS20Info>& channelRows() {
    using C = Typ_RSS20Info;
    static const ElementTable<C> rows{
        textRow<C>(&M::Fnc_IsTagTitle, u"title", &C::title),
        textRow<C>(&M::Fnc_IsTagLink, u"link", &C::link),
        textRow<C>(&M::Fnc_IsTagDescription, u"description", &C::description),
        textRow<C>(&M::Fnc_IsTagLanguage, u"language", &C::language),
        textRow<C>(&M::Fnc_IsTagCopyright, u"copyright", &C::copyright),
        textRow<C>(&M::Fnc_IsTagManagingEditor, u"managingEditor", &C::managingEditor),
        textRow<C>(&M::Fnc_IsTagWebMaster, u"webMaster", &C::webMaster),
        textRow<C>(&M::Fnc_IsTagPubDate, u"pubDate", &C::pubDate),
        textRow<C>(&M::Fnc_IsTagLastBuildDate, u"lastBuildDate", &C::lastBuildDate),
        readerRow<C>(&M::Fnc_IsTagCategory, u"category", Reader::Category),
        textRow<C>(&M::Fnc_IsTagGenerator, u"generator", &C::generator),
        textRow<C>(&M::Fnc_IsTagDocs, u"docs", &C::docs),
        readerRow<C>(&M::Fnc_IsTagCloud, u"cloud", Reader::Cloud),
        textRow<C>(&M::Fnc_IsTagTtl, u"ttl", &C::ttl),
        textRow<C>(&M::Fnc_IsTagRating, u"rating", &C::rating),
        readerRow<C>(&M::Fnc_IsTagSkipHours, u"skipHours", Reader::SkipHours),
        readerRow<C>(&M::Fnc_IsTagSkipDays, u"skipDays", Reader::SkipDays),
    };
    return rows;
}

const ElementTable<Typ_RSS20Item>& itemRows() {
    using I = Typ_RSS20Item;
    static const ElementTable<I> rows{
        textRow<I>(&M::Fnc_IsTagTitle, u"title", &I::title),
        textRow<I>(&M::Fnc_IsTagLink, u"link", &I::link),
        textRow<I>(&M::Fnc_IsTagDescription, u"description", &I::description),
        textRow<I>(&M::Fnc_IsTagAuthor, u"author", &I::author),
        readerRow<I>(&M::Fnc_IsTagCategory, u"category", Reader::Category),
        textRow<I>(&M::Fnc_IsTagComments, u"comments", &I::comments),
        readerRow<I>(&M::Fnc_IsTagEnclosure, u"enclosure", Reader::Enclosure),
        readerRow<I>(&M::Fnc_IsTagGuid, u"guid", Reader::Guid),
        textRow<I>(&M::Fnc_IsTagPubDate, u"pubDate", &I::pubDate),
        readerRow<I>(&M::Fnc_IsTagSource, u"source", Reader::Source),
    };
    return rows;
}

// The image's texts: 1 url, 2 title, 3 link, 4 width, 5 height, 6 description.
const ElementTable<Typ_Text6>& imageRows() {
    using T = Typ_Text6;
    static const ElementTable<T> rows{
        textRow<T>(&M::Fnc_IsTagUrl, u"url", &T::text1),
        textRow<T>(&M::Fnc_IsTagTitle, u"title", &T::text2),
        textRow<T>(&M::Fnc_IsTagLink, u"link", &T::text3),
        textRow<T>(&M::Fnc_IsTagWidth, u"width", &T::text4),
        textRow<T>(&M::Fnc_IsTagHeight, u"height", &T::text5),
        textRow<T>(&M::Fnc_IsTagDescription, u"description", &T::text6),
    };
    return rows;
}

const ElementTable<Typ_RSS20TextInput>& textinputRows() {
    using T = Typ_RSS20TextInput;
    static const ElementTable<T> rows{
        textRow<T>(&M::Fnc_IsTagTitle, u"title", &T::title),
        textRow<T>(&M::Fnc_IsTagDescription, u"description", &T::description),
        textRow<T>(&M::Fnc_IsTagName, u"name", &T::name),
        textRow<T>(&M::Fnc_IsTagLink, u"link", &T::link),
    };
    return rows;
}

// ---- Bytes -----------------------------------------------------------------------------------------

// Whether a tag whose name (after the `<`, or the `/` of an end tag) begins with `letter` may start
// at the `<` at p. Most tags fail here, which spares asking their recognizers, which decide.
bool mayStart(ByteView bytes, int32_t p, char letter) {
    return p + 1 < bytes.length && asciiMatches(bytes.data[p + 1], static_cast<uint8_t>(letter));
}

using markup::nameEndsAt;

// An item start tag that is closed: `<item>`, `<item/>`, or `<item` with attributes. Asked at every
// `<`, where it nearly always fails on the first letter: inlined, that test costs the caller one
// compare (called, the returned record went through the stack and stalled the load that read it).
[[gnu::always_inline]] inline markup::StartTag itemStartAt(ByteView bytes, int32_t p) {
    return mayStart(bytes, p, 'i') ? markup::startTagNamed(bytes, p, "item") : markup::StartTag{};
}

// The first `<` at or after `from` that an `i` (either case), `!` or `?` follows, or -1: the only `<`
// that may start an item or a comment, CDATA section, processing instruction or declaration. Eight
// bytes are looked at a time, with the eight after each, so that the tags between are not visited.
int32_t nextItemOrOpaqueStart(ByteView bytes, int32_t from) {
    int32_t p = std::max(from, 0);
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kEach = 0x0101010101010101;
        for (; p + 9 <= bytes.length; p += 8) {
            uint64_t word;
            uint64_t next;  // the byte after each byte of word
            std::memcpy(&word, bytes.data + p, sizeof word);
            std::memcpy(&next, bytes.data + p + 1, sizeof next);
            const uint64_t marks = zeroBytes((next | (kEach * 0x20)) ^ (kEach * 'i')) |
                                   zeroBytes(next ^ (kEach * '!')) | zeroBytes(next ^ (kEach * '?'));
            const uint64_t starts = zeroBytes(word ^ (kEach * '<')) & marks;
            if (starts != 0) return p + std::countr_zero(starts) / 8;
        }
    }
    for (; p + 1 < bytes.length; ++p) {
        const uint8_t next = bytes.data[p + 1];
        if (bytes.data[p] == '<' && (asciiMatches(next, 'i') || next == '!' || next == '?')) return p;
    }
    return kNone;
}

}  // namespace

// ---- State of one walk -------------------------------------------------------------------------------

struct Rss20Parser::WalkState {
    ByteView bytes;
    bool inChannel = false;
    bool inItem = false;
    bool inImage = false;
    bool inTextinput = false;
    int32_t itemNumber = 0;  // item start tags passed; the current item is entry itemNumber - 1
    // The start of the last call of each reader whose field is still to be filled.
    std::array<int32_t, static_cast<size_t>(Reader::Count)> channelReads;
    std::array<int32_t, static_cast<size_t>(Reader::Count)> itemReads;
    Typ_RSS20Item strayItem;                      // takes an item's texts should its number ever lie outside the array
    RecordArray<Typ_RSS20Item>::Spare spareItem;  // the record each item is filled in, until packed
    ElementKeeper keeper;
    ElementKeeper::Parent channelKept, itemKept, imageKept, textinputKept;
    std::vector<EndTagName> channelNames = channelRows().endTagNames(), itemNames = itemRows().endTagNames(),
                            imageNames = imageRows().endTagNames(), textinputNames = textinputRows().endTagNames();
    EndTagName skipHoursEndTag{"skipHours"}, skipDaysEndTag{"skipDays"};
    bool rootSeen = false;

    explicit WalkState(const Scanner& scan) : keeper(scan) {
        channelReads.fill(kNone);
        itemReads.fill(kNone);
    }
};

// ---- The parse ---------------------------------------------------------------------------------------

Rss20Parser::Rss20Parser(const Scanner& scan, Typ_RSS20Info& document) : scan_(scan), document_(document) {}

Rss20Parser::~Rss20Parser() = default;

bool Rss20Parser::parse() {
    try {
        walk_ = std::make_unique<WalkState>(scan_);
        hourPairs_.reset();
        walk_->bytes = scan_.bytes();
        const ByteView bytes = walk_->bytes;

        Typ_RSS20Info& document = document_;
        document = Typ_RSS20Info{};
        // Every item start tag of the file counts, wherever it stands outside comments, CDATA sections
        // and processing instructions; the walk never grows the array.
        int32_t itemStarts = 0;
        for (int32_t p = nextItemOrOpaqueStart(bytes, 0); p != kNone; p = nextItemOrOpaqueStart(bytes, p + 1)) {
            if (const int32_t opaque = markup::opaqueEnd(bytes, p); opaque != kNoPosition)
                p = opaque;
            else if (itemStartAt(bytes, p).found())
                ++itemStarts;
        }
        document.items.resize(static_cast<size_t>(std::max(itemStarts, 1)));
        document.itemCount = itemStarts;
    } catch (...) {
        return false;
    }

    bool completed = true;
    try {
        walk();
    } catch (...) {
        completed = false;
    }
    try {
        completeItemReads();
        completeChannelReads();
        closeOpenParents();
    } catch (...) {
        completed = false;
    }
    return completed;
}

void Rss20Parser::walk() {
    WalkState& w = *walk_;
    for (int32_t p = nextLessThan(w.bytes, 0); p != kNone;) {
        int32_t last = p;  // the walk goes on after this position
        if (const int32_t opaque = markup::opaqueEnd(w.bytes, p); opaque != kNoPosition) {
            last = opaque;
        } else if (!w.inChannel) {
            // The root's and the channel's namespace declarations may be what kept elements use.
            if (!w.rootSeen && markup::isElementStart(w.bytes, p)) {
                w.rootSeen = true;
                w.keeper.noteDeclarations(p);
            }
            w.inChannel = scan_.Fnc_IsTagChannel(p, kOpeningTag);
            if (w.inChannel) w.keeper.noteDeclarations(p);
        } else {
            // Everything after the first channel end tag is ignored.
            if (mayStart(w.bytes, p, '/') && scan_.Fnc_IsTagChannel(p, kClosingTag)) return;
            last = std::max(stepInChannel(p), p);
        }
        p = last < w.bytes.length - 1 ? nextLessThan(w.bytes, last + 1) : kNone;
    }
}

int32_t Rss20Parser::stepInChannel(int32_t p) {
    WalkState& w = *walk_;
    Typ_RSS20Info& document = document_;
    if (w.inItem) return stepInItem(p);
    const bool endTag = mayStart(w.bytes, p, '/');
    if (const markup::StartTag item = itemStartAt(w.bytes, p); item.found()) {
        if (item.hasAttributes) w.keeper.noteDeclarations(p);
        w.inItem = !item.empty;
        ++w.itemNumber;
        return item.end;
    }
    if (w.inImage) {
        if (endTag && scan_.Fnc_IsTagImage(p, kClosingTag)) {
            w.inImage = false;
            return p + 6;
        }
        return readElement(
            p, imageRows(), w.imageNames, [&](bool) { return &document.image; }, w.imageKept);
    }
    if (mayStart(w.bytes, p, 'i') && scan_.Fnc_IsTagImage(p, kOpeningTag)) {
        w.inImage = true;
        return p + 5;
    }
    if (w.inTextinput) {
        if (endTag && scan_.Fnc_IsTagTextinput(p, kClosingTag)) {
            w.inTextinput = false;
            return p + 9;
        }
        return readElement(
            p, textinputRows(), w.textinputNames, [&](bool) { return &document.textinput; }, w.textinputKept);
    }
    if (mayStart(w.bytes, p, 't') && scan_.Fnc_IsTagTextinput(p, kOpeningTag)) {
        w.inTextinput = true;
        return p + 9;
    }
    return readElement(
        p, channelRows(), w.channelNames, [&](bool) { return &document; }, w.channelKept);
}

int32_t Rss20Parser::stepInItem(int32_t p) {
    if (mayStart(walk_->bytes, p, '/')) {
        if (const int32_t close = markup::endTagClose(walk_->bytes, p, "item"); close != kNoPosition) {
            closeItem();
            return close;
        }
    }
    // An item start inside an item is no child of it; the walk passes it as it always has.
    if (itemStartAt(walk_->bytes, p).found()) return p;
    return readElement(
        p, itemRows(), walk_->itemNames,
        [this](bool create) -> Typ_RSS20Item* {
            const std::optional<size_t> index = currentItemIndex();
            if (!index) return &walk_->strayItem;
            RecordArray<Typ_RSS20Item>& items = document_.items;
            return create || items.isHeld(*index) ? &items.hold(*index, walk_->spareItem) : nullptr;
        },
        walk_->itemKept);
}

void Rss20Parser::closeItem() {
    completeItemReads();
    WalkState& w = *walk_;
    Typ_KeptElements kept;
    w.keeper.close(w.itemKept, kept);
    const std::optional<size_t> index = currentItemIndex();
    if (!kept.elements.empty()) {
        Typ_RSS20Item& item = index ? document_.items.hold(*index, w.spareItem) : w.strayItem;
        ElementKeeper::moveInto(item.kept, std::move(kept));
    }
    // A finished item is packed: a feed holds thousands, each with a few of its many fields.
    if (index) document_.items.pack(*index, w.spareItem);
    w.inItem = false;
}

// The parents still open when the walk ends close there; then the root's declarations that the
// kept elements need are noted.
void Rss20Parser::closeOpenParents() {
    if (!walk_) return;
    WalkState& w = *walk_;
    if (w.inItem) closeItem();
    Typ_RSS20Info& document = document_;
    w.keeper.close(w.imageKept, document.imageKept);
    w.keeper.close(w.textinputKept, document.textinput.kept);
    w.keeper.close(w.channelKept, document.kept);
    document.keptNamespaces = w.keeper.namespacesUsed();
}

// The first row whose recognizer answers at p is read (`names` are the rows' end tags); gives the
// position the walk goes on after (p itself when no row answers). `recordOf(create)` gives the record
// a text goes to; without `create` it may answer none, as an item without storage does: an empty
// text changes nothing there, so an item that receives no text keeps its entry without storage.
//
// An element that no row takes is kept whole, and the walk goes on after it; so is an earlier
// occurrence of an element that a row takes.
template <typename Table, typename RecordOf>
int32_t Rss20Parser::readElement(int32_t p, const Table& table, std::vector<EndTagName>& names, RecordOf recordOf,
                                 ElementKeeper::Parent& kept) {
    const ByteView bytes = walk_->bytes;
    if (p + 1 >= bytes.length) return p;
    for (uint32_t rows = table.candidates(bytes.data[p + 1]); rows != 0; rows &= rows - 1) {
        const auto rowIndex = static_cast<size_t>(std::countr_zero(rows));
        const auto& row = table.rows[rowIndex];
        if (!(scan_.*row.isTag)(p)) continue;
        if (!nameEndsAt(bytes, p + 1 + static_cast<int32_t>(row.name.size()))) continue;
        walk_->keeper.held(kept, rowIndex, p);
        if (row.reader != Reader::Text) {
            deferRead(row.reader, p);
            return readerEnd(row.reader, p);
        }
        // The text reader starts at the last letter of the name and stops at the `<` of the end tag.
        std::u16string text;
        int32_t end = p;
        scan_.Fnc_GetElementText(p + static_cast<int32_t>(row.name.size()), names.at(rowIndex), text, end);
        if (auto* record = recordOf(!text.empty())) record->*row.text = std::move(text);
        return end;
    }
    if (markup::isElementStart(bytes, p)) {
        if (const int32_t end = walk_->keeper.keep(kept, p); end != kNoPosition) return end;
    }
    return p;
}

std::optional<size_t> Rss20Parser::currentItemIndex() const {
    const Typ_RSS20Info& document = document_;
    const int64_t index = int64_t{walk_->itemNumber} - 1;
    const int64_t inUse = std::min<int64_t>(document.itemCount, static_cast<int64_t>(document.items.size()));
    if (index < 0 || index >= inUse) return std::nullopt;
    return static_cast<size_t>(index);
}

Typ_RSS20Item* Rss20Parser::currentItem() {
    const std::optional<size_t> index = currentItemIndex();
    return index ? &document_.items.hold(*index, walk_->spareItem) : nullptr;
}

// ---- Deferred element readers ----------------------------------------------------------------------

void Rss20Parser::deferRead(Reader reader, int32_t start) {
    auto& reads = walk_->inItem ? walk_->itemReads : walk_->channelReads;
    reads[static_cast<size_t>(reader)] = start;
}

void Rss20Parser::completeItemReads() {
    if (!walk_) return;
    auto& reads = walk_->itemReads;
    Typ_RSS20Item* item = nullptr;
    int32_t end = 0;
    for (size_t r = 0; r < reads.size(); ++r) {
        const int32_t start = reads[r];
        reads[r] = kNone;
        if (start == kNone) continue;
        if (!item) item = currentItem();
        if (!item) continue;
        switch (static_cast<Reader>(r)) {
            case Reader::Category: Fnc_ReadRSS20Category(start, item->category, end); break;
            case Reader::Enclosure: Fnc_ReadRSS20Enclosure(start, item->enclosure, end); break;
            case Reader::Guid: Fnc_ReadRSS20Guid(start, item->guid, end); break;
            case Reader::Source: Fnc_ReadRSS20Source(start, item->source, end); break;
            default: break;
        }
    }
}

void Rss20Parser::completeChannelReads() {
    if (!walk_) return;
    auto& reads = walk_->channelReads;
    Typ_RSS20Info& document = document_;
    int32_t end = 0;
    for (size_t r = 0; r < reads.size(); ++r) {
        const int32_t start = reads[r];
        reads[r] = kNone;
        if (start == kNone) continue;
        switch (static_cast<Reader>(r)) {
            case Reader::Category: Fnc_ReadRSS20Category(start, document.category, end); break;
            case Reader::Cloud: Fnc_ReadRSS20Cloud(start, document.cloud, end); break;
            case Reader::SkipHours: Fnc_ReadRSS20SkipHours(start, document.skipHours, end); break;
            case Reader::SkipDays: Fnc_ReadRSS20SkipDays(start, document.skipDays, end); break;
            default: break;
        }
    }
}

// Where each reader lets the walk go on, without reading its values. Each answer is the LngPara_End
// its reader gives; the searches are remembered, so asking again from a later start is cheap.
int32_t Rss20Parser::readerEnd(Reader reader, int32_t start) {
    switch (reader) {
        case Reader::Category:
        case Reader::Guid:
        case Reader::Source: return contentReaderEnd(start);
        case Reader::Cloud:
        case Reader::Enclosure: return startTagReaderEnd(start);
        case Reader::SkipHours: return skipHoursEnd(start);
        case Reader::SkipDays: return skipDaysEnd(start);
        default: return start;
    }
}

// The byte before the first `<` after the start tag's `>` that starts no CDATA section.
int32_t Rss20Parser::contentReaderEnd(int32_t start) {
    const int32_t tagEnd = scan_.nextByte(start, '>');
    if (tagEnd == kNone) return start;
    const int32_t end = rss20::contentEnd(walk_->bytes, tagEnd + 1);
    return end == kNone ? start : end - 1;
}

int32_t Rss20Parser::startTagReaderEnd(int32_t start) {
    const int32_t tagEnd = scan_.nextByte(start, '>');
    return tagEnd == kNone ? start : tagEnd;
}

int32_t Rss20Parser::skipHoursEnd(int32_t start) {
    const int32_t endTag = endTagAt(start, walk_->skipHoursEndTag);
    if (endTag == kNone) return start;
    if (!hourPairs_) hourPairs_ = std::make_unique<HourPairs>(walk_->bytes);
    if (hourPairs_->failsBefore(start, endTag)) return start;
    return endTag + 10;  // the last byte of "</skipHours"
}

int32_t Rss20Parser::skipDaysEnd(int32_t start) {
    const int32_t endTag = endTagAt(start, walk_->skipDaysEndTag);
    return endTag == kNone ? start : endTag + 9;  // the last byte of "</skipDays"
}

// The `<` of the first complete "</name" at or after `from`.
int32_t Rss20Parser::endTagAt(int32_t from, EndTagName& name) {
    const EndTagSearch found = scan_.index().nextEndTag(scan_.bytes(), from, name);
    return found.outcome == EndTagSearch::Outcome::Found ? found.position : kNone;
}

}  // namespace rssex
