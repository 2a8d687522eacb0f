// The command-line tool's commands as functions that build their JSON answer, so the golden tests
// see exactly what `rssex` prints.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "Mdl_Rss_Ex.hpp"

namespace rssex {

// How a command ended for one file: the "result" of its JSON answer and its exit status.
enum class Result {
    Ok,            // loaded (info, dump), valid (check), written (write)
    RuleFailed,    // the document breaks a rule of its format (check, write)
    NotLoaded,     // the file could not be read
    NotAFeed,      // the file was read, but no feed format was recognised in it
    NotCheckable,  // an Atom feed: it has no rules to check and cannot be written (check, write)
    WriteFailed,   // the output file could not be written (write)
};

// "ok", "rule-failed", "not-loaded", "not-a-feed", "not-checkable", "write-failed".
std::string_view resultName(Result result);

// The exit statuses; of several files the worst (largest) one is the tool's.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRuleFailed = 1;
inline constexpr int kExitNoFeed = 2;  // not loaded, no feed or not checkable
inline constexpr int kExitWriteFailed = 3;
inline constexpr int kExitUsage = 64;  // as EX_USAGE of <sysexits.h>
int exitStatusOf(Result result);

// Loads a file the way the editor window does: default format 0, format preset 0.
struct LoadOutcome {
    Result result = Result::NotLoaded;  // Ok, NotLoaded or NotAFeed
    int32_t format = kFormatNone;
    // UTF-8, one line: why no feed was loaded; empty after a success.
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
nlohmann::ordered_json dumpJson(const std::string& path, bool crLf, std::string* failure = nullptr);
// Prints what `rssex dump` prints for one file: the text of dumpJson's answer with an indent of 2 and a
// final line break, written record by record.
LoadOutcome printDump(std::ostream& out, const std::string& path, bool crLf);

// The check of the document's format, with the outputs preset to 0 as the window presets them.
struct CheckOutcome {
    Result result = Result::NotLoaded;
    // {"result", "format", "message"} for a file that could not be checked; after a check also "code",
    // "itemNo", "subjectNo" (of the first failure, 0 when valid) before "message", and with every
    // failure listed, "failures": [{"code", "message", "item", "subject"}], item and subject null
    // where the rule is about none.
    nlohmann::ordered_json json;
    // UTF-8, CR LF inside: the first failure's message (with every failure listed, each failure's
    // message on lines of its own); empty when valid; the error when the file could not be checked.
    std::string message;
    int exitStatus() const { return exitStatusOf(result); }
};
CheckOutcome checkFeed(const std::string& path, bool listEveryFailure = false);

// Loads a feed and writes the document of its format to another file.
struct WriteOutcome {
    Result result = Result::NotLoaded;
    // {"result", "format", "message"}, after a failed rule also "code", "itemNo" and "subjectNo".
    nlohmann::ordered_json json;
    std::string message;  // UTF-8: "書き込みました。", the rule's message, or the error
    int exitStatus() const { return exitStatusOf(result); }
};
WriteOutcome writeFeed(const std::string& path, const std::string& outputPath, bool indent);

}  // namespace rssex
