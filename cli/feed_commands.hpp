// The command-line tool's commands as functions that build their JSON answer, so the golden tests
// see exactly what `rssex` prints.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

// Loads a file the way the editor window does: default format 0, format preset 0.
struct LoadOutcome {
    bool result = false;
    int32_t format = 0;
};
LoadOutcome loadLikeTheWindow(Mdl_Rss_Ex& library, const std::string& path, bool crLf);

// {"result", "format", "encoding", "bufferLength"}: the encoding kind is that of the raw file.
nlohmann::ordered_json infoJson(const std::string& path);
// {"result", "format", "document"}: the current document of the format that was parsed, or null.
nlohmann::ordered_json dumpJson(const std::string& path, bool crLf);

}  // namespace rssex
