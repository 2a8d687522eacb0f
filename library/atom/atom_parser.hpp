// The Atom parser (Atom 0.3 and 1.0 alike) and the readers of the attributes of Atom start tags.
//
// The parser walks the buffer one position at a time, asks the keyword recognizers what starts
// there and stores what it finds in the document it is given. The readers walk one start tag up to
// its `>` and pick out the attributes they know (rules in scan/start_tag.hpp); each returns the
// position of that `>` (or its start position when the tag is never closed) so the walk can go on
// from there.
//
// An AtomParser remembers where it has already searched the buffer, so it belongs to the buffer as
// it was when the parser was made: make a new one after the buffer changes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "scan/scanner.hpp"

namespace rssex {

// The first position in [from, limit) that a fixed search finds, remembered so that asking again
// from later positions (the walk's habit when a tag is never closed) costs linear time in total.
class RememberedSearch {
public:
    static constexpr int32_t kUnknown = -2;

    void forget() { known_ = false; }

    // The first hit in [from, limit), or -1, when the remembered stretch answers it without a search;
    // kUnknown otherwise.
    int32_t known(int32_t from, int32_t limit) const;
    // The first hit in [from, limit) is `at` (-1: none), found by a search of that whole stretch
    // elsewhere.
    void remember(int32_t from, int32_t limit, int32_t at);

private:
    bool known_ = false;
    int32_t from_ = 0;
    int32_t at_ = -1;         // first hit from from_, or -1
    int32_t searchedTo_ = 0;  // with at_ == -1: no hit in [from_, searchedTo_)
};

inline int32_t RememberedSearch::known(int32_t from, int32_t limit) const {
    if (from >= limit) return -1;
    if (!known_ || from < from_) return kUnknown;
    if (at_ >= 0 && from <= at_) return at_ < limit ? at_ : -1;
    if (at_ < 0 && from <= searchedTo_ && limit <= searchedTo_) return -1;
    return kUnknown;
}

inline void RememberedSearch::remember(int32_t from, int32_t limit, int32_t at) {
    known_ = true;
    from_ = from;
    at_ = at;
    searchedTo_ = limit;
}

class AtomParser {
public:
    // Reads the scanner's buffer, whose root element is of `rootKind` (see the format detection), into
    // `document`; the Dublin Core prefix the feed declares is learned into `dcPrefix`.
    AtomParser(const Scanner& scan, int16_t rootKind, std::vector<uint8_t>& dcPrefix, Typ_AtomInfo& document);

    // Replaces the document by the one in the buffer. False when a run-time failure stopped the walk;
    // the document then keeps what was read until then.
    bool parse();

    // `<`, the Dublin Core prefix learned from the feed start tag (bytes compared exactly), `:` and
    // `subject` (letters in either case); nothing after it is examined.
    bool Fnc_IsTagAtomDcSubject(const int32_t& LngPara_Pos) const;

    // ---- Attribute readers ---------------------------------------------------------------------
    // Each walks from LngPara_Start to the first `>` and sets LngPara_End to it (to LngPara_Start
    // when there is none). Every attribute a reader knows is assigned: its value, or empty text.

    // version, xmlns, xml:lang; each `xmlns:` declaration is appended. Learns the Dublin Core prefix.
    bool Fnc_ReadAtomAttributes(const int32_t& LngPara_Start, Typ_AtomAttributes& TypPara_Attributes,
                                int32_t& LngPara_End);
    // rel, type, length, href, hreflang, title.
    bool Fnc_ReadAtomLink(const int32_t& LngPara_Start, Typ_Text6& TypPara_Link, int32_t& LngPara_End);
    // term, scheme, label.
    bool Fnc_ReadAtomCategory(const int32_t& LngPara_Start, Typ_Text3& TypPara_Category, int32_t& LngPara_End);
    // uri, version; the third text (the element's own) is left to the caller.
    bool Fnc_ReadAtomGenerator(const int32_t& LngPara_Start, Typ_Text3& TypPara_Generator, int32_t& LngPara_End);
    // type, src, mode; each `xml:` attribute is appended.
    bool Fnc_ReadAtomContentAttributes(const int32_t& LngPara_Start, Typ_AtomContent& TypPara_Content,
                                       int32_t& LngPara_End);
    bool Fnc_ReadTitleType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End);
    bool Fnc_ReadSummaryType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End);
    bool Fnc_ReadCopyrightType(const int32_t& LngPara_Start, RecordText& StrPara_Type, int32_t& LngPara_End);
    bool Fnc_ReadIntrospectionHref(const int32_t& LngPara_Start, RecordText& StrPara_Href, int32_t& LngPara_End);
    bool Fnc_ReadEditHref(const int32_t& LngPara_Start, RecordText& StrPara_Href, int32_t& LngPara_End);

    // ---- The Dublin Core prefix --------------------------------------------------------------
    // Set by the first `xmlns:` declaration of the Dublin Core namespace; kept until the next parse.
    bool atomDcDeclared() const { return !dcPrefix_.empty(); }
    const std::vector<uint8_t>& atomDcPrefixBytes() const { return dcPrefix_; }
    std::u16string atomDcPrefix() const;

    // True when no `>` follows LngPara_Start: such a start tag runs to the end of the buffer.
    bool isUnclosedFrom(int32_t start);

