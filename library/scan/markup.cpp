#include "scan/markup.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "scan/white_space.hpp"

namespace rssex::markup {
namespace {

std::string_view asChars(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data), static_cast<size_t>(bytes.length)};
}

bool spells(ByteView bytes, int32_t p, std::string_view pattern, bool foldLetters = false) {
    const Spelled match =
        foldLetters ? compareAt(bytes, p, pattern, IgnoringAsciiCase{}) : compareAt(bytes, p, pattern, Exactly{});
    return match == Spelled::Yes;
}

// The last byte of the first `terminator` at or after `from`, or the last byte of the buffer.
int32_t lastByteOf(ByteView bytes, int32_t from, std::string_view terminator) {
    const std::string_view text = asChars(bytes);
    const size_t at = from < bytes.length ? text.find(terminator, static_cast<size_t>(from)) : std::string_view::npos;
    if (at == std::string_view::npos) return bytes.length - 1;
    return static_cast<int32_t>(at + terminator.size() - 1);
}

// `<!DOCTYPE ...>`: the `>` after the internal subset, when there is one.
int32_t declarationEnd(ByteView bytes, int32_t p) {
    for (int32_t q = p + 2; q < bytes.length; ++q) {
        const uint8_t byte = bytes.data[q];
        if (byte == '>') return q;
        if (byte == '[') {
            const int32_t subsetEnd = lastByteOf(bytes, q, "]");
            const void* close = subsetEnd + 1 < bytes.length
                                    ? std::memchr(bytes.data + subsetEnd + 1, '>', bytes.length - subsetEnd - 1)
                                    : nullptr;
            return close ? static_cast<int32_t>(static_cast<const uint8_t*>(close) - bytes.data) : bytes.length - 1;
        }
    }
    return bytes.length - 1;
}

constexpr ByteClasses kNameEnds =
    byte_class::kWhite | byte_class::kSlash | byte_class::kGreaterThan | byte_class::kEquals | byte_class::kLessThan;
// What startTagEnd stops at: where the tag or a quoted value may end, or the next tag begin.
constexpr ByteClasses kStartTagStops =
    byte_class::kGreaterThan | byte_class::kLessThan | byte_class::kQuote | byte_class::kApostrophe;

// Every byte that may end a name lies below `?`, where letters and the bytes of multi-byte characters
// do not.
constexpr bool allBelowQuestionMark(ByteClasses classes) {
    for (int byte = '?'; byte < 256; ++byte)
        if (isInClasses(static_cast<uint8_t>(byte), classes)) return false;
    return true;
}
static_assert(allBelowQuestionMark(kNameEnds | kStartTagStops));

// The first byte at or after `from` in `stops` (all of them below `?`), or the end of the buffer. A
// name mostly runs for several bytes none of which is below `?`, and eight of those are passed over
// at a time.
[[gnu::always_inline]] inline int32_t firstOf(ByteView bytes, int32_t from, ByteClasses stops) {
    int32_t q = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kEach = 0x0101010101010101;
        while (q + 8 <= bytes.length) {
            uint64_t word;
            std::memcpy(&word, bytes.data + q, sizeof word);
            // The lowest byte that borrows in the subtraction is the first below `?` (a byte of 0x80
            // or above never borrows; bytes above a borrowing one may, and are not asked).
            const uint64_t below = (word - kEach * '?') & ~word & (kEach * 0x80);
            if (below == 0) {
                q += 8;
                continue;
            }
            q += std::countr_zero(below) / 8;
            if (isInClasses(bytes.data[q], stops)) return q;
            ++q;
        }
    }
    while (q < bytes.length && !isInClasses(bytes.data[q], stops)) ++q;
    return q;
}

