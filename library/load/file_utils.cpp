// The small file operations of the library (existence, temp folder, temporary files, deletion) and the
// conversions between the working code page, UTF-16 and UTF-8.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "load/file_conversion.hpp"
#include "load/files.hpp"
#include "load/host.hpp"
#include "load/temporary_file.hpp"

namespace rssex {

namespace file_conversion {

// Positions that a converter sees in `output` are relative to this call. callStart_ keeps the size
// at entry and outputBefore_ sums the bytes appended by earlier calls, so convert() can work out
// how far into the whole result a byte lies. The sum is updated only after convert() returns, so
// during a call it excludes that call's own bytes.
std::optional<size_t> ByteConverter::convertCounted(std::span<const uint8_t> input, bool atEnd, std::string& output) {
    const size_t before = output.size();
    callStart_ = before;
    const std::optional<size_t> used = convert(input, atEnd, output);
    outputBefore_ += output.size() - before;
    return used;
}

// Feeds the converter the bytes left over from earlier pushes followed by the new chunk, and keeps
// whatever it did not use for the next push. The returned view points into output_, so it must be
// consumed before the next push clears that buffer.
std::optional<std::string_view> ChunkedConversion::push(std::span<const uint8_t> chunk, bool atEnd) {
    std::span<const uint8_t> input = chunk;
    if (!pending_.empty()) {
        pending_.insert(pending_.end(), chunk.begin(), chunk.end());
        input = pending_;
    }
    output_.clear();
    const std::optional<size_t> used = converter_.convertCounted(input, atEnd, output_);
    if (!used) return std::nullopt;
    // `input` may be a view of pending_ itself, so the unused tail is copied out before pending_
    // is replaced.
    std::vector<uint8_t> rest(input.begin() + static_cast<std::ptrdiff_t>(*used), input.end());
    pending_ = std::move(rest);
    return output_;
}

// Pumps chunks from reader to writer until a read returns 0. Only that empty read reveals the end,
// so the converter gets one last call with atEnd set and no new bytes, in which it must settle
// whatever is still pending. That last output is written too, before success is returned.
std::error_code convertStream(const ChunkReader& read, ByteConverter& converter, const ChunkWriter& write) {
    std::vector<uint8_t> chunk(kChunkSize);
    ChunkedConversion conversion(converter);
    while (true) {
        const std::ptrdiff_t got = read(chunk);
        if (got < 0) return std::make_error_code(std::errc::io_error);
        const bool atEnd = got == 0;
        const std::optional<std::string_view> converted =
            conversion.push(std::span<const uint8_t>(chunk.data(), static_cast<size_t>(got)), atEnd);
        if (!converted) return std::make_error_code(std::errc::illegal_byte_sequence);
        if (const std::error_code failure = write(*converted)) return failure;
        if (atEnd) return {};
    }
}

// Both paths are trimmed before they are compared or opened. Exceptions, such as a failed
// allocation, are turned into false, so a caller learns success or failure but no cause.
bool convertFile(const HostClock& clock, const std::u16string& sourcePath, const std::u16string& destPath,
                 ByteConverter& converter) {
    try {
        const std::u16string source(trimSpaces(sourcePath));
        const std::u16string dest(trimSpaces(destPath));
        if (source.empty() || dest.empty() || source == dest) return false;
        if (!files::Fnc_FileExists(source)) return false;
        const std::string nativeSource = host::toNativePath(source);
        const std::string nativeDest = host::toNativePath(dest);
        // Another spelling of the source (or a link to it) as destination: deleting the destination
        // would lose the source.
        if (host::sameFile(nativeSource, nativeDest)) return false;
        // The result can be ignored: if the old file is still there, the exclusive create below
        // reports the name as taken and the conversion stops.
        if (files::Fnc_FileExists(dest)) files::Fnc_DeleteFile(clock, dest);

        host::InputFile input(nativeSource);
        if (!input.isOpen()) return false;
        // Whatever appeared under the name since the deletion is never written through.
        host::OutputFile output;
        if (output.create(nativeDest) != host::CreateResult::Created) return false;
        const std::error_code failure = convertStream(
            [&](std::span<uint8_t> into) { return input.read(into.data(), into.size()); }, converter,
            [&](std::string_view bytes) {
                return output.write(bytes.data(), bytes.size()) ? std::error_code()
                                                                : std::make_error_code(std::errc::io_error);
            });
        // The close is part of the result because the system may report a write error only then.
        // After a failure the destructor of `output` closes the file instead.
        return !failure && output.close();
    } catch (...) {
        return false;
    }
}

// Splits each unit by shifting, so the output order does not depend on the machine's: U+3042
// becomes 42 30, or 30 42 with bigEndian set.
void appendUnits(std::string& output, std::u16string_view units, bool bigEndian) {
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        output += bigEndian ? high : low;
        output += bigEndian ? low : high;
    }
}

std::optional<size_t> Utf16Reader::convert(std::span<const uint8_t> input, bool atEnd, std::string& output) {
    size_t used = 0;
    if (!started_) {
        // The mark can only be recognised with two bytes at hand. Returning 0 uses nothing, so a
        // lone first byte comes back in front of the next chunk.
        if (input.size() < 2 && !atEnd) return 0;
        started_ = true;
        // Without checkBom_, a leading mark is not skipped and is decoded like any other unit.
        if (checkBom_ && input.size() >= 2) {
            if (input[0] == 0xFF && input[1] == 0xFE) {
                used = 2;
            } else if (input[0] == 0xFE && input[1] == 0xFF) {
                used = 2;
                bigEndian_ = true;
            }
        }
    }
    // The division rounds down, so an odd last byte is left out: 7 bytes after a 2-byte mark give
    // 2 units and 1 byte over.
    std::u16string units((input.size() - used) / 2, u'\0');
    if (bigEndian_ == (std::endian::native == std::endian::big)) {
        std::memcpy(units.data(), input.data() + used, units.size() * 2);
    } else {
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>((input[used + 2 * i] << 8) | input[used + 2 * i + 1]);
    }
    used += units.size() * 2;
    // A surrogate pair split by the chunk end waits for its second half.
    if (!atEnd && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
        // Taking back the unit and its 2 bytes makes the caller present them again with the next
        // chunk, so encode() sees the pair whole.
        units.pop_back();
        used -= 2;
    }
    // No more bytes can complete an odd last one, so it is counted as used and dropped.
    if (atEnd) used = input.size();
    if (!encode(units, output)) return std::nullopt;
    return used;
}

}  // namespace file_conversion

