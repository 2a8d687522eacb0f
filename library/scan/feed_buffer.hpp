// The bytes of the feed being read and what belongs to them: the count of valid bytes, the characters
// that stand-ins replace, whether line breaks become CR LF, and the scan index over them. Replacing the
// bytes replaces all of it, so the index never answers for bytes it did not see.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/original_characters.hpp"
#include "scan/scan_index.hpp"

namespace rssex {

class FeedBuffer {
public:
    void replace(std::vector<uint8_t> bytes, bool newlineFlag, OriginalCharacters originals = {}) {
        bytes_ = std::move(bytes);
        originals_ = std::move(originals);
        length_ = static_cast<int32_t>(std::min<size_t>(bytes_.size(), std::numeric_limits<int32_t>::max()));
        newlineFlag_ = newlineFlag;
        index_.reset();
        validLength_ = validLength();
    }
    // A load records the file's length before it reads the file; a read that then fails leaves that
    // length with the old bytes, as the load's callers have always seen it.
    void setLength(int32_t length) {
        length_ = length;
        validLength_ = validLength();
    }
    void setNewlineFlag(bool newlineFlag) { newlineFlag_ = newlineFlag; }

    // The valid part of the buffer: never more than its length says, never more than it holds. Asked
    // several times for every tag a walk meets, so its length is worked out whenever the bytes or the
    // length change.
    ByteView view() const { return ByteView{bytes_.data(), validLength_}; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    int32_t length() const { return length_; }
    bool newlineFlag() const { return newlineFlag_; }
    const OriginalCharacters& originals() const { return originals_; }
    // Remembered searches are no part of the buffer's value, so a const buffer still learns them.
    ScanIndex& index() const { return index_; }

private:
    int32_t validLength() const {
        const size_t held = std::min<size_t>(bytes_.size(), std::numeric_limits<int32_t>::max());
        return std::clamp<int32_t>(length_, 0, static_cast<int32_t>(held));
    }

    std::vector<uint8_t> bytes_;
    int32_t length_ = 0;
    int32_t validLength_ = 0;
    bool newlineFlag_ = false;
    OriginalCharacters originals_;
    mutable ScanIndex index_;
};

}  // namespace rssex