// startTagEnd for a tag none of whose bytes before `from` is a stop.
int32_t startTagEndFrom(ByteView bytes, int32_t from) {
    for (int32_t q = from; q < bytes.length; ++q) {
        const uint8_t byte = bytes.data[q];
        if (!isInClasses(byte, kStartTagStops)) continue;
        if (byte == '>') return q;
        if (byte == '<') return kNoPosition;
        if (byte == '"' || byte == '\'') {
            const void* close = std::memchr(bytes.data + q + 1, byte, static_cast<size_t>(bytes.length - q - 1));
            if (!close) return kNoPosition;
            q = static_cast<int32_t>(static_cast<const uint8_t*>(close) - bytes.data);
        }
    }
    return kNoPosition;
}

}  // namespace

int32_t nameEnd(ByteView bytes, int32_t from) { return firstOf(bytes, from, kNameEnds); }

int32_t markedOpaqueEnd(ByteView bytes, int32_t p) {
    if (bytes.data[p + 1] == '?') return lastByteOf(bytes, p + 2, "?>");
    if (bytes.data[p + 1] != '!') return kNoPosition;
    if (spells(bytes, p, "<!--")) return lastByteOf(bytes, p + 4, "-->");
    if (spells(bytes, p, "<![CDATA[")) return lastByteOf(bytes, p + 9, "]]>");
    return declarationEnd(bytes, p);
}

int32_t startTagEnd(ByteView bytes, int32_t p) { return startTagEndFrom(bytes, p + 1); }

StartTag startTagNamed(ByteView bytes, int32_t p, std::string_view name) {
    const int64_t nameEnd = int64_t{p} + 1 + static_cast<int64_t>(name.size());
    // Asked at many a `<`, where most fail on the first letter of the name.
    if (p < 0 || p >= bytes.length || bytes.data[p] != '<' || spellsAt(bytes, int64_t{p} + 1, name) != Spelled::Yes ||
        !nameEndsAt(bytes, nameEnd))
        return {};
    StartTag tag;
    tag.named = true;
    // The name holds no byte the tag's end is looked for at, and mostly the `>` follows it.
    tag.end = bytes.data[nameEnd] == '>' ? static_cast<int32_t>(nameEnd)
                                         : startTagEndFrom(bytes, static_cast<int32_t>(nameEnd));
    if (tag.end == kNoPosition) return tag;
    tag.empty = bytes.data[tag.end - 1] == '/';
    tag.hasAttributes = tag.end > nameEnd + (tag.empty ? 1 : 0);
    return tag;
}

int32_t endTagCloseAfterSlash(ByteView bytes, int32_t p, std::string_view name) {
    if (!spells(bytes, p + 2, name, true)) return kNoPosition;
    int32_t q = p + 2 + static_cast<int32_t>(name.size());
    while (q < bytes.length && isWhiteByte(bytes.data[q])) ++q;
    return q < bytes.length && bytes.data[q] == '>' ? q : kNoPosition;
}

std::vector<NamespaceDeclaration> namespaceDeclarations(ByteView bytes, int32_t p) {
    std::vector<NamespaceDeclaration> declarations;
    const int32_t end = startTagEnd(bytes, p);
    if (end == kNoPosition) return declarations;
    for (int32_t q = nameEnd(bytes, p + 1); q < end; ++q) {
        if (!isWhiteByte(bytes.data[q]) || !spells(bytes, q + 1, "xmlns:")) continue;
        const int32_t prefixStart = q + 7;
        const int32_t prefixEnd = nameEnd(bytes, prefixStart);
        int32_t v = prefixEnd;
        while (v < end && isWhiteByte(bytes.data[v])) ++v;
        if (v >= end || bytes.data[v] != '=') continue;
        ++v;
        while (v < end && isWhiteByte(bytes.data[v])) ++v;
        if (v >= end || (bytes.data[v] != '"' && bytes.data[v] != '\'')) continue;
        const auto* close = static_cast<const uint8_t*>(std::memchr(bytes.data + v + 1, bytes.data[v], end - v - 1));
        if (!close || prefixEnd == prefixStart) continue;
        const int32_t valueEnd = static_cast<int32_t>(close - bytes.data);
        declarations.push_back(
            {std::string(asChars(bytes).substr(prefixStart, prefixEnd - prefixStart)), q + 1, valueEnd});
        q = valueEnd;
    }
    return declarations;
}

