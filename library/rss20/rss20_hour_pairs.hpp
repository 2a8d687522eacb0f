// The pairing of the hour elements that lets the RSS 2.0 walk tell where a skipHours reader stops
// without running it (see rss20_parser.cpp). Included by the walk only.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/text.hpp"
#include "rss20/rss20_parser.hpp"
#include "rss20/rss20_scan.hpp"

namespace rssex {

namespace rss20 {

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

}  // namespace rss20

// The hour elements of the whole buffer, paired the way the skipHours reader pairs them: an
// "<hour>" met while no hour is open opens one, and the next "</hour>" closes it and converts the
// digits between. A reader starting outside every pair meets exactly these pairs; one starting inside
// a pair opens at the next "<hour>" (if one comes before the close), meets the same "</hour>" with the
// digits after its own opening, and from there on meets these pairs again. So whether a reader fails
// before its end tag is a question of the pair it starts in and of the invalid pairs after it.
struct Rss20Parser::HourPairs {
    // Which tails of a pair's digits make an hour number. A reader that opens inside a pair converts
    // the digits after its own "<hour>", a tail of the pair's digits, and a tail of an hour number
    // (leading zeros and all) is one as well: the tails that convert are those after one digit, found
    // by reading the pair's digits backwards from its close.
    struct DigitTails {
        int32_t last = rss20::kNone;     // the pair's last digit; kNone: it has none
        int32_t breaker = rss20::kNone;  // the last digit whose tail makes no hour number; kNone: none does
        // The digits after `from` (a position inside the pair) make an hour number.
        bool convertAfter(int32_t from) const { return from < last && (breaker == rss20::kNone || from >= breaker); }
    };
    struct Pair {
        int32_t open;
        int32_t close;  // rss20::kNone: never closed
        DigitTails tails;
    };
    std::vector<int32_t> opens;  // every "<hour>", in order
    std::vector<Pair> pairs;
    std::vector<int32_t> invalidCloses;  // closes of the pairs whose digits make no hour number

    // Where the previous question was answered in each array.
    size_t pairCursor = 0;
    size_t openCursor = 0;
    size_t invalidCursor = 0;

    explicit HourPairs(ByteView bytes) {
        bool open = false;
        int32_t openAt = rss20::kNone;
        for (int32_t p = nextLessThan(bytes, 0); p != rss20::kNone; p = nextLessThan(bytes, p + 1)) {
            // Most `<` are told apart by the byte after them.
            const uint8_t next = p + 1 < bytes.length ? bytes.data[p + 1] : 0;
            if (asciiMatches(next, 'h') && rss20::spells(bytes, p, "<hour>")) {
                opens.push_back(p);
                if (!open) open = true, openAt = p;
            } else if (open && next == '/' && rss20::spells(bytes, p, "</hour>")) {
                const DigitTails tails = digitTails(bytes, openAt, p);
                pairs.push_back({openAt, p, tails});
                if (!tails.convertAfter(openAt)) invalidCloses.push_back(p);
                open = false;
            }
        }
        if (open) pairs.push_back({openAt, rss20::kNone, {}});
    }

    // The last digit after `open` and before `before`, or kNone. An hour that runs on for megabytes
    // may hold no digit at all, so eight bytes at a time are passed over while none of them is one.
    static int32_t lastDigitBefore(ByteView bytes, int32_t open, int32_t before) {
        constexpr uint64_t kEach = 0x0101010101010101;
        int32_t q = before;  // the bytes from q on are read
        while (q - 8 > open) {
            uint64_t word;
            std::memcpy(&word, bytes.data + q - 8, sizeof word);
            // A digit becomes a byte below 10, and only a digit does; a byte below 10 borrows in the
            // subtraction where no higher byte of the word could (the usual test for a zero byte).
            const uint64_t shifted = word ^ (kEach * '0');
            if (((shifted - kEach * 10) & ~shifted & (kEach * 0x80)) != 0) break;
            q -= 8;
        }
        for (--q; q > open; --q)
            if (isAsciiDigit(bytes.data[q])) return q;
        return rss20::kNone;
    }

    // Reads the digits between `open` and `close` backwards until the first tail that makes no hour
    // number (see rss20::hourNumber): one with more than ten digits after its leading zeros, or with
    // a value beyond a 32-bit integer.
    static DigitTails digitTails(ByteView bytes, int32_t open, int32_t close) {
        constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        DigitTails tails;
        int64_t value = 0;   // of the tail read so far
        int32_t length = 0;  // its digits, leading zeros included
        for (int32_t q = lastDigitBefore(bytes, open, close); q != rss20::kNone; q = lastDigitBefore(bytes, open, q)) {
            const uint8_t byte = bytes.data[q];
            if (tails.last == rss20::kNone) tails.last = q;
            if (byte != '0') {
                if (length >= 10 || (value += (byte - '0') * kPowersOfTen[length]) > INT32_MAX) {
                    tails.breaker = q;
                    break;
                }
            }
            ++length;
        }
        return tails;
    }

    // Whether a skipHours reader starting at `start`, whose end tag is at `endTag`, meets an hour it
    // cannot convert before it.
    bool failsBefore(int32_t start, int32_t endTag) {
        const size_t index = rss20::firstNotBefore(
            pairs, pairCursor, [&](const Pair& pair) { return pair.close != rss20::kNone && pair.close < start; });
        if (index == pairs.size()) return false;
        const Pair& first = pairs[index];
        if (first.close == rss20::kNone || first.close > endTag) return false;
        int32_t laterCloses = first.close;  // invalid pairs from this close on are met in full
        if (first.open < start) {
            laterCloses = first.close + 1;
            const size_t ownOpen = rss20::firstNotBefore(opens, openCursor, [&](int32_t open) { return open < start; });
            if (ownOpen < opens.size() && opens[ownOpen] < first.close && !first.tails.convertAfter(opens[ownOpen]))
                return true;
        }
        const size_t invalid =
            rss20::firstNotBefore(invalidCloses, invalidCursor, [&](int32_t close) { return close < laterCloses; });
        return invalid < invalidCloses.size() && invalidCloses[invalid] < endTag;
    }
};

}  // namespace rssex
