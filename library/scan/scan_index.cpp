#include "scan/scan_index.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>

namespace rssex {
namespace {

using Outcome = EndTagSearch::Outcome;

// A name table larger than this is dropped and rebuilt; the parsers use a few dozen names.
constexpr size_t kMaxRememberedNames = 512;

int32_t findByte(ByteView bytes, int32_t from, int32_t to, uint8_t byte) {
    const void* hit = std::memchr(bytes.data + from, byte, static_cast<size_t>(to - from));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data) : -1;
}

// The first `<` in [from, to) that a `/` follows or that stands on the buffer's last byte, or -1: only
// such a `<` can open an end tag or run a comparison past the end. Where markup stands, a `<` comes
// every few bytes, and looking at eight bytes at a time costs less than a call of memchr for each.
int32_t findEndTagOpening(ByteView bytes, int32_t from, int32_t to) {
    int32_t p = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101, kLows = 0x7f7f7f7f7f7f7f7f;
        // The high bit of each byte of `word` that is zero, and no other bit.
        const auto zeroBytes = [](uint64_t word) { return ~(((word & kLows) + kLows) | word | kLows); };
        for (; p < to && int64_t{p} + 9 <= bytes.length; p += 8) {
            uint64_t here, next;
            std::memcpy(&here, bytes.data + p, sizeof here);
            std::memcpy(&next, bytes.data + p + 1, sizeof next);
            if (const uint64_t openings = zeroBytes(here ^ (kOnes * '<')) & zeroBytes(next ^ (kOnes * '/'))) {
                const int32_t at = p + std::countr_zero(openings) / 8;
                return at < to ? at : -1;
            }
        }
    }
    for (; p < to; ++p)
        if (bytes.data[p] == '<' && (p + 1 == bytes.length || bytes.data[p + 1] == '/')) return p;
    return -1;
}

// The first byte in any of `classes` in [from, to), or -1. A search that finds nothing nearby looks
// for each member byte with memchr, each only up to the earliest hit so far: the searches for bytes a
// file lacks run to the end of the buffer, where one test per byte costs several times as much.
int32_t findInClasses(ByteView bytes, int32_t from, int32_t to, ByteClasses classes) {
    constexpr int32_t kNearby = 32;
    const int32_t nearbyEnd = to - from > kNearby ? from + kNearby : to;
    for (int32_t p = from; p < nearbyEnd; ++p)
        if (isInClasses(bytes.data[p], classes)) return p;
    int32_t limit = to;
    int32_t hit = -1;
    for (size_t bit = 0; bit < kClassMembers.size(); ++bit) {
        if ((classes & (ByteClasses{1} << bit)) == 0) continue;
        for (const char member : kClassMembers[bit]) {
            const int32_t at = findByte(bytes, nearbyEnd, limit, static_cast<uint8_t>(member));
            if (at >= 0) limit = hit = at;
        }
    }
    return hit;
}

// What a `<` at position p starts, for the end tag of `name`.
Outcome endTagAt(ByteView bytes, int32_t p, std::string_view name) {
    Spelled spelled = spellsAt(bytes, int64_t{p} + 1, "/");
    if (spelled == Spelled::Yes) spelled = spellsAt(bytes, int64_t{p} + 2, name);
    switch (spelled) {
        case Spelled::Yes: return Outcome::Found;
        case Spelled::PastEnd: return Outcome::RanPastEnd;
        case Spelled::No: break;
    }
    return Outcome::Missing;
}