std::vector<std::u16string> prefixesUsed(std::u16string_view markup) {
    std::vector<std::u16string> prefixes;
    notePrefixesUsed(markup, prefixes);
    return prefixes;
}

namespace {

// Whether a colon stands in `text`, four units at a time: most kept elements have none, and a parent
// may keep millions of them.
bool hasColon(std::u16string_view text) {
    constexpr uint64_t kEach = 0x0001000100010001;
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        // A colon becomes a zero unit, and the usual test for a zero finds one wherever it stands.
        const uint64_t flipped = units ^ (kEach * u':');
        if (((flipped - kEach) & ~flipped & (kEach * 0x8000)) != 0) return true;
    }
    for (; i < text.size(); ++i)
        if (text[i] == u':') return true;
    return false;
}

}  // namespace

void notePrefixesUsed(std::u16string_view markup, std::vector<std::u16string>& prefixes) {
    if (!hasColon(markup)) return;
    const auto note = [&](std::u16string_view name) {
        const size_t colon = name.find(u':');
        if (colon == std::u16string_view::npos || colon == 0) return;
        const std::u16string_view prefix = name.substr(0, colon);
        if (prefix == u"xml" || prefix == u"xmlns") return;
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.emplace_back(prefix);
    };
    const auto isNameEnd = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'/' || c == u'>' || c == u'=';
    };
    size_t at = 0;
    while ((at = markup.find(u'<', at)) != std::u16string_view::npos) {
        // Comments and CDATA sections start `<!`, which most tags do not.
        const bool marked = at + 1 < markup.size() && markup[at + 1] == u'!';
        if (marked && markup.substr(at, 4) == u"<!--") {
            at = markup.find(u"-->", at);
            continue;
        }
        if (marked && markup.substr(at, 9) == u"<![CDATA[") {
            at = markup.find(u"]]>", at);
            continue;
        }
        size_t q = at + 1;
        if (q < markup.size() && markup[q] == u'/') ++q;
        size_t nameStart = q;
        while (q < markup.size() && !isNameEnd(markup[q])) ++q;
        note(markup.substr(nameStart, q - nameStart));
        // Attribute names up to the tag's end.
        while (q < markup.size() && markup[q] != u'>' && markup[q] != u'<') {
            const char16_t c = markup[q];
            if (c == u'"' || c == u'\'') {
                const size_t close = markup.find(c, q + 1);
                if (close == std::u16string_view::npos) return;
                q = close + 1;
            } else if (isNameEnd(c)) {
                ++q;
            } else {
                nameStart = q;
                while (q < markup.size() && !isNameEnd(markup[q])) ++q;
                note(markup.substr(nameStart, q - nameStart));
            }
        }
        at = q;
    }
}

namespace {

// The names of the open elements as small numbers, so that the stack holds a number per element and
// an end tag pops elements by comparing numbers, never re-reading their names. Most tags use a few
// names, so a name's number is first looked for in a small table by length and first and last byte,
// where a hit costs one comparison of the name instead of hashing it.
class NameNumbers {
public:
    // The names lie in `bytes`.
    explicit NameNumbers(ByteView bytes) : end_(reinterpret_cast<const char*>(bytes.data) + bytes.length) {}

