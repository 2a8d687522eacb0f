// The load driver: reads a feed file whole, decides its format and encoding from the raw bytes and
// converts it into code page 932 through temporary files when needed. The caller then runs the parser
// of the format over the buffer.
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "load/loader.hpp"

#include "core/codes.hpp"
#include "load/detection.hpp"
#include "load/file_conversion.hpp"
#include "load/files.hpp"
#include "load/host.hpp"
#include "load/temporary_file.hpp"

namespace rssex {

namespace {

bool isParsedFormat(int32_t code) {
    return code == kFormatRss09x || code == kFormatRss10 || code == kFormatRss20 || code == kFormatAtom;
}

std::span<const uint8_t> asBytes(std::string_view bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// UTF-16 and UTF-32 files are told by their byte-order mark; nothing else in them is ASCII-compatible.
const char* wideEncodingOf(const std::vector<uint8_t>& bytes) {
    const auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    if (startsWith({0x00, 0x00, 0xFE, 0xFF})) return "UTF-32BE";
    if (startsWith({0xFF, 0xFE, 0x00, 0x00})) return "UTF-32LE";
    if (startsWith({0xFE, 0xFF})) return "UTF-16BE";
    if (startsWith({0xFF, 0xFE})) return "UTF-16LE";
    return nullptr;
}

// Declared names that the UTF-8 decoder serves: UTF-8 itself, and the wide encodings, whose files
// (told by their byte-order mark) are UTF-8 by now and whose names cannot describe bytes the ASCII
// scans could have read.
bool isReadAsUtf8(std::string name) {
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8" || name.starts_with("UTF-16") || name.starts_with("UTF-32") ||
           name.starts_with("UCS-2") || name.starts_with("UCS-4") || name.starts_with("UTF16") ||
           name.starts_with("UTF32");
}

}  // namespace

FeedLoader::FeedLoader(FeedBuffer& buffer, const HostClock& clock) : buffer_(buffer), clock_(clock) {}

FeedLoader::~FeedLoader() {
    removeTemporary(converted_);
    removeTemporary(intermediate_);
}

bool FeedLoader::load(const std::u16string& path, int16_t& format, int16_t& atomRootKind, int32_t defaultFormat,
                      bool crLf) {
    failure_ = Failure::None;
    if (!files::Fnc_FileExists(path)) return fail(Failure::FileMissing);
    if (!readInput(host::toNativePath(path))) return false;
    buffer_.setNewlineFlag(crLf);

    format = kFormatNone;
    Fnc_GetFeedFormat(buffer_, format, atomRootKind);  // an abandoned scan leaves it undecided
    if (format == kFormatNone) {
        if (defaultFormat < INT16_MIN || defaultFormat > INT16_MAX) return fail(Failure::DefaultFormatInvalid);
        format = static_cast<int16_t>(defaultFormat);
    }
    if (!isParsedFormat(format)) {
        failure_ = Failure::NotAFeed;  // read, as asked; the caller sees no format was written
        return true;
    }

    const int32_t encoding = Fnc_GetEncodingKind(buffer_);
    // Both files exist for every encoding; a Shift_JIS feed, parsed as read, can do without them.
    const std::error_code temporaryError = createTemporaryFiles();
    if (encoding != kEncodingShiftJis) {
        if (temporaryError) return fail(temporaryFileFailureOf(temporaryError));
        if (!convert(encoding)) return false;
    }

    return true;
}

// Replaces the buffer with the whole file. The length is taken first, so a file that cannot be
// read afterwards leaves the new length behind; an empty file keeps the old bytes. A file of 2 GiB
// or more does not fit the 32-bit length and is refused before anything is read. A UTF-16 or
// UTF-32 file becomes UTF-8 here, so that detection and everything after it see ASCII markup.
bool FeedLoader::readInput(const std::string& nativePath) {
    std::vector<uint8_t> bytes;
    int64_t size = -1;
    const std::error_code error = host::readRegularFile(nativePath, bytes, size);
    if (size >= 0 && size <= std::numeric_limits<int32_t>::max()) buffer_.setLength(static_cast<int32_t>(size));
    if (size == 0) return fail(Failure::EmptyFile);
    if (error) return fail(readFailureOf(error));
    if (bytes.empty()) return fail(Failure::EmptyFile);
    fileEncodingKind_ = encodingKindOf(bytes, static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX)));
    if (const char* wide = wideEncodingOf(bytes)) {
        // Each form is let go as soon as the next one is made, so that no more than two are held.
        const size_t markLength = std::string_view(wide).starts_with("UTF-32") ? 4 : 2;
        std::optional<std::u16string> text = host::decodeWithIconv(
            wide,
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + markLength, bytes.size() - markLength));
        if (!text) return fail(Failure::ConversionFailed);
        std::vector<uint8_t>().swap(bytes);
        std::string utf8 = host::utf16ToUtf8(*text);
        text.reset();
        bytes.assign(utf8.begin(), utf8.end());
        std::string().swap(utf8);
        if (bytes.empty()) return fail(Failure::EmptyFile);
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return fail(Failure::FileTooLarge);
    }
    buffer_.replace(std::move(bytes), buffer_.newlineFlag());
    return true;
}

std::error_code FeedLoader::createTemporaryFiles() {
    std::u16string folder;
    int16_t errorNumber = 0;
    if (!files::Fnc_GetTempFolder(folder, errorNumber)) return std::make_error_code(std::errc::io_error);
    const std::string stem = host::toNativePath(folder);
    if (const std::error_code error = converted_.create(stem, clock_.nameNumber)) return error;
    return intermediate_.create(stem, clock_.nameNumber);
}