// The name with its ASCII letters in lower case: it matches exactly what the name matches.
std::string folded(std::string_view given) {
    std::string name(given);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

uint64_t ScanIndex::newGeneration() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void ScanIndex::reset() {
    generation_ = newGeneration();
    boundData_ = nullptr;
    boundLength_ = -1;
    memos_.assign(kFirstNameSlot, Remembered{});
    nameSlots_.clear();
    recentNames_.fill(RecentName{});
    nextRecentName_ = 0;
    lastRecentName_ = 0;
}

bool ScanIndex::prepare(ByteView bytes, int32_t from) {
    if (!bytes.data || from < 0 || from >= bytes.length) return false;
    if (bytes.data != boundData_ || bytes.length != boundLength_) {
        reset();
        boundData_ = bytes.data;
        boundLength_ = bytes.length;
    }
    return true;
}

// `search(from, to)` gives the first hit in [from, to), or a hit at -1 when there is none.
template <typename Search>
ScanIndex::Hit ScanIndex::remembered(size_t slot, int32_t from, int32_t length, Search search) {
    Remembered& memo = memos_[slot];
    if (memo.known && from >= memo.from) {
        if (memo.at < 0 || from <= memo.at) return {memo.at, memo.outcome};
    } else if (memo.known) {
        // Only the stretch before the remembered start is new.
        const Hit earlier = search(from, memo.from);
        memo.from = from;
        if (earlier.at >= 0) {
            memo.at = earlier.at;
            memo.outcome = earlier.outcome;
        }
        return {memo.at, memo.outcome};
    }
    const Hit hit = search(from, length);
    memo = Remembered{from, hit.at, hit.outcome, true};
    return hit;
}

int32_t ScanIndex::nextByte(ByteView bytes, int32_t from, uint8_t byte) {
    if (!prepare(bytes, from)) return -1;
    return remembered(byte, from, bytes.length,
                      [&](int32_t a, int32_t b) {
                          return Hit{findByte(bytes, a, b, byte), Outcome::Found};
                      })
        .at;
}

int32_t ScanIndex::nextInClasses(ByteView bytes, int32_t from, ByteClasses classes) {
    if (!prepare(bytes, from)) return -1;
    return remembered(kFirstClassSlot + classes, from, bytes.length,
                      [&](int32_t a, int32_t b) {
                          return Hit{findInClasses(bytes, a, b, classes), Outcome::Found};
                      })
        .at;
}

const std::pair<const std::string, size_t>& ScanIndex::nameEntry(std::string_view name) {
    // The name asked for last is the likeliest, then the others in turn.
    for (size_t i = 0; i < kRecentNames; ++i) {
        const RecentName& recent = recentNames_[(lastRecentName_ + i) % kRecentNames];
        if (recent.entry && sameName(recent.name, name)) {
            lastRecentName_ = (lastRecentName_ + i) % kRecentNames;
            return *recent.entry;
        }
    }
    if (nameSlots_.size() >= kMaxRememberedNames) {
        generation_ = newGeneration();
        nameSlots_.clear();
        memos_.resize(kFirstNameSlot);
        recentNames_.fill(RecentName{});
    }
    const auto [entry, added] = nameSlots_.try_emplace(folded(name), memos_.size());
    if (added) memos_.emplace_back();
    lastRecentName_ = nextRecentName_;
    RecentName& recent = recentNames_[nextRecentName_];
    nextRecentName_ = (nextRecentName_ + 1) % kRecentNames;
    recent.name.assign(name);
    recent.entry = &*entry;
    return *entry;
}

EndTagSearch ScanIndex::nextEndTag(ByteView bytes, int32_t from, std::string_view name) {
    if (!prepare(bytes, from)) return {};
    const auto& entry = nameEntry(name);
    return endTagFrom(bytes, from, entry.second, entry.first);
}

EndTagSearch ScanIndex::searchEndTag(ByteView bytes, int32_t from, EndTagName& name) {
    if (!prepare(bytes, from)) return {};
    if (name.generation_ != generation_) {
        name.slot_ = nameEntry(name.bytes_).second;
        name.generation_ = generation_;  // after the lookup, which may have started a new one
    }
    return endTagFrom(bytes, from, name.slot_, name.bytes_);
}

bool ScanIndex::remembersNoEndTag(ByteView bytes, int32_t from, EndTagName& name) {
    if (!prepare(bytes, from)) return false;
    if (name.generation_ != generation_) {
        const auto known = nameSlots_.find(folded(name.bytes_));
        if (known == nameSlots_.end()) return false;
        name.slot_ = known->second;
        name.generation_ = generation_;
    }
    const Remembered& memo = memos_[name.slot_];
    return memo.known && from >= memo.from && memo.at < 0;
}

// The comparison folds the letters of the file and of the name alike, so the name may be given in
// either case.
EndTagSearch ScanIndex::endTagFrom(ByteView bytes, int32_t from, size_t slot, std::string_view name) {
    // Every `<` in the stretch is looked at; the first that opens the end tag, or whose comparison
    // runs off the end of the buffer, decides.
    const Hit hit = remembered(slot, from, bytes.length, [&](int32_t a, int32_t b) {
        // Past the first `<`, which most often opens the end tag itself, only `</` is looked for.
        for (int32_t p = findByte(bytes, a, b, '<'); p >= 0; p = findEndTagOpening(bytes, p + 1, b)) {
            if (p + 1 < bytes.length && bytes.data[p + 1] != '/') continue;  // most `<` open no end tag
            const Outcome outcome = endTagAt(bytes, p, name);
            if (outcome != Outcome::Missing) return Hit{p, outcome};
        }
        return Hit{-1, Outcome::Missing};
    });
    return {hit.at < 0 ? Outcome::Missing : hit.outcome, hit.at};
}

}  // namespace rssex