    // The number of `name`, given to it now if it has none yet.
    int32_t of(std::string_view name) {
        Recent& recent = recent_[slot(name)];
        if (recent.number >= 0 && same(recent.name, name)) return recent.number;
        const auto [entry, added] = numbers_.try_emplace(name, static_cast<int32_t>(numbers_.size()));
        recent = {name, entry->second};
        return entry->second;
    }
    // The number of `name`, or -1 when no element of that name has opened.
    int32_t find(std::string_view name) {
        Recent& recent = recent_[slot(name)];
        if (recent.number >= 0 && same(recent.name, name)) return recent.number;
        const auto entry = numbers_.find(name);
        if (entry == numbers_.end()) return -1;
        recent = {name, entry->second};
        return entry->second;
    }
    size_t count() const { return numbers_.size(); }

private:
    struct Recent {
        std::string_view name;
        int32_t number = -1;
    };
    static size_t slot(std::string_view name) {
        if (name.empty()) return 0;
        return (name.size() * 7 + static_cast<uint8_t>(name.front()) * 3 + static_cast<uint8_t>(name.back())) % 16;
    }
    // sameName, eight bytes at a time wherever both names have eight bytes before the buffer's end;
    // most names have sixteen bytes or fewer, compared as two words without a loop.
    [[gnu::always_inline]] bool same(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        if constexpr (std::endian::native == std::endian::little) {
            const auto word = [](const char* at) {
                uint64_t bytes;
                std::memcpy(&bytes, at, sizeof bytes);
                return bytes;
            };
            const auto used = [](size_t count) { return count >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * count)) - 1; };
            const size_t size = a.size();
            if (size <= 16 && a.data() + 16 <= end_ && b.data() + 16 <= end_)
                return (((word(a.data()) ^ word(b.data())) & used(size)) |
                        ((word(a.data() + 8) ^ word(b.data() + 8)) & used(size > 8 ? size - 8 : 0))) == 0;
            for (size_t i = 0; i < size; i += 8) {
                if (a.data() + i + 8 > end_ || b.data() + i + 8 > end_) return sameName(a.substr(i), b.substr(i));
                if (((word(a.data() + i) ^ word(b.data() + i)) & used(size - i)) != 0) return false;
            }
            return true;
        }
        return sameName(a, b);
    }
    const char* end_;
    std::array<Recent, 16> recent_{};
    std::unordered_map<std::string_view, int32_t> numbers_;
};

}  // namespace

ElementExtents::ElementExtents(ByteView bytes)
    : bytes_(bytes), emptyElements_((static_cast<size_t>(std::max(bytes.length, 0)) + 63) / 64) {
    // An element whose end tag has not come, by its extent and the number of its name: the stack may
    // hold every element of the buffer, and moving it as it grows costs by the byte.
    struct Open {
        int32_t slot;  // its extent, whose end is set when an end tag closes it
        int32_t name;
    };
    std::vector<Open> open;
    NameNumbers names(bytes);
    std::vector<int32_t> openByName;  // how many of each name are open, by its number
    const std::string_view text = asChars(bytes);
    const auto nameAt = [&](int32_t from) { return text.substr(from, firstOf(bytes, from, kNameEnds) - from); };

    for (int32_t p = nextLessThan(bytes, 0); p != kNoPosition; p = nextLessThan(bytes, p + 1)) {
        if (const int32_t end = opaqueEnd(bytes, p); end != kNoPosition) {
            p = end;
            continue;
        }
        if (p + 1 < bytes.length && bytes.data[p + 1] == '/') {
            const std::string_view name = nameAt(p + 2);
            // The name holds no `>`, so the first one after the `<` is the first after the name.
            // It mostly stands right there.
            const int32_t afterName = p + 2 + static_cast<int32_t>(name.size());
            const auto* close =
                afterName < bytes.length && bytes.data[afterName] == '>'
                    ? bytes.data + afterName
                    : static_cast<const uint8_t*>(std::memchr(bytes.data + afterName, '>', bytes.length - afterName));
            if (!close) break;
            const int32_t end = static_cast<int32_t>(close - bytes.data);
            if (const int32_t number = names.find(name); number >= 0 && openByName[static_cast<size_t>(number)] > 0) {
                // Close the nearest element of this name; those opened inside it stay without an end.
                while (!open.empty()) {
                    const Open element = open.back();
                    open.pop_back();
                    --openByName[static_cast<size_t>(element.name)];
                    if (element.name == number) {
                        extents_[static_cast<size_t>(element.slot)].second = end;
                        break;
                    }
                }
            }
            p = end;
            continue;
        }
        if (!isElementStart(bytes, p)) continue;
        // The name and the tag's end in one pass, unless a quote in the name makes startTagEnd read it.
        const int32_t afterName = firstOf(bytes, p + 1, kNameEnds | kStartTagStops);
        int32_t end = afterName;  // mostly the `>` right after the name
        bool quoteInName = false;
        if (afterName >= bytes.length || bytes.data[afterName] != '>') {
            quoteInName = afterName < bytes.length && !isInClasses(bytes.data[afterName], kNameEnds);
            end = quoteInName ? startTagEnd(bytes, p) : startTagEndFrom(bytes, afterName);
            if (end == kNoPosition) continue;
        }
        if (bytes.data[end - 1] == '/') {
            emptyElements_[static_cast<size_t>(p) / 64] |= uint64_t{1} << (static_cast<size_t>(p) % 64);
        } else {
            const int32_t number = names.of(quoteInName ? nameAt(p + 1) : text.substr(p + 1, afterName - p - 1));
            if (names.count() > openByName.size()) openByName.resize(names.count());
            ++openByName[static_cast<size_t>(number)];
            open.push_back({static_cast<int32_t>(extents_.size()), number});
            extents_.emplace_back(p, kNoPosition);
        }
        p = end;
    }
    // Every element has its slot in the order of its start tag, so the extents are in order of start
    // without sorting once the elements that never ended are dropped.
    std::erase_if(extents_, [](const std::pair<int32_t, int32_t>& extent) { return extent.second == kNoPosition; });
}

