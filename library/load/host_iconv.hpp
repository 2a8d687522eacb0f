// The host's iconv underneath its converters: descriptors and one conversion loop with a
// replacement for what iconv cannot convert (not part of host.hpp).
#pragma once

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace rssex::host {

// UTF-16 in the byte order of char16_t in memory, so texts go to iconv without copying.
constexpr const char* kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// An iconv descriptor that closes itself; isOpen() is false when iconv does not know the pair.
class IconvDescriptor {
public:
    IconvDescriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvDescriptor() {
        if (isOpen()) iconv_close(cd_);
    }
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Runs iconv over `input`, appending its output to `output`. Where iconv meets a sequence it cannot
// convert (or the input ends inside one), `replacement` is written and `badLength` tells how many
// input bytes that sequence takes. False when iconv fails for any other reason.
template <class BadLength>
bool runIconv(iconv_t cd, std::string_view input, std::string_view replacement, std::string& output,
              BadLength badLength) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    size_t written = output.size();
    output.resize(written + input.size() * 2 + 16);
    while (true) {
        char* out = output.data() + written;
        size_t outLeft = output.size() - written;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        written = output.size() - outLeft;
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) {
            output.resize(output.size() * 2);
        } else if (error == EILSEQ || error == EINVAL) {
            const size_t skip = std::min(inLeft, badLength(reinterpret_cast<const uint8_t*>(in), inLeft));
            in += skip;
            inLeft -= skip;
            output.replace(written, replacement.size(), replacement);
            written += replacement.size();
            if (output.size() - written < 16) output.resize(output.size() * 2 + 16);
        } else {
            output.resize(written);
            return false;
        }
    }
    output.resize(written);
    return true;
}

}  // namespace rssex::host
