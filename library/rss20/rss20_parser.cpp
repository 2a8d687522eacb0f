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
#include "rss20/rss20_parser.hpp"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "scan/byte_match.hpp"
#include "core/text.hpp"
#include "scan/scanner.hpp"
#include "scan/white_space.hpp"

namespace rssex {

namespace {

using Reader = Rss20Parser::Reader;
using IsTag = bool (Scanner::*)(const int32_t&) const;

constexpr int32_t kNone = -1;

// One row of an element table: the recognizer, the element's name as the recognizer and the end tag
// spell it, and either the text field it fills or the reader that takes it.
template <typename Record>
struct ElementRow {
    IsTag isTag;
    std::u16string name;
    Reader reader;
    std::u16string Record::*text = nullptr;
};

bool isAsciiLetter(uint8_t byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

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
};

template <typename Record>
ElementRow<Record> textRow(IsTag isTag, std::u16string name, std::u16string Record::*field) {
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

int32_t nextLessThan(ByteView bytes, int32_t from) {
    if (from < 0 || from >= bytes.length) return kNone;
    const void* hit = std::memchr(bytes.data + from, '<', static_cast<size_t>(bytes.length - from));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data) : kNone;
}

// Whether a tag whose name (after the `<`, or the `/` of an end tag) begins with `letter` may start
// at the `<` at p. Most tags fail here, which spares asking their recognizers, which decide.
bool mayStart(ByteView bytes, int32_t p, char letter) {
    return p + 1 < bytes.length && asciiMatches(bytes.data[p + 1], static_cast<uint8_t>(letter));
}

// A pattern that would run past the last byte is not there.
bool spells(ByteView bytes, int64_t pos, std::string_view pattern) {
    return spellsAt(bytes, pos, pattern) == Spelled::Yes;
}


// The number an hour element's digits stand for, leading zeros allowed; none for no digits or a
// number beyond a 32-bit integer.
std::optional<int32_t> hourNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    const std::string_view significant = digits.substr(first);
    if (significant.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (const char digit : significant) value = value * 10 + (digit - '0');
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The index of the first entry of a sorted array for which `before` is false. The walk asks with
// growing values, so the answer is searched forward from the previous one (one pass over the array
// for the whole walk); a query that goes back starts over with a binary search.
template <typename Entry, typename Before>
size_t firstNotBefore(const std::vector<Entry>& sorted, size_t& cursor, Before before) {
    if (cursor > sorted.size() || (cursor > 0 && !before(sorted[cursor - 1])))
        cursor = static_cast<size_t>(std::partition_point(sorted.begin(), sorted.end(), before) - sorted.begin());
    while (cursor < sorted.size() && before(sorted[cursor])) ++cursor;
    return cursor;
}

// ---- Attributes of a start tag ---------------------------------------------------------------------

// One attribute being looked for: where its value starts once the attribute is met, and the last byte
// of the value once a double quote or `>` has ended it.
struct AttributeScan {
    std::string_view name;
    int32_t valueStart = kNone;
    int32_t valueEnd = kNone;
    bool ended = false;
};

// The attribute `name` stands after the white byte at q and is followed by `=`. Its value starts
// after the `=`, or after a double quote right behind it.
int32_t attributeValueStart(ByteView bytes, int32_t q, std::string_view name) {
    if (!isWhiteByte(bytes.data[q])) return kNone;
    const int64_t equals = int64_t{q} + 1 + static_cast<int64_t>(name.size());
    if (!spells(bytes, q + 1, name) || equals >= bytes.length || bytes.data[equals] != '=') return kNone;
    int64_t start = equals + 1;
    if (start < bytes.length && bytes.data[start] == '"') ++start;
    return static_cast<int32_t>(start);
}

// Inside a start tag only a white byte (where an attribute may start), a double quote or a `>` (where a
// value or the tag may end) can change anything; every other byte is passed over.
constexpr std::array<bool, 256> kTagEventBytes = [] {
    std::array<bool, 256> events{};
    for (const uint8_t byte : {uint8_t{9}, uint8_t{10}, uint8_t{13}, uint8_t{32}, uint8_t{'"'}, uint8_t{'>'}})
        events[byte] = true;
    return events;
}();

int32_t nextTagEvent(ByteView bytes, int32_t from) {
    int32_t q = from;
    while (q < bytes.length && !kTagEventBytes[bytes.data[q]]) ++q;
    return q;
}

// One position of a start tag. The attributes are tried in order, each until its value has ended,
// and the first that starts or ends here settles the position.
template <size_t N>
void scanAttributesAt(ByteView bytes, int32_t q, std::array<AttributeScan, N>& attributes) {
    for (AttributeScan& attribute : attributes) {
        if (attribute.ended) continue;
        if (attribute.valueStart == kNone) {
            attribute.valueStart = attributeValueStart(bytes, q, attribute.name);
            if (attribute.valueStart != kNone) return;
        } else if (q >= attribute.valueStart && (bytes.data[q] == '"' || bytes.data[q] == '>')) {
            attribute.valueEnd = q - 1;
            attribute.ended = true;
            return;
        }
    }
}

// ---- Day names -------------------------------------------------------------------------------------

constexpr std::array<std::u16string_view, 7> kDayNames{u"MONDAY", u"TUESDAY",  u"WEDNESDAY", u"THURSDAY",
                                                        u"FRIDAY", u"SATURDAY", u"SUNDAY"};

// The day a day element's text names: compared in upper case after one line break is taken off each
// end, so spaces around the name make it name no day.
std::optional<size_t> dayIndex(const std::string& collected) {
    std::u16string text;
    text.reserve(collected.size());
    for (const char c : collected) {
        const auto byte = static_cast<uint8_t>(c);
        text += static_cast<char16_t>(byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
    }
    const std::u16string name = Scanner::Fnc_TrimLineBreaks(text);
    for (size_t day = 0; day < kDayNames.size(); ++day)
        if (name == kDayNames[day]) return day;
    return std::nullopt;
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
    Typ_RSS20Item strayItem;  // takes an item's texts should its number ever lie outside the array

    WalkState() {
        channelReads.fill(kNone);
        itemReads.fill(kNone);
    }
};

// The hour elements of the whole buffer, paired the way the skipHours reader pairs them: an
// "<hour>" met while no hour is open opens one, and the next "</hour>" closes it and converts the
// digits between. A reader starting outside every pair meets exactly these pairs; one starting inside
// a pair opens at the next "<hour>" (if one comes before the close), meets the same "</hour>" with the
// digits after its own opening, and from there on meets these pairs again. So whether a reader fails
// before its end tag is a question of the pair it starts in and of the invalid pairs after it.
struct Rss20Parser::HourPairs {
    struct Pair {
        int32_t open;
        int32_t close;  // kNone: never closed
    };
    std::vector<int32_t> opens;  // every "<hour>", in order
    std::vector<Pair> pairs;
    std::vector<int32_t> invalidCloses;  // closes of the pairs whose digits make no hour number

    // The digits of one pair (positions, and from each the first non-zero one), for readers that
    // open inside it; built when first asked.
    int32_t digitsOfPair = kNone;
    std::vector<int32_t> digitPositions;
    std::vector<char> digits;
    std::vector<int32_t> firstNonZero;

    // Where the previous question was answered in each array.
    size_t pairCursor = 0;
    size_t openCursor = 0;
    size_t invalidCursor = 0;
    size_t digitCursor = 0;

    explicit HourPairs(ByteView bytes) {
        bool open = false;
        int32_t openAt = kNone;
        for (int32_t p = nextLessThan(bytes, 0); p != kNone; p = nextLessThan(bytes, p + 1)) {
            if (spells(bytes, p, "<hour>")) {
                opens.push_back(p);
                if (!open) open = true, openAt = p;
            } else if (open && spells(bytes, p, "</hour>")) {
                pairs.push_back({openAt, p});
                if (!hourNumber(digitsBetween(bytes, openAt, p))) invalidCloses.push_back(p);
                open = false;
            }
        }
        if (open) pairs.push_back({openAt, kNone});
    }

    static std::string digitsBetween(ByteView bytes, int32_t open, int32_t close) {
        std::string found;
        for (int32_t q = open + 1; q < close; ++q)
            if (isAsciiDigit(bytes.data[q])) found += static_cast<char>(bytes.data[q]);
        return found;
    }

    // Whether a skipHours reader starting at `start`, whose end tag is at `endTag`, meets an hour it
    // cannot convert before it.
    bool failsBefore(ByteView bytes, int32_t start, int32_t endTag) {
        const size_t index = firstNotBefore(pairs, pairCursor, [&](const Pair& pair) {
            return pair.close != kNone && pair.close < start;
        });
        if (index == pairs.size()) return false;
        const Pair& first = pairs[index];
        if (first.close == kNone || first.close > endTag) return false;
        int32_t laterCloses = first.close;  // invalid pairs from this close on are met in full
        if (first.open < start) {
            laterCloses = first.close + 1;
            const size_t ownOpen = firstNotBefore(opens, openCursor, [&](int32_t open) { return open < start; });
            if (ownOpen < opens.size() && opens[ownOpen] < first.close &&
                !tailIsHourNumber(bytes, static_cast<int32_t>(index), opens[ownOpen]))
                return true;
        }
        const size_t invalid =
            firstNotBefore(invalidCloses, invalidCursor, [&](int32_t close) { return close < laterCloses; });
        return invalid < invalidCloses.size() && invalidCloses[invalid] < endTag;
    }

    // The digits of pair `index` after position `from` make an hour number.
    bool tailIsHourNumber(ByteView bytes, int32_t index, int32_t from) {
        if (digitsOfPair != index) collectDigits(bytes, index);
        const size_t k = firstNotBefore(digitPositions, digitCursor, [&](int32_t digit) { return digit <= from; });
        if (k == digits.size()) return false;  // no digit after its own "<hour>"
        // Leading zeros are skipped first, so a long run of digits costs nothing to judge.
        const auto significant = static_cast<size_t>(firstNonZero[k]);
        if (significant == digits.size()) return true;
        return hourNumber(std::string_view(digits.data() + significant, digits.size() - significant)).has_value();
    }

    void collectDigits(ByteView bytes, int32_t index) {
        const Pair& pair = pairs[static_cast<size_t>(index)];
        digitPositions.clear();
        digits.clear();
        for (int32_t q = pair.open + 1; q < pair.close; ++q) {
            if (!isAsciiDigit(bytes.data[q])) continue;
            digitPositions.push_back(q);
            digits.push_back(static_cast<char>(bytes.data[q]));
        }
        firstNonZero.assign(digits.size() + 1, static_cast<int32_t>(digits.size()));
        for (size_t k = digits.size(); k-- > 0;)
            firstNonZero[k] = digits[k] != '0' ? static_cast<int32_t>(k) : firstNonZero[k + 1];
        digitsOfPair = index;
        digitCursor = 0;
    }
};

// ---- The parse ---------------------------------------------------------------------------------------

Rss20Parser::Rss20Parser(const Scanner& scan, Typ_RSS20Info& document) : scan_(scan), document_(document) {}

Rss20Parser::~Rss20Parser() = default;

bool Rss20Parser::parse() {
    try {
        walk_ = std::make_unique<WalkState>();
        hourPairs_.reset();
        walk_->bytes = scan_.bytes();
        const ByteView bytes = walk_->bytes;

        Typ_RSS20Info& document = document_;
        document = Typ_RSS20Info{};
        // Every "<item>" of the file counts, wherever it stands; the walk never grows the array.
        int32_t itemStarts = 0;
        for (int32_t p = nextLessThan(bytes, 0); p != kNone; p = nextLessThan(bytes, p + 1))
            if (mayStart(bytes, p, 'i') && scan_.Fnc_IsTagItem(p, kExactOpeningTag)) ++itemStarts;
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
    } catch (...) {
        completed = false;
    }
    return completed;
}

void Rss20Parser::walk() {
    WalkState& w = *walk_;
    for (int32_t p = nextLessThan(w.bytes, 0); p != kNone;) {
        int32_t last = p;  // the walk goes on after this position
        if (!w.inChannel) {
            w.inChannel = scan_.Fnc_IsTagChannel(p, kOpeningTag);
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
    if (mayStart(w.bytes, p, 'i') && scan_.Fnc_IsTagItem(p, kExactOpeningTag)) {
        w.inItem = true;
        ++w.itemNumber;
        return p + 5;
    }
    if (w.inImage) {
        if (endTag && scan_.Fnc_IsTagImage(p, kClosingTag)) {
            w.inImage = false;
            return p + 6;
        }
        return readElement(p, imageRows(), [&](bool) { return &document.image; });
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
        return readElement(p, textinputRows(), [&](bool) { return &document.textinput; });
    }
    if (mayStart(w.bytes, p, 't') && scan_.Fnc_IsTagTextinput(p, kOpeningTag)) {
        w.inTextinput = true;
        return p + 9;
    }
    return readElement(p, channelRows(), [&](bool) { return &document; });
}

int32_t Rss20Parser::stepInItem(int32_t p) {
    if (mayStart(walk_->bytes, p, '/') && scan_.Fnc_IsTagItem(p, kClosingTag)) {
        completeItemReads();
        walk_->inItem = false;
        return p + 5;
    }
    return readElement(p, itemRows(), [this](bool create) -> Typ_RSS20Item* {
        const std::optional<size_t> index = currentItemIndex();
        if (!index) return &walk_->strayItem;
        RecordArray<Typ_RSS20Item>& items = document_.items;
        return create || items.isHeld(*index) ? &items[*index] : nullptr;
    });
}

// The first row whose recognizer answers at p is read; gives the position the walk goes on after (p
// itself when no row answers). `recordOf(create)` gives the record a text goes to; without `create`
// it may answer none, as an item without storage does: an empty text changes nothing there, so an
// item that receives no text keeps its entry without storage.
template <typename Table, typename RecordOf>
int32_t Rss20Parser::readElement(int32_t p, const Table& table, RecordOf recordOf) {
    const ByteView bytes = walk_->bytes;
    if (p + 1 >= bytes.length) return p;
    for (uint32_t rows = table.candidates(bytes.data[p + 1]); rows != 0; rows &= rows - 1) {
        const auto& row = table.rows[static_cast<size_t>(std::countr_zero(rows))];
        if (!(scan_.*row.isTag)(p)) continue;
        if (row.reader != Reader::Text) {
            deferRead(row.reader, p);
            return readerEnd(row.reader, p);
        }
        // The text reader starts at the last letter of the name and stops at the `<` of the end tag.
        std::u16string text;
        int32_t end = p;
        scan_.Fnc_GetElementText(p + static_cast<int32_t>(row.name.size()), row.name, text, end);
        if (auto* record = recordOf(!text.empty())) record->*row.text = std::move(text);
        return end;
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
    return index ? &document_.items[*index] : nullptr;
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

// The byte before the first `<` after the start tag's `>`.
int32_t Rss20Parser::contentReaderEnd(int32_t start) {
    const int32_t tagEnd = scan_.nextByte(start, '>');
    if (tagEnd == kNone) return start;
    const int32_t contentEnd = scan_.nextByte(tagEnd + 1, '<');
    return contentEnd == kNone ? start : contentEnd - 1;
}

int32_t Rss20Parser::startTagReaderEnd(int32_t start) {
    const int32_t tagEnd = scan_.nextByte(start, '>');
    return tagEnd == kNone ? start : tagEnd;
}

int32_t Rss20Parser::skipHoursEnd(int32_t start) {
    const int32_t endTag = endTagAt(start, "skipHours");
    if (endTag == kNone) return start;
    if (!hourPairs_) hourPairs_ = std::make_unique<HourPairs>(walk_->bytes);
    if (hourPairs_->failsBefore(walk_->bytes, start, endTag)) return start;
    return endTag + 10;  // the last byte of "</skipHours"
}

int32_t Rss20Parser::skipDaysEnd(int32_t start) {
    const int32_t endTag = endTagAt(start, "skipDays");
    return endTag == kNone ? start : endTag + 9;  // the last byte of "</skipDays"
}

// The `<` of the first complete "</name" at or after `from`.
int32_t Rss20Parser::endTagAt(int32_t from, const char* name) {
    const EndTagSearch found = scan_.index().nextEndTag(scan_.bytes(), from, name);
    return found.outcome == EndTagSearch::Outcome::Found ? found.position : kNone;
}

// ---- Element readers -------------------------------------------------------------------------------

namespace {

// What the category, guid and source readers take from their element: one attribute of the start tag
// and the content up to the first `<` after it.
struct ContentElement {
    AttributeScan attribute;
    int32_t contentStart = kNone;
    int32_t contentEnd = kNone;  // kNone: no `<` after the start tag
};

ContentElement scanContentElement(ByteView bytes, int32_t start, std::string_view attributeName) {
    ContentElement element;
    std::array<AttributeScan, 1> attribute{AttributeScan{attributeName}};
    for (int32_t q = nextTagEvent(bytes, start); q < bytes.length; q = nextTagEvent(bytes, q + 1)) {
        scanAttributesAt(bytes, q, attribute);
        if (bytes.data[q] == '>') {
            element.contentStart = q + 1;
            break;
        }
    }
    if (element.contentStart != kNone) {
        const int32_t contentEnd = nextLessThan(bytes, element.contentStart);
        if (contentEnd != kNone) element.contentEnd = contentEnd - 1;
    }
    element.attribute = attribute[0];
    return element;
}

// The attributes of a start tag that has no content worth reading; tagEnd is its `>`.
template <size_t N>
struct StartTag {
    std::array<AttributeScan, N> attributes;
    int32_t tagEnd = kNone;
};

template <size_t N>
StartTag<N> scanStartTag(ByteView bytes, int32_t start, const std::array<std::string_view, N>& names) {
    StartTag<N> tag;
    for (size_t i = 0; i < N; ++i) tag.attributes[i].name = names[i];
    for (int32_t q = nextTagEvent(bytes, start); q < bytes.length; q = nextTagEvent(bytes, q + 1)) {
        scanAttributesAt(bytes, q, tag.attributes);
        if (bytes.data[q] == '>') {
            tag.tagEnd = q;
            break;
        }
    }
    return tag;
}

// An attribute's value as text: empty when the attribute was not met or its value never ended.
std::u16string attributeText(const Scanner& lib, const AttributeScan& attribute) {
    if (!attribute.ended) return {};
    return Scanner::Fnc_TrimLineBreaks(lib.Fnc_BytesToText(attribute.valueStart, attribute.valueEnd));
}

std::u16string contentText(const Scanner& lib, const ContentElement& element) {
    if (element.contentEnd == kNone) return {};
    return lib.Fnc_BytesToText(element.contentStart, element.contentEnd);
}

// The guid and the source: 1 the content, taken as it is apart from one line break at each end; 2 the
// attribute.
bool readTextAndAttribute(const Scanner& lib, int32_t start, std::string_view attributeName, Typ_Text2& field,
                          int32_t& end) {
    end = start;
    if (start < 0) return false;
    try {
        const ContentElement element = scanContentElement(lib.bytes(), start, attributeName);
        Typ_Text2 value;
        value.text1 = Scanner::Fnc_TrimLineBreaks(contentText(lib, element));
        value.text2 = attributeText(lib, element.attribute);
        field = std::move(value);
        if (element.contentEnd != kNone) end = element.contentEnd;
        return true;
    } catch (...) {
        end = start;
        return false;
    }
}

}  // namespace

bool Rss20Parser::Fnc_ReadRSS20Category(const int32_t& LngPara_Start, Typ_RSS20CategoryList& TypPara_Category,
                                        int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    if (start < 0) return false;
    try {
        const ContentElement element = scanContentElement(scan_.bytes(), start, "domain");
        const std::u16string value =
            Scanner::Fnc_TrimLineBreaks(std::u16string(trimSpaces(contentText(scan_, element))));

        Typ_RSS20CategoryList category;
        category.domain = attributeText(scan_, element.attribute);
        if (value.find(u'/') != std::u16string::npos) {
            std::vector<std::u16string> parts;
            for (size_t from = 0;;) {
                const size_t slash = value.find(u'/', from);
                parts.push_back(value.substr(from, slash == std::u16string::npos ? slash : slash - from));
                if (slash == std::u16string::npos) break;
                from = slash + 1;
            }
            int32_t count = 0, upper = 0, lower = 0;
            Fnc_GetArrayBounds(parts, count, upper, lower, 1);
            for (int32_t i = lower; count > 0 && i <= upper; ++i) {
                std::u16string name(trimSpaces(parts[static_cast<size_t>(i)]));
                if (!name.empty()) category.names.push_back(std::move(name));
            }
        } else if (!value.empty()) {
            category.names.push_back(value);
        }
        category.nameCount = static_cast<int32_t>(category.names.size());
        if (category.names.empty()) category.names.emplace_back();  // the one blank entry of an empty list

        TypPara_Category = std::move(category);
        if (element.contentEnd != kNone) LngPara_End = element.contentEnd;
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

bool Rss20Parser::Fnc_ReadRSS20Guid(const int32_t& LngPara_Start, Typ_Text2& TypPara_Guid, int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readTextAndAttribute(scan_, start, "isPermaLink", TypPara_Guid, LngPara_End);
}

bool Rss20Parser::Fnc_ReadRSS20Source(const int32_t& LngPara_Start, Typ_Text2& TypPara_Source,
                                      int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    return readTextAndAttribute(scan_, start, "url", TypPara_Source, LngPara_End);
}

bool Rss20Parser::Fnc_ReadRSS20Cloud(const int32_t& LngPara_Start, Typ_RSS20Cloud& TypPara_Cloud,
                                     int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    if (start < 0) return false;
    try {
        static constexpr std::array<std::string_view, 5> kNames{"domain", "port", "path", "registerProcedure",
                                                                "protocol"};
        const StartTag<5> tag = scanStartTag(scan_.bytes(), start, kNames);
        Typ_RSS20Cloud cloud;
        cloud.domain = attributeText(scan_, tag.attributes[0]);
        cloud.port = attributeText(scan_, tag.attributes[1]);
        cloud.path = attributeText(scan_, tag.attributes[2]);
        cloud.registerProcedure = attributeText(scan_, tag.attributes[3]);
        cloud.protocol = attributeText(scan_, tag.attributes[4]);
        TypPara_Cloud = std::move(cloud);
        if (tag.tagEnd != kNone) LngPara_End = tag.tagEnd;
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

bool Rss20Parser::Fnc_ReadRSS20Enclosure(const int32_t& LngPara_Start, Typ_Text3& TypPara_Enclosure,
                                         int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    if (start < 0) return false;
    try {
        static constexpr std::array<std::string_view, 3> kNames{"url", "length", "type"};
        const StartTag<3> tag = scanStartTag(scan_.bytes(), start, kNames);
        Typ_Text3 enclosure;
        enclosure.text1 = attributeText(scan_, tag.attributes[0]);
        enclosure.text2 = attributeText(scan_, tag.attributes[1]);
        enclosure.text3 = attributeText(scan_, tag.attributes[2]);
        TypPara_Enclosure = std::move(enclosure);
        if (tag.tagEnd != kNone) LngPara_End = tag.tagEnd;
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

// Only the ASCII digits between "<hour>" and "</hour>" count; the hours are set as they are met, so a
// failure keeps those before it.
bool Rss20Parser::Fnc_ReadRSS20SkipHours(const int32_t& LngPara_Start, std::array<bool, 24>& BlnPara_SkipHours,
                                         int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    if (start < 0) return false;
    try {
        const ByteView bytes = scan_.bytes();
        BlnPara_SkipHours.fill(false);
        bool collecting = false;
        std::string digits;
        for (int32_t q = start; q < bytes.length; ++q) {
            if (spells(bytes, q, "</skipHours")) {
                LngPara_End = q + 10;
                return true;
            }
            if (collecting) {
                if (spells(bytes, q, "</hour>")) {
                    const std::optional<int32_t> hour = hourNumber(digits);
                    if (!hour) return false;
                    if (*hour <= 23) BlnPara_SkipHours[static_cast<size_t>(*hour)] = true;
                    collecting = false;
                }
                if (isAsciiDigit(bytes.data[q])) digits += static_cast<char>(bytes.data[q]);
            }
            if (!collecting && spells(bytes, q, "<hour>")) {
                digits.clear();
                collecting = true;
            }
        }
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

// A day's text is what follows the `>` of "<day>" up to the next `>` or "</day>".
bool Rss20Parser::Fnc_ReadRSS20SkipDays(const int32_t& LngPara_Start, std::array<bool, 7>& BlnPara_SkipDays,
                                        int32_t& LngPara_End) {
    const int32_t start = LngPara_Start;
    LngPara_End = start;
    if (start < 0) return false;
    try {
        const ByteView bytes = scan_.bytes();
        BlnPara_SkipDays.fill(false);
        bool collecting = false;
        std::string text;
        int greaterSigns = 0;
        for (int32_t q = start; q < bytes.length; ++q) {
            if (spells(bytes, q, "</skipDays")) {
                LngPara_End = q + 9;
                return true;
            }
            if (collecting) {
                if (spells(bytes, q, "</day>")) {
                    if (const auto day = dayIndex(text)) BlnPara_SkipDays[*day] = true;
                    text.clear();
                    collecting = false;
                }
                if (bytes.data[q] == '>')
                    ++greaterSigns;
                else if (greaterSigns == 1)
                    text += static_cast<char>(bytes.data[q]);
            }
            if (!collecting && spells(bytes, q, "<day>")) {
                text.clear();
                greaterSigns = 0;
                collecting = true;
            }
        }
        return true;
    } catch (...) {
        LngPara_End = start;
        return false;
    }
}

bool Rss20Parser::Fnc_GetArrayBounds(const std::vector<std::u16string>& StrPara_Array, int32_t& LngPara_Count,
                                     int32_t& LngPara_Upper, int32_t& LngPara_Lower, const int16_t& IntPara_Dimension) {
    (void)IntPara_Dimension;
    const auto count = static_cast<int32_t>(std::min<size_t>(StrPara_Array.size(), INT32_MAX));
    LngPara_Count = count;
    LngPara_Lower = 0;
    LngPara_Upper = count > 0 ? count - 1 : 0;
    return true;
}

}  // namespace rssex
