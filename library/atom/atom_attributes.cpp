// The readers of Atom start tags, on the attribute rules of scan/start_tag.hpp.
//
// Each attribute name counts at its first occurrence (so one reader's names never interfere with
// another's), and all names a reader wants are found in one pass over the tag. A tag that is never
// closed runs to the end of the buffer; there the answers are remembered per name, and the ends of
// tags and values go through the scanner's cache, because the walk asks again from the next position
// and must not scan the rest of the file each time.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "atom/atom_parser.hpp"
#include "load/host.hpp"
#include "scan/scanner.hpp"
#include "scan/start_tag.hpp"
#include "scan/white_space.hpp"

namespace rssex {
namespace {

constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

constexpr std::string_view kAttributeNames[] = {
    "version", "xmlns", "xml:lang", "rel",   "type", "length", "href", "hreflang",
    "title",   "term",  "scheme",   "label", "uri",  "src",    "mode",
};

// The names made ready to be compared a word at a time: the passes below ask at every `=` of a tag.
constexpr auto kPackedAttributeNames = [] {
    std::array<PackedPattern, std::size(kAttributeNames)> packed{};
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = packedPattern(kAttributeNames[i]);
    return packed;
}();

// The attribute numbered `name` stands between the white byte at `p` and the `=` right behind it.
[[gnu::always_inline]] inline bool namesAttribute(ByteView bytes, int32_t p, size_t name) {
    return isWhiteByte(bytes.data[p]) &&
           spellsAt(bytes, int64_t{p} + 1, kAttributeNames[name], kPackedAttributeNames[name]) == Spelled::Yes;
}

// Where the value of the attribute numbered `name`, found at the white byte `p` (namesAttribute said
// so, and the `=` stands right behind the name), starts.
int32_t valueStartOf(ByteView bytes, int32_t p, size_t name) {
    return valueStartAfterEquals(bytes, int64_t{p} + 1 + static_cast<int64_t>(kAttributeNames[name].size()));
}

// The bytes from `pos` spell `word` (ASCII letters in either case, anything else exactly).
bool spells(ByteView bytes, int64_t pos, std::string_view word) {
    if (pos < 0 || pos + static_cast<int64_t>(word.size()) > bytes.length) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (!asciiMatches(bytes.data[pos + static_cast<int64_t>(i)], static_cast<uint8_t>(word[i]))) return false;
    return true;
}

// The double quote or `>` ending a value that starts at `valueStart`, when one stands within a few
// bytes (most values are short); -1 otherwise, and the remembered search of the scan index answers.
int32_t nearbyValueEnd(ByteView bytes, int32_t valueStart) {
    constexpr int32_t kNearby = 64;
    if (valueStart < 0) return -1;
    const auto to = static_cast<int32_t>(std::min<int64_t>(bytes.length, int64_t{valueStart} + kNearby));
    for (int32_t p = valueStart; p < to; ++p)
        if (endsAttributeValue(bytes.data[p])) return p;
    return -1;
}

// Most attribute names and values are a few ASCII bytes, which read as themselves unless a character
// of the file stands behind one of them (see OriginalCharacters): such a text is widened in place,
// without the code page and without a std::u16string on the way.
class ShortAsciiText {
public:
    // The bytes from `start` to `end`, its last byte.
    [[gnu::always_inline]] ShortAsciiText(const Scanner& scan, int32_t start, int32_t end) {
        const ByteView bytes = scan.bytes();
        const int64_t count = int64_t{end} - start + 1;
        if (start < 0 || end >= bytes.length || count < 0 || count > kMaxSize) return;
        if (!scan.buffer().originals().within(start, end).empty()) return;
        uint8_t high = 0;
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t byte = bytes.data[start + i];
            high |= byte;
            units_[static_cast<size_t>(i)] = byte;
        }
        if (high < 0x80) size_ = static_cast<size_t>(count);
    }
    // False when the text is longer, outside the buffer, or not plain ASCII: the code page reads it.
    bool found() const { return size_ != kNotFound; }
    std::u16string_view view() const { return {units_.data(), size_}; }

private:
    static constexpr int64_t kMaxSize = 64;
    static constexpr size_t kNotFound = SIZE_MAX;
    std::array<char16_t, kMaxSize> units_;
    size_t size_ = kNotFound;
};

}  // namespace

