// Encodings other than code page 932 and UTF-8, decoded through the host's iconv by their names.
#include "load/host_iconv.hpp"

#include <optional>
#include <string>

#include "load/host.hpp"
#include "load/host_unicode.hpp"

namespace rssex::host {

// Decodes chunks of a named encoding into UTF-16 through one iconv descriptor kept for the
// decoder's lifetime, so a shift state carries over from one decode call to the next. An empty
// name, or one iconv_open rejects, leaves the descriptor at -1, and decode then answers nullopt.
// Chunks are passed in order, the last with atEnd set; decodeWithIconv does this in one call for a
// text that is already whole.
IconvDecoder::IconvDecoder(const std::string& encodingName)
    : cd_(encodingName.empty() ? reinterpret_cast<iconv_t>(-1) : iconv_open(kNativeUtf16, encodingName.c_str())) {}

IconvDecoder::~IconvDecoder() {
    if (isOpen()) iconv_close(static_cast<iconv_t>(cd_));
}

bool IconvDecoder::isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

std::optional<size_t> IconvDecoder::decode(std::string_view bytes, bool atEnd, std::u16string& text) {
    if (!isOpen()) return std::nullopt;
    const iconv_t cd = static_cast<iconv_t>(cd_);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    std::u16string units(bytes.size() + 16, u'\0');
    size_t written = 0;
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(units.data() + written);
        size_t outLeft = (units.size() - written) * sizeof(char16_t);
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        // iconv counts outLeft down in bytes: with 20 units and 8 bytes left, 20 - 4 gives 16
        // written.
        written = units.size() - outLeft / sizeof(char16_t);
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) {
            units.resize(units.size() * 2);
        } else if (error == EINVAL && !atEnd) {
            break;  // an incomplete character waits for the next chunk
        } else if (error == EILSEQ || error == EINVAL) {
            if (written == units.size()) units.resize(units.size() * 2);
            units[written++] = kReplacementCharacter;
            // Only one byte is given up, so decoding resumes at the next one and a broken sequence
            // may yield several replacements.
            ++in;
            --inLeft;
        } else {
            return std::nullopt;
        }
    }
    if (atEnd) {
        // Flush a shift state: some encodings end with bytes that only return to the initial state.
        char* out = reinterpret_cast<char*>(units.data() + written);
        size_t outLeft = (units.size() - written) * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        written = units.size() - outLeft / sizeof(char16_t);
    }
    units.resize(written);
    text += units;
    // Less than the whole chunk when its last character is incomplete; those bytes must come again
    // in front of the next chunk.
    return bytes.size() - inLeft;
}

std::optional<std::u16string> decodeWithIconv(const std::string& encodingName, std::string_view bytes) {
    IconvDecoder decoder(encodingName);
    std::u16string text;
    if (!decoder.decode(bytes, true, text)) return std::nullopt;
    return text;
}

}  // namespace rssex::host
