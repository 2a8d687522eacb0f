/*
 * Turns one feed file into the answers of the info, dump, check and write commands. Each command
 * loads the file into an Mdl_Rss_Ex through loadLikeTheWindow, and that library object then holds
 * the document which the later steps print, check or write, so the load has to come first. Check
 * and write go through loadWritable, which settles whether there is a document to work on, and
 * then runCheck; writeFeed stores a file only after the check has passed. One Result value travels
 * through all of it, and resultName and exitStatusOf turn it into the word in the JSON and the
 * exit status of the process.
 */
#include "feed_commands.hpp"

#include <vector>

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

std::string_view resultName(Result result) {
    switch (result) {
        case Result::Ok: return "ok";
        case Result::RuleFailed: return "rule-failed";
        case Result::NotLoaded: return "not-loaded";
        case Result::NotAFeed: return "not-a-feed";
        case Result::NotCheckable: return "not-checkable";
        case Result::WriteFailed: return "write-failed";
    }
    // Reached only with a value outside the listed ones. The switch has no default, so a compiler
    // with the usual warnings on can point out a Result added later without a name here.
    return "not-loaded";
}

int exitStatusOf(Result result) {
    switch (result) {
        case Result::Ok: return kExitOk;
        case Result::RuleFailed: return kExitRuleFailed;
        case Result::WriteFailed: return kExitWriteFailed;
        // NotLoaded, NotAFeed and NotCheckable share one status; a script that has to tell them
        // apart needs the result word of the JSON. A Result added later lands here too unless it
        // gets its own case.
        default: return kExitNoFeed;
    }
}

// Separates three endings: the read failed, the read succeeded but lastFailure says the file is no
// feed, or a feed was loaded. The format is filled in by the library through the reference.
LoadOutcome loadLikeTheWindow(Mdl_Rss_Ex& library, const std::string& path, bool crLf) {
    LoadOutcome outcome;
    const int32_t defaultFormat = kFormatNone;
    const bool loaded = library.Fnc_ReadFeedFile(fromUtf8(path), outcome.format, defaultFormat, crLf);
    // The library reads a file that is no feed without failing; to the tool's user it is a failed read.
    if (!loaded)
        outcome.result = Result::NotLoaded;
    else if (library.lastFailure() == Failure::NotAFeed)
        outcome.result = Result::NotAFeed;
    else
        outcome.result = Result::Ok;
    // The text stays empty after a good load, so callers can copy it without looking at the
    // result.
    if (outcome.result != Result::Ok)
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
    // Assigned on success as well, which clears any text the caller's string still held. A null
    // pointer means the caller doesn't want the reason.
    if (failure) *failure = outcome.failure;
    nlohmann::ordered_json answer;
    answer["result"] = resultName(outcome.result);
    answer["format"] = outcome.format;
    answer["encoding"] = library.fileEncodingKind();
    answer["bufferLength"] = library.bufferLength();
    return answer;
}

nlohmann::ordered_json dumpJson(const std::string& path, bool crLf, std::string* failure) {
    Mdl_Rss_Ex library = commandLibrary();
    const LoadOutcome outcome = loadLikeTheWindow(library, path, crLf);
    if (failure) *failure = outcome.failure;
    nlohmann::ordered_json answer;
    answer["result"] = resultName(outcome.result);
    answer["format"] = outcome.format;
    // Chosen by format alone, not by the result. RSS 0.9x shares the RSS 2.0 branch because it is
    // read into that document, and any other format gives an explicit null, so the key is present
    // in every answer.
    switch (outcome.format) {
        case kFormatRss10: answer["document"] = toJson(library.rss10Document()); break;
        case kFormatRss09x:
        case kFormatRss20: answer["document"] = toJson(library.rss20Document()); break;
        case kFormatAtom: answer["document"] = toJson(library.atomDocument()); break;
        default: answer["document"] = nullptr; break;
    }
    return answer;
}