AtomParser::AtomParser(const Scanner& scan, int16_t rootKind, std::vector<uint8_t>& dcPrefix, Typ_AtomInfo& document)
    : scan_(scan), rootKind_(rootKind), dcPrefix_(dcPrefix), document_(document) {}

bool AtomParser::isUnclosedFrom(int32_t start) { return tagCloseFrom(start) < 0; }

// The first `>` at or after `start`, or -1. Most tags end within a few bytes, where a plain search
// costs less than the bookkeeping of the scan index, which answers for a tag that runs on; past the
// buffer's last `>`, as every tag of a run of tags that are never closed is, no search is needed.
int32_t AtomParser::tagCloseFrom(int32_t start) {
    const ByteView bytes = scan_.bytes();
    bindTo(bytes);
    if (start > lastGreater_) return -1;
    constexpr int64_t kNearby = 64;
    if (start >= 0 && start < bytes.length) {
        const auto count = static_cast<size_t>(std::min<int64_t>(bytes.length - int64_t{start}, kNearby));
        if (const void* close = std::memchr(bytes.data + start, '>', count))
            return static_cast<int32_t>(static_cast<const uint8_t*>(close) - bytes.data);
    }
    return scan_.nextByte(start, '>');
}

AtomParser::StartTag AtomParser::startTagFrom(int32_t start) {
    const ByteView bytes = scan_.bytes();
    StartTag tag;
    tag.bytes = bytes;
    tag.start = start;
    tag.close = tagCloseFrom(start);
    tag.limit = tag.close >= 0 ? tag.close : bytes.length;
    return tag;
}

void AtomParser::rebind(ByteView bytes) {
    for (RememberedSearch& search : attributeSearches_) search.forget();
    boundData_ = bytes.data;
    boundLength_ = bytes.length;
    const auto last = [&](uint8_t byte) {
        const void* hit = bytes.length > 0 ? memrchr(bytes.data, byte, static_cast<size_t>(bytes.length)) : nullptr;
        return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data) : -1;
    };
    lastGreater_ = last('>');
    lastValueEnd_ = std::max(lastGreater_, last('"'));
}

RecordText AtomParser::valueFrom(ByteView bytes, int32_t valueStart) const {
    int32_t terminator = nearbyValueEnd(bytes, valueStart);
    if (terminator < 0) terminator = scan_.index().nextQuoteOrGreater(bytes, valueStart);
    if (terminator < 0) return {};
    if (const ShortAsciiText ascii(scan_, valueStart, terminator - 1); ascii.found()) return RecordText(ascii.view());
    return RecordText(attributeValueText(scan_, valueStart, terminator - 1, LineBreaks::Kept));
}

// The first occurrence of each of `names` in the tag, at the white byte before it (-1: none). Every
// wanted attribute has its `=` right behind its name, inside the tag, so one pass hops from `=` to `=`
// and asks at each which names end there, instead of one search per name; it ends once each name is
// found, and the first hit of a name is the one its own search would find.
inline void AtomParser::findNames(const StartTag& tag, int32_t from, NameSet names, FoundNames& found) const {
    const ByteView bytes = tag.bytes;
    for (NameSet rest = names; rest != 0; rest &= rest - 1) found[static_cast<size_t>(std::countr_zero(rest))] = -1;
    NameSet missing = names;
    for (int32_t equals = from; missing != 0 && equals < tag.limit; ++equals) {
        const void* hit = std::memchr(bytes.data + equals, '=', static_cast<size_t>(tag.limit - equals));
        if (!hit) break;
        equals = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data);
        for (NameSet rest = missing; rest != 0; rest &= rest - 1) {
            const auto name = static_cast<size_t>(std::countr_zero(rest));
            const int32_t p = equals - 1 - static_cast<int32_t>(kAttributeNames[name].size());
            if (p < tag.start || !namesAttribute(bytes, p, name)) continue;
            found[name] = p;
            missing &= ~(NameSet{1} << name);
        }
    }
}

