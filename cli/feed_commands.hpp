// The command-line tool's commands as functions that build their JSON answer, so the golden tests
// see exactly what `rssex` prints.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

// Loads a file the way the editor window does: default format 0, format preset 0.
struct LoadOutcome {
    bool result = false;
    int32_t format = kFormatNone;
    // UTF-8, one line: why no feed was loaded, also when the file was read but is no feed (result stays the
    // library's true then); empty after a success.
    std::string failure;
};
LoadOutcome loadLikeTheWindow(Mdl_Rss_Ex& library, const std::string& path, bool crLf);

// A library as the tool's commands use it: deletions of temporary files make no pause.
Mdl_Rss_Ex commandLibrary();

// {"result", "format", "encoding", "bufferLength"}: the encoding kind is that of the raw file.
// `failure`, when given, receives why no feed was loaded (empty after a success).
nlohmann::ordered_json infoJson(const std::string& path, std::string* failure = nullptr);
// The same, loading into `library`.
nlohmann::ordered_json infoJson(Mdl_Rss_Ex& library, const std::string& path, std::string* failure);
// {"result", "format", "document"}: the current document of the format that was parsed, or null.
nlohmann::ordered_json dumpJson(const std::string& path, bool crLf);
// Prints what `rssex dump` prints: the text of dumpJson's answer with an indent of 2 and a final line
// break, written record by record. Answers the load's result.
bool printDump(std::ostream& out, const std::string& path, bool crLf, std::string* failure = nullptr);

// The check of the document's format, with the outputs preset to 0 as the window presets them.
struct CheckOutcome {
    int exitStatus = 2;           // 0 valid, 1 a rule failed, 2 not loaded or not checkable
    nlohmann::ordered_json json;  // {"format", "valid", "code", "itemNo", "subjectNo", "message"}
    std::string message;          // UTF-8, CR LF inside; empty when valid; an error when exitStatus is 2
};
CheckOutcome checkFeed(const std::string& path);

// Loads a feed and writes the document of its format to another file.
struct WriteOutcome {
    int exitStatus = 2;   // 0 written, 1 a rule failed, 2 not loaded, not writable or failed
    std::string message;  // UTF-8; an error when exitStatus is 2
};
WriteOutcome writeFeed(const std::string& path, const std::string& outputPath, bool indent);

}  // namespace rssex