// Converts the buffer into code page 932 and puts the result, with the characters code page 932 could
// not hold, in its place. The conversion runs in memory a chunk at a time; each stage's output also
// goes to its temporary file as it is made (the UTF-16 text to the intermediate one, the code page
// 932 bytes to the converted one), so a temporary folder that cannot take them fails the load as it
// always has. The converters always turn line feeds into CR LF and look for a byte-order mark,
// whatever the caller's newline flag.
bool FeedLoader::convert(int32_t encoding) {
    const ByteView view = buffer_.view();
    const std::span<const uint8_t> source(view.data, static_cast<size_t>(view.length));
    OriginalCharacters originals;
    std::vector<uint8_t> bytes;
    bool converted = false;
    if (encoding == kEncodingEucJp) {
        converted = convertInChunks(source, nullptr, *file_conversion::eucJpToCodePage(true), originals, bytes);
    } else if (encoding == kEncodingIso2022Jp) {
        converted = convertInChunks(source, nullptr, *file_conversion::iso2022JpToCodePage(true), originals, bytes);
    } else if (const auto toUtf16 = declaredEncodingConverter(source)) {
        converted = convertInChunks(source, toUtf16.get(), *file_conversion::utf16ToCodePage(true), originals, bytes);
    } else {
        converted = convertUtf8(source, originals, bytes);
    }
    if (!converted) return false;
    if (bytes.empty()) {
        buffer_.setLength(0);
        return fail(Failure::ConversionFailed);
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return fail(Failure::FileTooLarge);
    host::returnPagesOf(buffer_.bytes().data(), buffer_.bytes().capacity());  // the file as read goes next
    buffer_.replace(std::move(bytes), buffer_.newlineFlag(), std::move(originals));
    return true;
}

// UTF-8, the common case, is taken into both later forms in one pass.
bool FeedLoader::convertUtf8(std::span<const uint8_t> source, OriginalCharacters& originals,
                             std::vector<uint8_t>& bytes) {
    file_conversion::Utf8ToUtf16AndCodePage conversion(&originals);
    bytes.reserve(source.size());  // code page 932 never takes more bytes than UTF-8
    std::string_view utf16;
    // Larger chunks than the converters' take fewer writes to the temporary files; the output does not
    // depend on the size.
    constexpr size_t kChunkSize = 4 * file_conversion::kChunkSize;
    for (size_t at = 0;;) {
        const size_t end = at + std::min(kChunkSize, source.size() - at);
        const bool atEnd = end == source.size();
        const size_t before = bytes.size();
        const std::optional<size_t> used = conversion.convert(source.subspan(at, end - at), atEnd, utf16, bytes);
        if (!used) return fail(Failure::ConversionFailed);
        if (const std::error_code error = intermediate_.append(utf16)) return fail(temporaryFileFailureOf(error));
        const std::string_view codePage(reinterpret_cast<const char*>(bytes.data()) + before, bytes.size() - before);
        if (const std::error_code error = converted_.append(codePage)) return fail(temporaryFileFailureOf(error));
        if (atEnd) return true;
        at += *used;
    }
}

// Runs `toCodePage`, after `toUtf16` when there is one, over the source a chunk at a time.
bool FeedLoader::convertInChunks(std::span<const uint8_t> source, file_conversion::ByteConverter* toUtf16,
                                 file_conversion::ByteConverter& toCodePage, OriginalCharacters& originals,
                                 std::vector<uint8_t>& bytes) {
    toCodePage.noteOriginalsIn(&originals);
    std::optional<file_conversion::ChunkedConversion> widening;
    if (toUtf16) widening.emplace(*toUtf16);
    file_conversion::ChunkedConversion narrowing(toCodePage);
    bytes.reserve(source.size() + source.size() / 8);
    for (size_t at = 0;; at += file_conversion::kChunkSize) {
        const bool atEnd = at >= source.size();
        const std::span<const uint8_t> chunk =
            atEnd ? std::span<const uint8_t>()
                  : source.subspan(at, std::min(file_conversion::kChunkSize, source.size() - at));
        std::optional<std::string_view> codePage;
        if (widening) {
            const std::optional<std::string_view> utf16 = widening->push(chunk, atEnd);
            if (!utf16) return fail(Failure::ConversionFailed);
            if (const std::error_code error = intermediate_.append(*utf16)) return fail(temporaryFileFailureOf(error));
            codePage = narrowing.push(asBytes(*utf16), atEnd);
        } else {
            codePage = narrowing.push(chunk, atEnd);
        }
        if (!codePage) return fail(Failure::ConversionFailed);
        if (const std::error_code error = converted_.append(*codePage)) return fail(temporaryFileFailureOf(error));
        bytes.insert(bytes.end(), codePage->begin(), codePage->end());
        if (atEnd) return true;
    }
}

// A feed that declares an encoding outside the four is read as UTF-8 while its bytes are valid
// UTF-8, and otherwise in the encoding it declares, when the host knows it: its converter into
// UTF-16, or nullptr for UTF-8.
std::unique_ptr<file_conversion::ByteConverter> FeedLoader::declaredEncodingConverter(
    std::span<const uint8_t> source) const {
    const std::string declared = declaredEncodingName(buffer_);
    if (!declared.empty() && !isReadAsUtf8(declared) && !host::isValidUtf8(source.data(), source.size()))
        return file_conversion::iconvToUtf16(declared);
    return nullptr;
}

// Removing a temporary file pauses as every deletion of the library does.
void FeedLoader::removeTemporary(host::TemporaryFile& file) {
    if (file.remove() && clock_.pause) clock_.pause(100);
}

}  // namespace rssex