private:
    // Attribute names the readers look for; each has its own remembered search.
    enum class Attribute : uint8_t {
        Version,
        Xmlns,
        XmlLang,
        Rel,
        Type,
        Length,
        Href,
        Hreflang,
        Title,
        Term,
        Scheme,
        Label,
        Uri,
        Src,
        Mode,
        Count  // the number of names
    };
    static constexpr size_t kAttributeCount = static_cast<size_t>(Attribute::Count);
    // Per attribute name, where a pass found it first: the white byte before the name, or -1.
    using FoundNames = std::array<int32_t, kAttributeCount>;
    // A set of attribute names, one bit each.
    using NameSet = uint32_t;
    static_assert(kAttributeCount <= 32);
    static constexpr NameSet bitOf(Attribute name) { return NameSet{1} << static_cast<unsigned>(name); }

    // One walk of a start tag: from `start` to `close`, its first `>` (-1: none, the walk runs to
    // the end of the buffer). Attribute names are looked for before `limit`.
    struct StartTag {
        ByteView bytes;
        int32_t start = 0;
        int32_t close = -1;
        int32_t limit = 0;
        int32_t end() const { return close >= 0 ? close : start; }
    };

    // A text a reader fills and the attribute whose value it takes.
    struct WantedValue {
        RecordText* text;
        Attribute name;
    };

    StartTag startTagFrom(int32_t start);
    int32_t tagCloseFrom(int32_t start);
    // The value starting at valueStart, up to the next double quote or `>`; empty when none follows.
    RecordText valueFrom(ByteView bytes, int32_t valueStart) const;
    // Sets the wanted texts to the values of the attributes a pass found (empty where one found none).
    [[gnu::always_inline]] void takeValues(const StartTag& tag, std::initializer_list<WantedValue> wanted,
                                           const FoundNames& found) const;
    // The names are looked for in the tag at the `=` from `from` on.
    [[gnu::always_inline]] void findNames(const StartTag& tag, int32_t from, NameSet names, FoundNames& found) const;
    void readClosedTag(const StartTag& tag, std::initializer_list<WantedValue> wanted);
    void readUnclosedTag(const StartTag& tag, std::initializer_list<WantedValue> wanted);
    // The remembered searches and the last positions below belong to the buffer of `bytes` from now on.
    void bindTo(ByteView bytes) {
        if (bytes.data != boundData_ || bytes.length != boundLength_) rebind(bytes);
    }
    void rebind(ByteView bytes);
    // The frame of every reader: each wanted text in turn, then `alsoRead(tag)` for what else the
    // reader takes from the tag.
    template <typename AlsoRead>
    bool readValues(int32_t start, std::initializer_list<WantedValue> wanted, int32_t& end, AlsoRead alsoRead);
    bool readValues(int32_t start, std::initializer_list<WantedValue> wanted, int32_t& end);
    bool readOne(int32_t start, Attribute name, RecordText& value, int32_t& end);
    // Calls onPair(nameStart, nameEnd, valueStart, valueEnd) for every attribute named `prefix`
    // followed by a name, in document order.
    template <typename OnPair>
    void collectPrefixed(const StartTag& tag, std::string_view prefix, OnPair onPair) const;
    void learnDublinCorePrefix(int32_t nameStart, int32_t nameEnd, std::u16string_view namespaceName);

    Scanner scan_;
    int16_t rootKind_;
    std::vector<uint8_t>& dcPrefix_;
    Typ_AtomInfo& document_;
    // The buffer the remembered searches belong to; another one makes them start afresh.
    const uint8_t* boundData_ = nullptr;
    int32_t boundLength_ = -1;
    int32_t lastGreater_ = -1;   // the buffer's last `>`: a start tag after it is never closed
    int32_t lastValueEnd_ = -1;  // its last double quote or `>`: no value that starts after it ends
    std::array<RememberedSearch, static_cast<size_t>(Attribute::Count)> attributeSearches_{};
};

}  // namespace rssex