inline void AtomParser::takeValues(const StartTag& tag, std::initializer_list<WantedValue> wanted,
                                   const FoundNames& found) const {
    for (const WantedValue& value : wanted) {
        const auto name = static_cast<size_t>(value.name);
        if (found[name] >= 0)
            *value.text = valueFrom(tag.bytes, valueStartOf(tag.bytes, found[name], name));
        else
            value.text->clear();
    }
}

void AtomParser::readClosedTag(const StartTag& tag, std::initializer_list<WantedValue> wanted) {
    // Most closed tags the walk reads have no attribute at all.
    const void* equals = std::memchr(tag.bytes.data + tag.start, '=', static_cast<size_t>(tag.close - tag.start));
    if (!equals) {
        for (const WantedValue& value : wanted) value.text->clear();
        return;
    }
    NameSet names = 0;
    for (const WantedValue& value : wanted) names |= bitOf(value.name);
    FoundNames found;
    findNames(tag, static_cast<int32_t>(static_cast<const uint8_t*>(equals) - tag.bytes.data), names, found);
    takeValues(tag, wanted, found);
}

// A tag that is never closed runs to the end of the buffer, and the walk reads the next one from a
// later start. Each name takes what its remembered search already knows; the names it does not know
// are found together in one pass, as in a closed tag, which ends once each of them is found (or at
// the end of the buffer), and its answers are remembered for the next tag.
void AtomParser::readUnclosedTag(const StartTag& tag, std::initializer_list<WantedValue> wanted) {
    FoundNames found;
    NameSet searched = 0;
    for (const WantedValue& value : wanted) {
        const auto name = static_cast<size_t>(value.name);
        found[name] = attributeSearches_[name].known(tag.start, tag.limit);
        if (found[name] == RememberedSearch::kUnknown) searched |= bitOf(value.name);
    }
    findNames(tag, tag.start, searched, found);
    for (NameSet rest = searched; rest != 0; rest &= rest - 1) {
        const auto name = static_cast<size_t>(std::countr_zero(rest));
        attributeSearches_[name].remember(tag.start, tag.limit, found[name]);
    }
    takeValues(tag, wanted, found);
}

// Pairs are read one after another: the name runs to the first white byte or `=`, the value starts
// at the first byte that is neither (past a double quote) and ends before the next double quote or
// `>`. A pair the tag closes before its value ends is dropped.
template <typename OnPair>
void AtomParser::collectPrefixed(const StartTag& tag, std::string_view prefix, OnPair onPair) const {
    const ByteView bytes = tag.bytes;
    const int32_t last = tag.close >= 0 ? tag.close : bytes.length - 1;
    enum class Stage { Looking, InName, AfterName, InValue } stage = Stage::Looking;
    int32_t nameStart = 0, nameEnd = 0, valueStart = 0;
    for (int32_t p = tag.start; p <= last; ++p) {
        const uint8_t byte = bytes.data[p];
        const bool white = isWhiteByte(byte);
        if (stage == Stage::Looking) {
            if (white && spells(bytes, int64_t{p} + 1, prefix)) {
                nameStart = p + 1 + static_cast<int32_t>(prefix.size());
                stage = Stage::InName;
            }
        } else if (stage == Stage::InName) {
            if (p > nameStart && (white || byte == '=')) {
                nameEnd = p - 1;
                stage = Stage::AfterName;
            }
        } else if (stage == Stage::AfterName) {
            if (!white && byte != '=') {
                valueStart = byte == '"' ? p + 1 : p;
                stage = Stage::InValue;
            }
        }
        // A value without a quote starts on this very byte, which may already end it.
        if (stage == Stage::InValue && p >= valueStart && endsAttributeValue(byte)) {
            onPair(nameStart, nameEnd, valueStart, p - 1);
            stage = Stage::Looking;
        }
    }
}

