#include "feed_commands.hpp"

#include "core/messages.hpp"
#include "core/unicode.hpp"
#include "record_json.hpp"

namespace rssex {

namespace {

// The window's load pauses after each deletion of its temporary files; the tool does not: nothing
// waits on those files, and a script that runs it over many feeds should not wait either.
HostClock commandClock() {
    HostClock clock = HostClock::real();
    clock.pause = [](int) {};
    return clock;
}

}  // namespace

LoadOutcome loadLikeTheWindow(Mdl_Rss_Ex& library, const std::string& path, bool crLf) {
    LoadOutcome outcome;
    const int32_t defaultFormat = kFormatNone;
    outcome.result = library.Fnc_ReadFeedFile(fromUtf8(path), outcome.format, defaultFormat, crLf);
    // The library reads a file that is no feed without failing; to the tool's user it is a failed read.
    if (!outcome.result || library.lastFailure() == Failure::NotAFeed)
        outcome.failure = toUtf8(messages::withReason(messages::kReadFailed, library.lastFailure()));
    return outcome;
}

Mdl_Rss_Ex commandLibrary() { return Mdl_Rss_Ex{commandClock()}; }

nlohmann::ordered_json infoJson(const std::string& path, std::string* failure) {
    Mdl_Rss_Ex library = commandLibrary();
    return infoJson(library, path, failure);
}

nlohmann::ordered_json infoJson(Mdl_Rss_Ex& library, const std::string& path, std::string* failure) {
    const LoadOutcome outcome = loadLikeTheWindow(library, path, true);
    if (failure) *failure = outcome.failure;
    nlohmann::ordered_json answer;
    answer["result"] = outcome.result;
    answer["format"] = outcome.format;
    answer["encoding"] = library.fileEncodingKind();
    answer["bufferLength"] = library.bufferLength();
    return answer;
}

nlohmann::ordered_json dumpJson(const std::string& path, bool crLf) {
    Mdl_Rss_Ex library{commandClock()};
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

bool printDump(std::ostream& out, const std::string& path, bool crLf, std::string* failure) {
    Mdl_Rss_Ex library{commandClock()};
    const LoadOutcome outcome = loadLikeTheWindow(library, path, crLf);
    if (failure) *failure = outcome.failure;
    out << "{\n  \"result\": " << (outcome.result ? "true" : "false") << ",\n  \"format\": " << outcome.format
        << ",\n  \"document\": ";
    switch (outcome.format) {
        case kFormatRss10: printJson(out, library.Fnc_GetRSS10Info(), 1); break;
        case kFormatRss09x:
        case kFormatRss20: printJson(out, library.Fnc_GetRSS20Info(), 1); break;
        case kFormatAtom: printJson(out, library.Fnc_GetAtomInfo(), 1); break;
        default: out << "null"; break;
    }
    out << "\n}\n";
    return outcome.result;
}

namespace {

// RSS 0.9x is read into the RSS 2.0 document and checked and written as RSS 2.0.
int32_t writableFormat(int32_t format) { return format == kFormatRss09x ? kFormatRss20 : format; }

struct RuleResult {
    bool valid = false;
    int32_t code = 0, itemNo = 0, subjectNo = 0;
};

RuleResult runCheck(Mdl_Rss_Ex& library, int32_t format) {
    RuleResult rule;
    rule.valid = format == kFormatRss10 ? library.Fnc_CheckRSS10Info(rule.code, rule.itemNo, rule.subjectNo)
                                        : library.Fnc_CheckRSS20Info(rule.code, rule.itemNo);
    return rule;
}

std::string ruleText(int32_t format, const RuleResult& rule) {
    if (rule.valid) return {};
    return toUtf8(messages::ruleMessage(format, rule.code, rule.itemNo, rule.subjectNo));
}

// The load that check and write begin with: the format to check and write, or, when there is none,
// the error that ends the command (exit status 2).
struct WritableDocument {
    int32_t readFormat = 0;  // as the load gave it
    int32_t format = 0;      // RSS 1.0 or RSS 2.0 when writable
    std::string error;
};

WritableDocument loadWritable(Mdl_Rss_Ex& library, const std::string& path) {
    const LoadOutcome loaded = loadLikeTheWindow(library, path, true);
    WritableDocument document{loaded.format, writableFormat(loaded.format), loaded.failure};
    if (document.error.empty() && document.format == kFormatAtom) document.error = toUtf8(messages::kAtomNotWritable);
    return document;
}

}  // namespace

CheckOutcome checkFeed(const std::string& path) {
    Mdl_Rss_Ex library{commandClock()};
    const WritableDocument document = loadWritable(library, path);
    CheckOutcome outcome;
    if (!document.error.empty()) {
        outcome.message = document.error;
        return outcome;
    }
    const RuleResult rule = runCheck(library, document.format);
    outcome.exitStatus = rule.valid ? 0 : 1;
    outcome.message = ruleText(document.format, rule);
    outcome.json["format"] = document.readFormat;
    outcome.json["valid"] = rule.valid;
    outcome.json["code"] = rule.code;
    outcome.json["itemNo"] = rule.itemNo;
    outcome.json["subjectNo"] = rule.subjectNo;
    outcome.json["message"] = outcome.message;
    return outcome;
}

WriteOutcome writeFeed(const std::string& path, const std::string& outputPath, bool indent) {
    Mdl_Rss_Ex library{commandClock()};
    const WritableDocument document = loadWritable(library, path);
    WriteOutcome outcome;
    if (!document.error.empty()) {
        outcome.message = document.error;
        return outcome;
    }
    const int32_t format = document.format;
    const RuleResult rule = runCheck(library, format);
    if (!rule.valid) {
        outcome.exitStatus = 1;
        outcome.message = ruleText(format, rule);
        return outcome;
    }
    const std::u16string target = fromUtf8(outputPath);
    const bool written = format == kFormatRss10 ? library.Fnc_WriteRSS10File(target, indent)
                                                : library.Fnc_WriteRSS20File(target, indent);
    outcome.exitStatus = written ? 0 : 2;
    outcome.message = toUtf8(written ? std::u16string(messages::kWritten)
                                     : messages::withReason(messages::kWriteFailed, library.lastFailure()));
    return outcome;
}

}  // namespace rssex