namespace {

// Error numbers stored by the operations that report one.
constexpr int16_t kErrorOutOfMemory = 7;
constexpr int16_t kErrorInternal = 51;

// An exception_ptr cannot be inspected directly, so the exception is thrown again here and sorted
// by the handler that catches it.
int16_t errorNumberOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kErrorOutOfMemory;
    } catch (...) {
        return kErrorInternal;
    }
}

// Code page 932 to UTF-16, optionally led by a byte-order mark. A two-byte character is never split
// between two chunks.
class Cp932ToUtf16 : public file_conversion::ByteConverter {
public:
    explicit Cp932ToUtf16(int32_t bomMode) : bomMode_(bomMode) {}

    std::optional<size_t> convert(std::span<const uint8_t> input, bool atEnd, std::string& output) override {
        // The mark goes out on the first call even when there is no input, so an empty source
        // still yields a file holding just the mark.
        if (!started_) {
            started_ = true;
            if (bomMode_ == kBigEndianMark) output += "\xFE\xFF";
            if (bomMode_ == kLittleEndianMark) output += "\xFF\xFE";
        }
        size_t used = 0;
        while (used < input.size()) {
            const size_t length = host::isCp932LeadByte(input[used]) ? 2 : 1;
            // A lead byte at the chunk's end stays unused until its partner arrives: 82 ending one
            // chunk and A0 starting the next are decoded together as U+3042.
            if (used + length > input.size() && !atEnd) break;
            used += length;
        }
        // At the end of the file a lone lead byte pushes the count one past the input. It is cut
        // back here, and the byte is decoded on its own.
        used = std::min(used, input.size());
        // Any mode other than kBigEndianMark writes little-endian units; values besides the two
        // constants just omit the mark.
        file_conversion::appendUnits(output, host::cp932ToUtf16(input.data(), used), bomMode_ == kBigEndianMark);
        return used;
    }

private:
    static constexpr int32_t kBigEndianMark = 1;
    static constexpr int32_t kLittleEndianMark = 2;
    int32_t bomMode_;
    bool started_ = false;
};