// Gives the same three keys in the same order as dumpJson, but prints the document straight to the
// stream instead of first building a JSON tree of it. A key added to one of the two has to be
// added to the other by hand.
LoadOutcome printDump(std::ostream& out, const std::string& path, bool crLf) {
    Mdl_Rss_Ex library = commandLibrary();
    const LoadOutcome outcome = loadLikeTheWindow(library, path, crLf);
    // The result word goes between the quotes unescaped, which works because resultName returns
    // only plain letters and hyphens. A name with a quote or backslash would break the output.
    out << "{\n  \"result\": \"" << resultName(outcome.result) << "\",\n  \"format\": " << outcome.format
        << ",\n  \"document\": ";
    switch (outcome.format) {
        case kFormatRss10: printJson(out, library.rss10Document(), 1); break;
        case kFormatRss09x:
        case kFormatRss20: printJson(out, library.rss20Document(), 1); break;
        case kFormatAtom: printJson(out, library.atomDocument(), 1); break;
        default: out << "null"; break;
    }
    out << "\n}\n";
    return outcome;
}

namespace {

// RSS 0.9x is read into the RSS 2.0 document and checked and written as RSS 2.0.
int32_t writableFormat(int32_t format) { return format == kFormatRss09x ? kFormatRss20 : format; }

// The first-failure check and, when asked for, the collecting one: both walk the same rules, so the
// first collected failure is the one the check reports.
struct RuleResult {
    bool valid = false;
    // subjectNo is passed only to the RSS 1.0 check, so for RSS 2.0 it stays 0.
    int32_t code = 0, itemNo = 0, subjectNo = 0;
    std::vector<Typ_RuleFailure> failures;  // filled only when every failure is asked for
};

RuleResult runCheck(Mdl_Rss_Ex& library, int32_t format, bool listEveryFailure) {
    RuleResult rule;
    const bool rss10 = format == kFormatRss10;
    rule.valid = rss10 ? library.Fnc_CheckRSS10Info(rule.code, rule.itemNo, rule.subjectNo)
                       : library.Fnc_CheckRSS20Info(rule.code, rule.itemNo);
    if (listEveryFailure)
        rss10 ? library.Fnc_CollectRSS10Failures(rule.failures) : library.Fnc_CollectRSS20Failures(rule.failures);
    return rule;
}

std::string ruleText(int32_t format, int32_t code, int32_t itemNo, int32_t subjectNo) {
    return toUtf8(messages::ruleMessage(format, code, itemNo, subjectNo));
}

std::string ruleText(int32_t format, const RuleResult& rule) {
    if (rule.valid) return {};
    return ruleText(format, rule.code, rule.itemNo, rule.subjectNo);
}

nlohmann::ordered_json optionalNumber(const std::optional<int32_t>& number) {
    return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json(nullptr);
}

// The load that check and write begin with: the format to check and write, or, when there is none,
// the result and error that end the command.
struct WritableDocument {
    Result result = Result::Ok;
    int32_t readFormat = 0;  // as the load gave it
    int32_t format = 0;      // RSS 1.0 or RSS 2.0 when writable
    std::string error;
};

WritableDocument loadWritable(Mdl_Rss_Ex& library, const std::string& path) {
    const LoadOutcome loaded = loadLikeTheWindow(library, path, true);
    // Filled by position, so the order of the fields in WritableDocument matters. For an RSS 0.9x
    // file readFormat keeps kFormatRss09x for the answer, while format becomes kFormatRss20 for
    // the check and the write.
    WritableDocument document{loaded.result, loaded.format, writableFormat(loaded.format), loaded.failure};
    // An Atom file loads without error, so its result is still Ok here and has to be changed for
    // the callers to stop.
    if (document.result == Result::Ok && document.format == kFormatAtom) {
        document.result = Result::NotCheckable;
        document.error = toUtf8(messages::kAtomNotWritable);
    }
    return document;
}

// The answer of check and write when the file could not be checked.
nlohmann::ordered_json unchecked(const WritableDocument& document) {
    nlohmann::ordered_json json;
    json["result"] = resultName(document.result);
    json["format"] = document.readFormat;
    json["message"] = document.error;
    return json;
}

}  // namespace

