#include "scan/scan_cache.hpp"

#include <cstring>

namespace rssex {
namespace {

using Outcome = EndTagSearch::Outcome;

// A name cache larger than this is dropped and rebuilt; the parsers use a few dozen names.
constexpr size_t kMaxRememberedNames = 512;

int32_t findByte(ByteView bytes, int32_t from, int32_t to, uint8_t byte) {
    const void* hit = std::memchr(bytes.data + from, byte, static_cast<size_t>(to - from));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes.data) : -1;
}

template <uint8_t First, uint8_t Second>
int32_t findEither(ByteView bytes, int32_t from, int32_t to) {
    for (int32_t p = from; p < to; ++p) {
        const uint8_t byte = bytes.data[p];
        if (byte == First || byte == Second) return p;
    }
    return -1;
}

// What a `<` at position p starts, for the end tag of `name`.
Outcome endTagAt(ByteView bytes, int32_t p, std::string_view name) {
    if (p + 1 >= bytes.length) return Outcome::RanPastEnd;
    if (bytes.data[p + 1] != '/') return Outcome::Missing;
    for (size_t i = 0; i < name.size(); ++i) {
        const int64_t at = int64_t{p} + 2 + static_cast<int64_t>(i);
        if (at >= bytes.length) return Outcome::RanPastEnd;
        if (!asciiMatches(bytes.data[at], static_cast<uint8_t>(name[i]))) return Outcome::Missing;
    }
    return Outcome::Found;
}

// The name with its ASCII letters in lower case: it matches exactly what the name matches.
std::string folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

void ScanCache::reset() {
    boundData_ = nullptr;
    boundLength_ = -1;
    nextByte_.fill(Remembered{});
    nextSlashOrGreater_ = Remembered{};
    nextQuoteOrGreater_ = Remembered{};
    endTags_.clear();
    lastEndTag_ = nullptr;
}

void ScanCache::bindTo(ByteView bytes) {
    if (bytes.data == boundData_ && bytes.length == boundLength_) return;
    reset();
    boundData_ = bytes.data;
    boundLength_ = bytes.length;
}

// `search(from, to)` gives the first hit in [from, to), or a hit at -1 when there is none.
template <typename Search>
ScanCache::Hit ScanCache::remembered(Remembered& memo, int32_t from, int32_t length, Search search) {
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

int32_t ScanCache::nextByte(ByteView bytes, int32_t from, uint8_t byte) {
    if (!bytes.data || from < 0 || from >= bytes.length) return -1;
    bindTo(bytes);
    return remembered(nextByte_[byte], from, bytes.length, [&](int32_t a, int32_t b) {
               return Hit{findByte(bytes, a, b, byte), Outcome::Found};
           }).at;
}

int32_t ScanCache::nextSlashOrGreater(ByteView bytes, int32_t from) {
    if (!bytes.data || from < 0 || from >= bytes.length) return -1;
    bindTo(bytes);
    return remembered(nextSlashOrGreater_, from, bytes.length, [&](int32_t a, int32_t b) {
               return Hit{findEither<'/', '>'>(bytes, a, b), Outcome::Found};
           }).at;
}

int32_t ScanCache::nextQuoteOrGreater(ByteView bytes, int32_t from) {
    if (!bytes.data || from < 0 || from >= bytes.length) return -1;
    bindTo(bytes);
    return remembered(nextQuoteOrGreater_, from, bytes.length, [&](int32_t a, int32_t b) {
               return Hit{findEither<'"', '>'>(bytes, a, b), Outcome::Found};
           }).at;
}

EndTagSearch ScanCache::nextEndTag(ByteView bytes, int32_t from, std::string nameBytes) {
    if (!bytes.data || from < 0 || from >= bytes.length) return {};
    bindTo(bytes);
    if (!lastEndTag_ || nameBytes != lastEndTagName_) {
        if (endTags_.size() >= kMaxRememberedNames) endTags_.clear();
        lastEndTag_ = &*endTags_.try_emplace(folded(nameBytes)).first;
        lastEndTagName_ = std::move(nameBytes);
    }
    Remembered& memo = lastEndTag_->second;
    const std::string_view name = lastEndTag_->first;
    // Every `<` in the stretch is looked at; the first that opens the end tag, or whose comparison
    // runs off the end of the buffer, decides.
    const Hit hit = remembered(memo, from, bytes.length, [&](int32_t a, int32_t b) {
        for (int32_t p = findByte(bytes, a, b, '<'); p >= 0; p = findByte(bytes, p + 1, b, '<')) {
            const Outcome outcome = endTagAt(bytes, p, name);
            if (outcome != Outcome::Missing) return Hit{p, outcome};
        }
        return Hit{-1, Outcome::Missing};
    });
    return {hit.at < 0 ? Outcome::Missing : hit.outcome, hit.at};
}

}  // namespace rssex
