// The pairing of the hour elements that lets the RSS 2.0 walk tell where a skipHours reader stops
// without running it (see rss20_parser.cpp). Included by the walk only.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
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
    struct Pair {
        int32_t open;
        int32_t close;  // rss20::kNone: never closed
    };
    std::vector<int32_t> opens;  // every "<hour>", in order
    std::vector<Pair> pairs;
    std::vector<int32_t> invalidCloses;  // closes of the pairs whose digits make no hour number

    // The digits of one pair (positions, and from each the first non-zero one), for readers that
    // open inside it; built when first asked.
    int32_t digitsOfPair = rss20::kNone;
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
        int32_t openAt = rss20::kNone;
        for (int32_t p = nextLessThan(bytes, 0); p != rss20::kNone; p = nextLessThan(bytes, p + 1)) {
            // Most `<` are told apart by the byte after them.
            const uint8_t next = p + 1 < bytes.length ? bytes.data[p + 1] : 0;
            if (asciiMatches(next, 'h') && rss20::spells(bytes, p, "<hour>")) {
                opens.push_back(p);
                if (!open) open = true, openAt = p;
            } else if (open && next == '/' && rss20::spells(bytes, p, "</hour>")) {
                pairs.push_back({openAt, p});
                if (!rss20::hourNumber(digitsBetween(bytes, openAt, p))) invalidCloses.push_back(p);
                open = false;
            }
        }
        if (open) pairs.push_back({openAt, rss20::kNone});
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
        const size_t index = rss20::firstNotBefore(
            pairs, pairCursor, [&](const Pair& pair) { return pair.close != rss20::kNone && pair.close < start; });
        if (index == pairs.size()) return false;
        const Pair& first = pairs[index];
        if (first.close == rss20::kNone || first.close > endTag) return false;
        int32_t laterCloses = first.close;  // invalid pairs from this close on are met in full
        if (first.open < start) {
            laterCloses = first.close + 1;
            const size_t ownOpen = rss20::firstNotBefore(opens, openCursor, [&](int32_t open) { return open < start; });
            if (ownOpen < opens.size() && opens[ownOpen] < first.close &&
                !tailIsHourNumber(bytes, static_cast<int32_t>(index), opens[ownOpen]))
                return true;
        }
        const size_t invalid =
            rss20::firstNotBefore(invalidCloses, invalidCursor, [&](int32_t close) { return close < laterCloses; });
        return invalid < invalidCloses.size() && invalidCloses[invalid] < endTag;
    }

    // The digits of pair `index` after position `from` make an hour number.
    bool tailIsHourNumber(ByteView bytes, int32_t index, int32_t from) {
        if (digitsOfPair != index) collectDigits(bytes, index);
        const size_t k =
            rss20::firstNotBefore(digitPositions, digitCursor, [&](int32_t digit) { return digit <= from; });
        if (k == digits.size()) return false;  // no digit after its own "<hour>"
        // Leading zeros are skipped first, so a long run of digits costs nothing to judge.
        const auto significant = static_cast<size_t>(firstNonZero[k]);
        if (significant == digits.size()) return true;
        const std::string_view tail(digits.data() + significant, digits.size() - significant);
        return rss20::hourNumber(tail).has_value();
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

}  // namespace rssex