int32_t ElementExtents::emptyElementEnd(int32_t start) const {
    constexpr size_t kRememberedBytes = 256;
    const auto left = static_cast<size_t>(bytes_.length - start);
    for (const std::string& tag : recentEmptyTags_)
        if (!tag.empty() && tag.size() <= left && std::memcmp(bytes_.data + start, tag.data(), tag.size()) == 0)
            return start + static_cast<int32_t>(tag.size()) - 1;
    const int32_t end = startTagEnd(bytes_, start);
    if (end == kNoPosition || static_cast<size_t>(end - start) >= kRememberedBytes) return end;
    recentEmptyTags_[nextRecentEmptyTag_].assign(reinterpret_cast<const char*>(bytes_.data) + start,
                                                 static_cast<size_t>(end - start) + 1);
    nextRecentEmptyTag_ = (nextRecentEmptyTag_ + 1) % recentEmptyTags_.size();
    return end;
}

int32_t ElementExtents::endOf(int32_t start) const {
    if (isEmptyElement(start)) return emptyElementEnd(start);
    const auto before = [start](const std::pair<int32_t, int32_t>& extent) { return extent.first < start; };
    const size_t count = extents_.size();
    // The answer lies in [low, high]; the steps double away from the cursor until they pass it.
    size_t low = 0;
    size_t high = count;
    const size_t from = std::min(cursor_, count);
    if (from < count && before(extents_[from])) {
        low = from + 1;
        for (size_t step = 1; from + step < count; step *= 2) {
            if (!before(extents_[from + step])) {
                high = from + step;
                break;
            }
            low = from + step + 1;
        }
    } else {
        high = from;
        for (size_t step = 1; step <= from; step *= 2) {
            if (before(extents_[from - step])) {
                low = from - step + 1;
                break;
            }
            high = from - step;
        }
    }
    const auto found = std::partition_point(extents_.begin() + static_cast<std::ptrdiff_t>(low),
                                            extents_.begin() + static_cast<std::ptrdiff_t>(high), before);
    cursor_ = static_cast<size_t>(found - extents_.begin());
    return found != extents_.end() && found->first == start ? found->second : kNoPosition;
}

}  // namespace rssex::markup
