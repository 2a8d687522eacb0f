// The scan index over the byte buffer: remembered forward searches, one device for every kind.
//
// The scanners answer questions of the form "from position p, where is the first X?" (the next `>`,
// the next `/` or `>` of a start tag, the next `=`, the first end tag `</name`). The parsers ask them
// at positions that only grow, and on a file that lacks the X (a few megabytes of `<title>` without
// end tags, a `<link` that is never closed) each plain search runs to the end of the buffer, so a
// load would take time quadratic in the file size.
//
// A search is a pure function of its start: if, from position s, the first hit is h, then from any
// start in [s, h] the first hit is h as well (and if there is no hit from s, there is none from any
// later start). Each search therefore remembers its last start and its answer, keyed by what it looks
// for (one byte, a set of byte classes, an end tag's name); a query that falls inside the remembered
// stretch is answered at once, and a query before it searches only up to the remembered start.
// Queries at growing positions then cost linear time in total. Memory is one small record per key.
//
// For parser code with loops of its own, the primitive is
//     int32_t ScanIndex::nextByte(ByteView bytes, int32_t from, uint8_t byte)
// "position of the next `byte` at or after `from`, or -1 when there is none (or `from` is outside
// the buffer)". Through a scanner it reads
//     scanner.nextByte(from, '<')            (scan/scanner.hpp)
// which passes the scanner's buffer. Use it instead of a hand-written "walk until the byte" loop in
// any loop that may be restarted at the next position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scan/byte_classes.hpp"
#include "scan/byte_match.hpp"

namespace rssex {

// The first end tag of an element at or after a position: the position of its `<`, and whether the
// comparison of the name ran off the end of the buffer there (the scanners treat that as a failure).
struct EndTagSearch {
    enum class Outcome : uint8_t { Found, RanPastEnd, Missing };
    Outcome outcome = Outcome::Missing;
    int32_t position = -1;
};

class ScanIndex;

// The name of an end tag a walk asks for again and again, spelled once as bytes of the file, with its
// place in an index kept once found: finding the place by name at every question cost more than the
// search it answers. Each walk holds its own names, since asking rewrites the place.
class EndTagName {
public:
    explicit EndTagName(std::string_view bytes) : bytes_(bytes) {}
    std::string_view bytes() const { return bytes_; }

private:
    friend class ScanIndex;
    std::string bytes_;
    uint64_t generation_ = 0;  // the index state slot_ belongs to; 0: none
    size_t slot_ = 0;
};

class ScanIndex {
public:
    // Forgets everything; called whenever the buffer changes.
    void reset();

    // Position of the next `byte` at or after `from`, or -1.
    int32_t nextByte(ByteView bytes, int32_t from, uint8_t byte);
    // Position of the next byte in any of `classes` (see byte_classes.hpp) at or after `from`, or -1.
    int32_t nextInClasses(ByteView bytes, int32_t from, ByteClasses classes);
    // Position of the next `/` or `>` at or after `from`, or -1.
    int32_t nextSlashOrGreater(ByteView bytes, int32_t from) {
        return nextInClasses(bytes, from, byte_class::kSlash | byte_class::kGreaterThan);
    }
    // Position of the next double quote or `>` at or after `from`, or -1.
    int32_t nextQuoteOrGreater(ByteView bytes, int32_t from) {
        return nextInClasses(bytes, from, byte_class::kQuote | byte_class::kGreaterThan);
    }
    // The first `<` at or after `from` that is followed by `/` and the bytes of `name` (letters in
    // either case, see asciiMatches). A `<` on the last byte, or a `</` whose partial match of the
    // name reaches the last byte, is RanPastEnd when no complete end tag came before it.
    EndTagSearch nextEndTag(ByteView bytes, int32_t from, std::string_view name);
    // The same for a name a walk keeps; answered inline when the remembered search covers `from`, as
    // it does for nearly every question of a walk that reads elements without end tags.
    EndTagSearch nextEndTag(ByteView bytes, int32_t from, EndTagName& name) {
        if (name.generation_ == generation_ && bytes.data == boundData_ && bytes.length == boundLength_ && from >= 0 &&
            from < bytes.length) {
            const Remembered& memo = memos_[name.slot_];
            if (memo.known && from >= memo.from && (memo.at < 0 || from <= memo.at))
                return {memo.at < 0 ? EndTagSearch::Outcome::Missing : memo.outcome, memo.at};
        }
        return searchEndTag(bytes, from, name);
    }

    // Whether an end-tag search asked before tells, without searching, that no end tag of `name`
    // stands at or after `from`. False when nothing remembered answers that.
    bool remembersNoEndTag(ByteView bytes, int32_t from, EndTagName& name);

private:
    // From start `from` the first hit is `at` (-1: none up to the end of the buffer).
    struct Remembered {
        int32_t from = -1;
        int32_t at = -1;
        EndTagSearch::Outcome outcome = EndTagSearch::Outcome::Missing;
        bool known = false;
    };
    struct Hit {
        int32_t at;
        EndTagSearch::Outcome outcome;
    };

    // The slot of each key in memos_: one per byte, one per set of classes, then one per end-tag name.
    static constexpr size_t kFirstClassSlot = 256;
    static constexpr size_t kFirstNameSlot = kFirstClassSlot + 256;

    // Binds to `bytes` and tells whether `from` lies inside them.
    bool prepare(ByteView bytes, int32_t from);
    template <typename Search>
    Hit remembered(size_t slot, int32_t from, int32_t length, Search search);
    EndTagSearch endTagFrom(ByteView bytes, int32_t from, size_t slot, std::string_view name);
    EndTagSearch searchEndTag(ByteView bytes, int32_t from, EndTagName& name);

    // Identity of the buffer the remembered answers belong to; a different one discards them.
    const uint8_t* boundData_ = nullptr;
    int32_t boundLength_ = -1;

    std::vector<Remembered> memos_ = std::vector<Remembered>(kFirstNameSlot);
    // Changes whenever the slots of the names change meaning, so that an EndTagName resolved before
    // looks its slot up again. Drawn from one counter for all indexes: a name never takes a slot of
    // another index for its own.
    uint64_t generation_ = newGeneration();
    static uint64_t newGeneration();
    // The slot of each end-tag name, keyed by the name with its ASCII letters in lower case, since the
    // match ignores their case.
    std::unordered_map<std::string, size_t> nameSlots_;
    // The names of the end tags asked for lately, as given, with their entries in nameSlots_ (the map
    // keeps entries in place until it is cleared): a walk asks for the same few end tags over and over,
    // and comparing a short name costs less than hashing it.
    struct RecentName {
        std::string name;
        const std::pair<const std::string, size_t>* entry = nullptr;
    };
    static constexpr size_t kRecentNames = 8;
    std::array<RecentName, kRecentNames> recentNames_;
    size_t nextRecentName_ = 0;  // the entry the next new name replaces
    size_t lastRecentName_ = 0;  // the entry found last

    const std::pair<const std::string, size_t>& nameEntry(std::string_view name);
};

}  // namespace rssex