CheckOutcome checkFeed(const std::string& path, bool listEveryFailure) {
    Mdl_Rss_Ex library = commandLibrary();
    const WritableDocument document = loadWritable(library, path);
    CheckOutcome outcome;
    outcome.result = document.result;
    if (document.result != Result::Ok) {
        outcome.message = document.error;
        outcome.json = unchecked(document);
        return outcome;
    }
    const int32_t format = document.format;
    const RuleResult rule = runCheck(library, format, listEveryFailure);
    outcome.result = rule.valid ? Result::Ok : Result::RuleFailed;
    outcome.message = ruleText(format, rule);
    outcome.json["result"] = resultName(outcome.result);
    outcome.json["format"] = document.readFormat;
    outcome.json["code"] = rule.code;
    outcome.json["itemNo"] = rule.itemNo;
    outcome.json["subjectNo"] = rule.subjectNo;
    outcome.json["message"] = outcome.message;
    if (!listEveryFailure) return outcome;
    // Set before the loop so that a feed without failures answers with an empty array rather than
    // lacking the key.
    outcome.json["failures"] = nlohmann::ordered_json::array();
    std::string messages;
    for (const Typ_RuleFailure& failure : rule.failures) {
        // An absent item or subject number becomes 0 for the message text, while the JSON entry
        // below shows it as null.
        const std::string text =
            ruleText(format, failure.code, failure.itemNo.value_or(0), failure.subjectNo.value_or(0));
        outcome.json["failures"].push_back({{"code", failure.code},
                                            {"message", text},
                                            {"item", optionalNumber(failure.itemNo)},
                                            {"subject", optionalNumber(failure.subjectNo)}});
        // The line break goes before every text but the first, so two failures "a" and "b" give
        // "a\nb" with none at the end.
        messages += (messages.empty() ? "" : "\n") + text;
    }
    // A check that fails without a rule of its own (a count beyond its array) lists nothing.
    if (!rule.failures.empty()) outcome.message = messages;
    return outcome;
}

WriteOutcome writeFeed(const std::string& path, const std::string& outputPath, bool indent) {
    Mdl_Rss_Ex library = commandLibrary();
    const WritableDocument document = loadWritable(library, path);
    WriteOutcome outcome;
    outcome.result = document.result;
    if (document.result != Result::Ok) {
        outcome.message = document.error;
        outcome.json = unchecked(document);
        return outcome;
    }
    const int32_t format = document.format;
    const RuleResult rule = runCheck(library, format, false);
    // An ordered_json keeps keys in the order they were first inserted. This empty value holds the
    // first place for the result, which is known only after the check or the write and is filled
    // in at the end.
    outcome.json["result"] = "";
    outcome.json["format"] = document.readFormat;
    if (!rule.valid) {
        outcome.result = Result::RuleFailed;
        outcome.message = ruleText(format, rule);
        outcome.json["code"] = rule.code;
        outcome.json["itemNo"] = rule.itemNo;
        outcome.json["subjectNo"] = rule.subjectNo;
    } else {
        const std::u16string target = fromUtf8(outputPath);
        const bool written = format == kFormatRss10 ? library.Fnc_WriteRSS10File(target, indent)
                                                    : library.Fnc_WriteRSS20File(target, indent);
        outcome.result = written ? Result::Ok : Result::WriteFailed;
        outcome.message = toUtf8(written ? std::u16string(messages::kWritten)
                                         : messages::withReason(messages::kWriteFailed, library.lastFailure()));
    }
    outcome.json["result"] = resultName(outcome.result);
    outcome.json["message"] = outcome.message;
    return outcome;
}

}  // namespace rssex
