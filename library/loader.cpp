// The load driver: reads a feed file whole, decides its format and encoding from the raw bytes,
// converts it into code page 932 through temporary files when needed, and runs the parser of its
// format over the buffer.
#include <climits>
#include <limits>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

namespace {

bool isParsedFormat(int32_t code) {
    return code == kFormatRss09x || code == kFormatRss10 || code == kFormatRss20 || code == kFormatAtom;
}

}  // namespace

// The steps of one load, with the temporary files it owns; the destructor is the clean-up that every
// path reaches.
class FeedLoader {
public:
    explicit FeedLoader(Mdl_Rss_Ex& library) : lib_(library) {}
    FeedLoader(const FeedLoader&) = delete;
    FeedLoader& operator=(const FeedLoader&) = delete;

    ~FeedLoader() {
        try {
            lib_.Fnc_DeleteFile(convertedPath_);
            lib_.Fnc_DeleteFile(intermediatePath_);
        } catch (...) {
        }
    }

    bool load(const std::u16string& path, int32_t& feedFormat, int32_t defaultFormat, bool crLf) {
        if (!lib_.Fnc_FileExists(path)) return false;
        if (!readIntoBuffer(host::toNativePath(path))) return false;
        lib_.newlineFlag_ = crLf;

        int16_t format = 0;
        lib_.Fnc_GetFeedFormat(format);  // an abandoned scan leaves 0: undecided
        if (format == 0) {
            if (defaultFormat < INT16_MIN || defaultFormat > INT16_MAX) return false;
            format = static_cast<int16_t>(defaultFormat);
        }
        if (!isParsedFormat(format)) return true;

        const int32_t encoding = lib_.Fnc_GetEncodingKind();
        int16_t errorNumber = 0;
        lib_.Fnc_CreateTempFile(u"", convertedPath_, errorNumber);
        lib_.Fnc_CreateTempFile(u"", intermediatePath_, errorNumber);
        if (encoding != kEncodingShiftJis) {
            convert(encoding, path);
            if (!readIntoBuffer(host::toNativePath(convertedPath_))) return false;
        }

        switch (format) {
            case kFormatRss10: lib_.Fnc_ParseRSS10(); break;
            case kFormatAtom: lib_.Fnc_ParseAtom(); break;
            default: lib_.Fnc_ParseRSS20(); break;  // RSS 2.0 and RSS 0.9x
        }
        feedFormat = format;
        return true;
    }

private:
    // The converters' own results are not examined: a failed conversion shows as an empty or short
    // converted file.
    void convert(int32_t encoding, const std::u16string& source) {
        const bool lfToCrLf = true;
        const bool checkBom = true;
        switch (encoding) {
            case kEncodingEucJp: lib_.Fnc_EucToSjisFile(source, convertedPath_, lfToCrLf); break;
            case kEncodingIso2022Jp: lib_.Fnc_JisToSjisFile(source, convertedPath_, lfToCrLf); break;
            default:
                lib_.Fnc_Utf8ToUnicodeFile(source, intermediatePath_);
                lib_.Fnc_UnicodeToSjisFile(intermediatePath_, convertedPath_, checkBom);
                break;
        }
    }

    // Replaces the buffer with the whole file. The length is taken first, so a file that cannot be
    // read afterwards leaves the new length behind; an empty file keeps the old bytes. A file of 2 GiB
    // or more does not fit the 32-bit length and is refused before anything is read.
    bool readIntoBuffer(const std::string& nativePath) {
        const int64_t size = host::fileSize(nativePath);
        if (size < 0 || size > std::numeric_limits<int32_t>::max()) return false;
        lib_.bufferLength_ = static_cast<int32_t>(size);
        if (size == 0) return false;
        auto bytes = host::readWholeFile(nativePath);
        if (!bytes || bytes->empty()) return false;
        lib_.bufferLength_ = static_cast<int32_t>(bytes->size());
        lib_.buffer_ = std::move(*bytes);
        lib_.scanCache_.reset();
        return true;
    }

    Mdl_Rss_Ex& lib_;
    std::u16string convertedPath_;
    std::u16string intermediatePath_;
};

bool Mdl_Rss_Ex::Fnc_ReadFeedFile(const std::u16string& StrPara_FilePath, int32_t& LngPara_FeedFormat,
                                  const int32_t& LngPara_DefaultFormat, const bool& BlnPara_CrLf) {
    try {
        FeedLoader loader(*this);
        return loader.load(StrPara_FilePath, LngPara_FeedFormat, LngPara_DefaultFormat, BlnPara_CrLf);
    } catch (...) {
        return false;
    }
}

}  // namespace rssex
