// One load of a feed file into a feed buffer: the file read whole, its format and encoding decided
// from the raw bytes, and the bytes converted into code page 932 when the encoding is not already
// that, each stage's output also written to one of two temporary files. The loader owns the temporary files; its
// destructor is the clean-up that every path reaches.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/clock.hpp"
#include "core/codes.hpp"
#include "core/failure.hpp"
#include "load/file_conversion.hpp"
#include "load/temporary_file.hpp"
#include "scan/feed_buffer.hpp"

namespace rssex {

class FeedLoader {
public:
    FeedLoader(FeedBuffer& buffer, const HostClock& clock);
    ~FeedLoader();
    FeedLoader(const FeedLoader&) = delete;
    FeedLoader& operator=(const FeedLoader&) = delete;

    // Reads the file into the buffer. On true, `format` is the detected format (or the default one
    // when none was detected) and the buffer holds code page 932 ready for that format's parser; a
    // format this library does not parse also answers true, with failure() NotAFeed.
    bool load(const std::u16string& path, int16_t& format, int16_t& atomRootKind, int32_t defaultFormat, bool crLf);
    Failure failure() const { return failure_; }
    // The encoding kind the file's own bytes declare, as read before any conversion; UTF-8 (3) until a
    // file was read.
    int32_t fileEncodingKind() const { return fileEncodingKind_; }

private:
    bool readInput(const std::string& nativePath);
    std::error_code createTemporaryFiles();
    bool convert(int32_t encoding);
    bool convertUtf8(std::span<const uint8_t> source, OriginalCharacters& originals, std::vector<uint8_t>& bytes);
    bool convertInChunks(std::span<const uint8_t> source, file_conversion::ByteConverter* toUtf16,
                         file_conversion::ByteConverter& toCodePage, OriginalCharacters& originals,
                         std::vector<uint8_t>& bytes);
    std::unique_ptr<file_conversion::ByteConverter> declaredEncodingConverter(std::span<const uint8_t> source) const;
    void removeTemporary(host::TemporaryFile& file);
    bool fail(Failure failure) {
        failure_ = failure;
        return false;
    }

    FeedBuffer& buffer_;
    const HostClock& clock_;
    Failure failure_ = Failure::None;
    int32_t fileEncodingKind_ = kEncodingUtf8;
    host::TemporaryFile converted_;
    host::TemporaryFile intermediate_;
};

}  // namespace rssex