void AtomParser::learnDublinCorePrefix(int32_t nameStart, int32_t nameEnd, std::u16string_view namespaceName) {
    if (atomDcDeclared()) return;
    if (!std::equal(namespaceName.begin(), namespaceName.end(), kDublinCoreNamespace.begin(),
                    kDublinCoreNamespace.end()))
        return;
    const ByteView bytes = scan_.bytes();
    dcPrefix_.assign(bytes.data + nameStart, bytes.data + nameEnd + 1);
}

std::u16string AtomParser::atomDcPrefix() const {
    const std::vector<uint8_t>& bytes = dcPrefix_;
    return bytes.empty() ? std::u16string() : host::cp932ToUtf16(bytes.data(), bytes.size());
}

bool AtomParser::Fnc_IsTagAtomDcSubject(const int32_t& LngPara_Pos) const {
    const ByteView bytes = scan_.bytes();
    const std::vector<uint8_t>& prefix = dcPrefix_;
    const int64_t pos = LngPara_Pos;
    const int64_t colon = pos + 1 + static_cast<int64_t>(prefix.size());
    if (pos < 0 || colon + 7 >= bytes.length) return false;
    if (bytes.data[pos] != '<') return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (bytes.data[pos + 1 + static_cast<int64_t>(i)] != prefix[i]) return false;
    return bytes.data[colon] == ':' && spells(bytes, colon + 1, "subject");
}

// ---- The readers -----------------------------------------------------------------------------------

namespace {

// Sets entry `count` of two lists kept index for index (one name, one value), dropping any entries
// after it, and counts it; gives the entry's index.
size_t appendPair(TextList& names, TextList& values, int32_t& count, const Scanner& scan, int32_t nameStart,
                  int32_t nameEnd, int32_t valueStart, int32_t valueEnd) {
    const size_t at = static_cast<size_t>(std::max(count, 0));
    names.resize(at);
    values.resize(at);
    const auto append = [&](TextList& list, int32_t start, int32_t end) {
        if (const ShortAsciiText ascii(scan, start, end); ascii.found())
            list.push_back(ascii.view());
        else
            list.push_back(scan.Fnc_BytesToText(start, end));
    };
    append(names, nameStart, nameEnd);
    append(values, valueStart, valueEnd);
    count = static_cast<int32_t>(at) + 1;
    return at;
}

}  // namespace

template <typename AlsoRead>
bool AtomParser::readValues(int32_t start, std::initializer_list<WantedValue> wanted, int32_t& end, AlsoRead alsoRead) {
    return readFromTag(start, end, [&] {
        const StartTag tag = startTagFrom(start);
        if (tag.close >= 0) {
            readClosedTag(tag, wanted);
        } else {
            // Without a double quote or `>` anywhere after the tag's start no value ends: all are
            // empty.
            const bool valuesCanEnd = tag.start <= lastValueEnd_;
            if (valuesCanEnd) {
                readUnclosedTag(tag, wanted);
            } else {
                for (const WantedValue& value : wanted) value.text->clear();
            }
        }
        alsoRead(tag);
        end = tag.end();
        return true;
    });
}

bool AtomParser::readValues(int32_t start, std::initializer_list<WantedValue> wanted, int32_t& end) {
    return readValues(start, wanted, end, [](const StartTag&) {});
}

bool AtomParser::readOne(int32_t start, Attribute name, RecordText& value, int32_t& end) {
    value.clear();
    return readValues(start, {{&value, name}}, end);
}

