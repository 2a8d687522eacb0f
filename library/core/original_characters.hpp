// The characters a load could not put into the code page 932 buffer as themselves. The buffer keeps
// a stand-in where each one stood (a '?', or a two-byte code that reads back as another character,
// such as 0x81 0x60 for U+301C WAVE DASH, which reads as U+FF5E), so the scanner, the parsers and
// every position stay as they are; this table, owned and cleared with the buffer, keeps the character
// by the position of its stand-in, and turning bytes into text puts it back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace rssex {

struct OriginalCharacter {
    int32_t position;    // first byte of the stand-in in the buffer
    char32_t character;  // what the file held there
};

class OriginalCharacters {
public:
    // Positions come in ascending order, as a conversion writes the buffer from its start.
    void add(int64_t position, char32_t character) { entries_.push_back({static_cast<int32_t>(position), character}); }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    // The entries whose stand-ins start between first and last, both included.
    std::span<const OriginalCharacter> within(int32_t first, int32_t last) const {
        const auto begin =
            std::lower_bound(entries_.begin(), entries_.end(), first,
                             [](const OriginalCharacter& entry, int32_t at) { return entry.position < at; });
        const auto end = std::upper_bound(begin, entries_.end(), last, [](int32_t at, const OriginalCharacter& entry) {
            return at < entry.position;
        });
        return {begin, end};
    }

private:
    std::vector<OriginalCharacter> entries_;
};

}  // namespace rssex
