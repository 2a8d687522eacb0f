// Where a writer's finished text goes: the file at the given path, as UTF-8, every character as it
// is; an existing file is replaced only by a complete new one.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/failure.hpp"

namespace rssex {

// The text of a file as a writer builds it. Pieces are appended in UTF-16 to a short pending stretch,
// which settle() encodes to UTF-8 once it has grown past a few thousand units, so a whole file is held
// once, as the bytes that will be stored, and never also as one UTF-16 text. A builder that answers
// its text rather than storing it keeps the text in UTF-16 instead (`encoded` false): then everything
// stays pending.
class OutputText {
public:
    explicit OutputText(bool encoded = true) : encoded_(encoded) {}

    // Where pieces are appended.
    std::u16string& pending() { return pending_; }
    // Called between pieces; a character split across two pieces is encoded whole all the same.
    void settle() {
        if (encoded_ && pending_.size() >= kStretch) encodePending(false);
    }
    // Puts a piece in front of all that was appended: a start tag that depends on what follows it.
    void prepend(std::u16string_view text);
    // The file's bytes: all that was appended, encoded.
    std::string_view bytes();

private:
    static constexpr size_t kStretch = 16 * 1024;

    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    void encodePending(bool all);
    // Room for `count` more bytes. The bytes grow with realloc, which moves a large block by remapping
    // its pages rather than copying them into fresh ones: a file's bytes are touched once.
    void reserveMore(size_t count);

    bool encoded_;
    std::u16string pending_;
    std::unique_ptr<char, Free> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Failure::None when the file was stored.
Failure storeOutputText(const std::u16string& text, const std::u16string& path);
Failure storeOutputText(OutputText& text, const std::u16string& path);

}  // namespace rssex
