// The writers append a file's text piece by piece, and this stage encodes it to UTF-8 as it goes, into
// one block of memory that then goes into place with one rename. Files that are read still go through
// the staged temporary files of the conversions (see the loader); a written file does not, because
// every character the document holds must reach the file as it is, which a pass through the code page
// 932 files would not allow. A failure at any point leaves an existing file as it was.
#include "write/output_stage.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

#include "core/text.hpp"
#include "load/host.hpp"
#include "load/host_unicode.hpp"

namespace rssex {
namespace {

using host::isHighSurrogate;
using host::isLowSurrogate;

// The most bytes one UTF-16 unit takes in UTF-8 (a surrogate pair takes four for its two units).
constexpr size_t kMostBytesPerUnit = 3;

// Eight units copied out of the text, so that narrowing them into the output (which may alias any
// memory) compiles to a few vector instructions.
struct EightUnits {
    char16_t units[8];

    explicit EightUnits(const char16_t* from) { std::memcpy(units, from, sizeof units); }
    bool ascii() const {
        char16_t any = 0;
        for (const char16_t unit : units) any |= unit;
        return any < 0x80;
    }
    void narrowInto(char* out) const {
        char bytes[8];
        for (size_t k = 0; k < 8; ++k) bytes[k] = static_cast<char>(units[k]);
        std::memcpy(out, bytes, sizeof bytes);
    }
};

// UTF-8 of `text` at `out`, as host::utf16ToUtf8 gives it (an unpaired surrogate becomes U+FFFD), in one
// pass straight into the output's memory; answers the number of bytes.
size_t encodeUtf8(std::u16string_view text, char* out) {
    char* const start = out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        if (c < 0x80) {
            // Most of a file is ASCII, which is its own UTF-8: runs of it go eight units at a time.
            if (i + 8 <= text.size()) {
                if (const EightUnits eight(text.data() + i); eight.ascii()) {
                    eight.narrowInto(out);
                    out += 8;
                    i += 8;
                    continue;
                }
            }
            *out++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
            continue;
        }
        if (isHighSurrogate(c) || isLowSurrogate(c)) c = host::kReplacementCharacter;
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
    return static_cast<size_t>(out - start);
}

Failure storeBytes(std::string_view bytes, const std::u16string& path) {
    const std::u16string_view target = trimSpaces(path);
    if (target.empty()) return Failure::NoOutputPath;
    if (const std::error_code error = host::replaceFile(host::toNativePath(std::u16string(target)), bytes))
        return writeFailureOf(error);
    return Failure::None;
}

}  // namespace

void OutputText::reserveMore(size_t count) {
    if (capacity_ - size_ >= count) return;
    const size_t capacity = std::max(2 * capacity_, size_ + count);
    char* grown = static_cast<char*>(std::realloc(bytes_.get(), capacity));
    if (!grown) throw std::bad_alloc();
    static_cast<void>(bytes_.release());
    bytes_.reset(grown);
    capacity_ = capacity;
}

// A high surrogate at the end of a stretch waits for the next one, which may start with its pair.
void OutputText::encodePending(bool all) {
    const size_t end =
        !all && !pending_.empty() && isHighSurrogate(pending_.back()) ? pending_.size() - 1 : pending_.size();
    reserveMore(kMostBytesPerUnit * end);
    size_ += encodeUtf8(std::u16string_view(pending_).substr(0, end), bytes_.get() + size_);
    pending_.erase(0, end);
}

void OutputText::prepend(std::u16string_view text) {
    if (!encoded_) {
        pending_.insert(0, text);
        return;
    }
    std::string encoded(kMostBytesPerUnit * text.size(), '\0');
    encoded.resize(encodeUtf8(text, encoded.data()));
    reserveMore(encoded.size());
    std::memmove(bytes_.get() + encoded.size(), bytes_.get(), size_);
    std::memcpy(bytes_.get(), encoded.data(), encoded.size());
    size_ += encoded.size();
}

std::string_view OutputText::bytes() {
    encodePending(true);
    return {bytes_.get(), size_};
}

Failure storeOutputText(const std::u16string& text, const std::u16string& path) {
    try {
        OutputText output;
        output.pending() = text;
        return storeOutputText(output, path);
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

Failure storeOutputText(OutputText& text, const std::u16string& path) {
    try {
        return storeBytes(text.bytes(), path);
    } catch (...) {
        return failureOf(std::current_exception());
    }
}

}  // namespace rssex
