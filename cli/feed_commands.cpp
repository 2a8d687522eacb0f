#include "feed_commands.hpp"

#include "host.hpp"
#include "record_json.hpp"

namespace rssex {

LoadOutcome loadLikeTheWindow(Mdl_Rss_Ex& library, const std::string& path, bool crLf) {
    LoadOutcome outcome;
    const int32_t defaultFormat = 0;
    outcome.result = library.Fnc_ReadFeedFile(host::fromNativePath(path), outcome.format, defaultFormat, crLf);
    return outcome;
}

nlohmann::ordered_json infoJson(const std::string& path) {
    Mdl_Rss_Ex library;
    const LoadOutcome outcome = loadLikeTheWindow(library, path, true);
    // The buffer holds the converted bytes after a load; the encoding is asked of the raw file.
    Mdl_Rss_Ex rawFile;
    int32_t encoding = kEncodingUtf8;
    if (auto bytes = host::readWholeFile(path)) {
        rawFile.setBuffer(std::move(*bytes), true);
        encoding = rawFile.Fnc_GetEncodingKind();
    }
    nlohmann::ordered_json answer;
    answer["result"] = outcome.result;
    answer["format"] = outcome.format;
    answer["encoding"] = encoding;
    answer["bufferLength"] = library.bufferLength();
    return answer;
}

nlohmann::ordered_json dumpJson(const std::string& path, bool crLf) {
    Mdl_Rss_Ex library;
    const LoadOutcome outcome = loadLikeTheWindow(library, path, crLf);
    nlohmann::ordered_json answer;
    answer["result"] = outcome.result;
    answer["format"] = outcome.format;
    switch (outcome.format) {
        case kFormatRss10: answer["document"] = toJson(library.Fnc_GetRSS10Info()); break;
        case kFormatRss09x:
        case kFormatRss20: answer["document"] = toJson(library.Fnc_GetRSS20Info()); break;
        case kFormatAtom: answer["document"] = toJson(library.Fnc_GetAtomInfo()); break;
        default: answer["document"] = nullptr; break;
    }
    return answer;
}

}  // namespace rssex