class Utf16ToUtf8 : public file_conversion::Utf16Reader {
public:
    using Utf16Reader::Utf16Reader;

protected:
    // Never refuses input: utf16ToUtf8 turns a lone surrogate into U+FFFD.
    bool encode(std::u16string_view units, std::string& output) override {
        output += host::utf16ToUtf8(units);
        return true;
    }
};

}  // namespace

namespace files {

bool Fnc_FileExists(const std::u16string& StrPara_Path) {
    try {
        std::u16string path(trimSpaces(StrPara_Path));
        // One trailing slash is removed so that a folder or link is looked up by its own name.
        // pathExists does not follow links, so a dangling link counts as existing.
        if (!path.empty() && path.back() == u'/') path.pop_back();
        return host::pathExists(host::toNativePath(path));
    } catch (...) {
        return false;
    }
}

// The folder comes back with a trailing slash, which Fnc_CreateTempFile relies on when it appends
// the name directly.
bool Fnc_GetTempFolder(std::u16string& StrPara_Path, int16_t& IntPara_ErrorNumber) {
    StrPara_Path.clear();
    IntPara_ErrorNumber = 0;
    try {
        std::u16string folder(trimSpaces(host::fromNativePath(host::tempFolder())));
        std::erase(folder, u'\0');
        StrPara_Path = std::move(folder);
        return true;
    } catch (...) {
        IntPara_ErrorNumber = errorNumberOf(std::current_exception());
        return false;
    }
}

// At most three units of the trimmed prefix are used. A false result with error number 0 means the
// file could not be created; other numbers come from an exception here or in Fnc_GetTempFolder.
bool Fnc_CreateTempFile(const HostClock& clock, const std::u16string& StrPara_Prefix, std::u16string& StrPara_Path,
                        int16_t& IntPara_ErrorNumber) {
    StrPara_Path.clear();
    IntPara_ErrorNumber = 0;
    try {
        const std::u16string head(trimSpaces(StrPara_Prefix).substr(0, 3));
        std::u16string folder;
        if (!Fnc_GetTempFolder(folder, IntPara_ErrorNumber)) return false;
        host::TemporaryFile file;
        if (file.create(host::toNativePath(folder + head), clock.nameNumber)) return false;
        StrPara_Path = host::fromNativePath(file.release());  // the caller deletes it
        return true;
    } catch (...) {
        StrPara_Path.clear();
        IntPara_ErrorNumber = errorNumberOf(std::current_exception());
        return false;
    }
}

// The path is used untrimmed, unlike in Fnc_FileExists. The pause follows only a successful
// deletion and is skipped when the clock has no pause function.
bool Fnc_DeleteFile(const HostClock& clock, const std::u16string& StrPara_Path) {
    try {
        if (!host::removeFile(host::toNativePath(StrPara_Path))) return false;
        if (clock.pause) clock.pause(100);
        return true;
    } catch (...) {
        return false;
    }
}

bool Fnc_SjisToUnicodeFile(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, int32_t LngPara_BomMode) {
    // The converter remembers that it has started, so each file needs a fresh one.
    Cp932ToUtf16 converter(LngPara_BomMode);
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

bool Fnc_UnicodeToUtf8File(const HostClock& clock, const std::u16string& StrPara_SourcePath,
                           const std::u16string& StrPara_DestPath, bool BlnPara_CheckBom) {
    Utf16ToUtf8 converter(BlnPara_CheckBom);
    return file_conversion::convertFile(clock, StrPara_SourcePath, StrPara_DestPath, converter);
}

}  // namespace files

}  // namespace rssex
