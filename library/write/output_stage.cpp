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
    reserveMore(host::kMostUtf8BytesPerUnit * end);
    size_ += host::encodeUtf8(std::u16string_view(pending_).substr(0, end), bytes_.get() + size_);
    pending_.erase(0, end);
}

void OutputText::prepend(std::u16string_view text) {
    if (!encoded_) {
        pending_.insert(0, text);
        return;
    }
    std::string encoded(host::kMostUtf8BytesPerUnit * text.size(), '\0');
    encoded.resize(host::encodeUtf8(text, encoded.data()));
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