bool AtomParser::Fnc_ReadAtomAttributes(const int32_t& LngPara_Start, Typ_AtomAttributes& TypPara_Attributes,
                                        int32_t& LngPara_End) {
    Typ_AtomAttributes& a = TypPara_Attributes;
    const std::initializer_list<WantedValue> wanted{
        {&a.version, Attribute::Version}, {&a.xmlns, Attribute::Xmlns}, {&a.xmlLang, Attribute::XmlLang}};
    return readValues(LngPara_Start, wanted, LngPara_End, [&](const StartTag& tag) {
        collectPrefixed(tag, "xmlns:", [&](int32_t nameStart, int32_t nameEnd, int32_t valueStart, int32_t valueEnd) {
            const size_t at = appendPair(a.namespacePrefix, a.namespaceUri, a.namespaceCount, scan_, nameStart, nameEnd,
                                         valueStart, valueEnd);
            learnDublinCorePrefix(nameStart, nameEnd, a.namespaceUri[at]);
        });
    });
}

bool AtomParser::Fnc_ReadAtomLink(const int32_t& LngPara_Start, Typ_Text6& TypPara_Link, int32_t& LngPara_End) {
    Typ_Text6& link = TypPara_Link;
    return readValues(LngPara_Start,
                      {{&link.text1, Attribute::Rel},
                       {&link.text2, Attribute::Type},
                       {&link.text3, Attribute::Length},
                       {&link.text4, Attribute::Href},
                       {&link.text5, Attribute::Hreflang},
                       {&link.text6, Attribute::Title}},
                      LngPara_End);
}

bool AtomParser::Fnc_ReadAtomCategory(const int32_t& LngPara_Start, Typ_Text3& TypPara_Category, int32_t& LngPara_End) {
    Typ_Text3& category = TypPara_Category;
    return readValues(
        LngPara_Start,
        {{&category.text1, Attribute::Term}, {&category.text2, Attribute::Scheme}, {&category.text3, Attribute::Label}},
        LngPara_End);
}

bool AtomParser::Fnc_ReadAtomGenerator(const int32_t& LngPara_Start, Typ_Text3& TypPara_Generator,
                                       int32_t& LngPara_End) {
    Typ_Text3& generator = TypPara_Generator;
    return readValues(LngPara_Start, {{&generator.text1, Attribute::Uri}, {&generator.text2, Attribute::Version}},
                      LngPara_End);
}

bool AtomParser::Fnc_ReadAtomContentAttributes(const int32_t& LngPara_Start, Typ_AtomContent& TypPara_Content,
                                               int32_t& LngPara_End) {
    Typ_AtomContent& c = TypPara_Content;
    const std::initializer_list<WantedValue> wanted{
        {&c.type, Attribute::Type}, {&c.src, Attribute::Src}, {&c.mode, Attribute::Mode}};
    return readValues(LngPara_Start, wanted, LngPara_End, [&](const StartTag& tag) {
        collectPrefixed(tag, "xml:", [&](int32_t nameStart, int32_t nameEnd, int32_t valueStart, int32_t valueEnd) {
            appendPair(c.xmlAttributeName, c.xmlAttributeValue, c.xmlAttributeCount, scan_, nameStart, nameEnd,
                       valueStart, valueEnd);
        });
    });
}
bool AtomParser::Fnc_ReadTitleType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End) {
    return readOne(LngPara_Start, Attribute::Type, StrPara_Type, LngPara_End);
}

bool AtomParser::Fnc_ReadSummaryType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End) {
    return readOne(LngPara_Start, Attribute::Type, StrPara_Type, LngPara_End);
}

bool AtomParser::Fnc_ReadCopyrightType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End) {
    return readOne(LngPara_Start, Attribute::Type, StrPara_Type, LngPara_End);
}

bool AtomParser::Fnc_ReadIntrospectionHref(const int32_t& LngPara_Start, RecordText& StrPara_Href,
                                           int32_t& LngPara_End) {
    return readOne(LngPara_Start, Attribute::Href, StrPara_Href, LngPara_End);
}

bool AtomParser::Fnc_ReadEditHref(const int32_t& LngPara_Start, RecordText& StrPara_Href, int32_t& LngPara_End) {
    return readOne(LngPara_Start, Attribute::Href, StrPara_Href, LngPara_End);
}

}  // namespace rssex
