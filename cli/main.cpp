// rssex: the command-line front end over the editing library.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "feed_commands.hpp"
#include "load/host.hpp"
#include "standard_input.hpp"

namespace {

using rssex::Result;

constexpr std::string_view kUsage =
    "usage: rssex <command> [options] FILE...\n"
    "\n"
    "commands:\n"
    "  info FILE...               print each feed's format, encoding and buffer length as JSON\n"
    "  dump [--no-crlf] FILE...   print the document read from each feed as JSON\n"
    "  check [--all] FILE...      check each document against the rules of its format and print\n"
    "                             the message of the first rule that fails (--all: of every one);\n"
    "                             nothing for a valid document\n"
    "  write [--no-indent] FILE OUT\n"
    "                             write the document of FILE's format to OUT (RSS 1.0 or RSS 2.0, UTF-8)\n"
    "  help                       print this text\n"
    "\n"
    "options (before or after the file names):\n"
    "  --json        answer in JSON for every outcome: {\"result\", ...}; with several files one object\n"
    "                per line, each with a \"file\" key (info and dump always answer in JSON)\n"
    "  --all         check: list every failure, in JSON as \"failures\": [{code, message, item, subject}]\n"
    "  --no-crlf     dump: keep line breaks as read\n"
    "  --no-indent   write: no indentation\n"
    "  -h, --help    print this text\n"
    "  --version     print the version\n"
    "\n"
    "A FILE of - reads standard input. With several files, plain output starts each line with the\n"
    "file's name.\n"
    "\n"
    "\"result\": ok, rule-failed, not-loaded, not-a-feed, not-checkable (Atom) or write-failed.\n"
    "Exit status: 0 ok; 1 a rule failed; 2 not loaded, not a feed or not checkable; 3 write failed;\n"
    "64 usage error. With several files the largest status of any file.\n";

// What the command line asks for, once CLI11 has read it.
struct Request {
    std::string command;
    std::vector<std::string> files;
    bool json = false;
    bool everyFailure = false;
    bool crLf = true;
    bool indent = true;
};

constexpr std::array<std::string_view, 5> kCommands = {"info", "dump", "check", "write", "help"};

int usageError(const std::string& problem) {
    std::cerr << "rssex: " << problem << "\nrun 'rssex --help' for usage\n";
    return rssex::kExitUsage;
}

// Where one file's answer goes. With several files each answer is one line of JSON with a "file" key,
// and each line of plain text starts with the file's name.
class Answer {
public:
    Answer(std::string file, bool severalFiles) : file_(std::move(file)), several_(severalFiles) {}

    void json(const nlohmann::ordered_json& answer) const {
        constexpr auto replace = nlohmann::json::error_handler_t::replace;
        if (!several_) {
            std::cout << answer.dump(2, ' ', false, replace) << '\n';
            return;
        }
        nlohmann::ordered_json line{{"file", file_}};
        for (const auto& [key, value] : answer.items()) line[key] = value;
        std::cout << line.dump(-1, ' ', false, replace) << '\n';
    }

    // A command's message: results to standard output, errors (exit status 2 and more) to standard error.
    void message(Result result, const std::string& text) const {
        lines(rssex::exitStatusOf(result) >= rssex::kExitNoFeed ? std::cerr : std::cout, text);
    }
    void error(const std::string& text) const { lines(std::cerr, text); }

private:
    void lines(std::ostream& out, const std::string& text) const {
        if (text.empty()) return;
        if (!several_) {
            out << text << '\n';
            return;
        }
        size_t from = 0;
        for (size_t end = text.find('\n'); from <= text.size(); end = text.find('\n', from)) {
            if (end == std::string::npos) end = text.size();
            out << file_ << ": " << std::string_view(text).substr(from, end - from) << '\n';
            from = end + 1;
        }
    }

    std::string file_;
    bool several_;
};

// One file of info, dump or check; the exit status of that file.
int runOne(const Request& request, const std::string& path, const Answer& answer) {
    if (request.command == "info") {
        // Each file gets a fresh library (a failed load leaves the buffer of the one before), and the
        // last one is left to the end of the process rather than freed record by record, which for a
        // large feed takes a good part of the time the load took.
        static rssex::Mdl_Rss_Ex* library = nullptr;
        delete library;
        library = new rssex::Mdl_Rss_Ex(rssex::commandLibrary());
        std::string failure;
        const auto json = rssex::infoJson(*library, path, &failure);
        answer.json(json);
        answer.error(failure);
        return failure.empty() ? rssex::kExitOk : rssex::kExitNoFeed;
    }
    if (request.command == "dump") {
        std::string failure;
        if (request.files.size() == 1) {
            // One file is printed record by record: a feed of millions of entries needs no tree.
            failure = rssex::printDump(std::cout, path, request.crLf).failure;
        } else {
            // A line of JSON per file: the tree is made once per file and printed without layout.
            answer.json(rssex::dumpJson(path, request.crLf, &failure));
        }
        answer.error(failure);
        return failure.empty() ? rssex::kExitOk : rssex::kExitNoFeed;
    }
    const rssex::CheckOutcome outcome = rssex::checkFeed(path, request.everyFailure);
    if (request.json) answer.json(outcome.json);
    if (!request.json || outcome.exitStatus() >= rssex::kExitNoFeed) answer.message(outcome.result, outcome.message);
    return outcome.exitStatus();
}

// The path the library loads for a file name: standard input's copy for "-". Empty when that copy
// failed, after saying why (in JSON too when asked: {"result", "format", "message"}).
std::string pathToLoad(const std::string& name, rssex::StandardInputFile& input, const Request& request,
                       const Answer& answer) {
    if (name != "-") return name;
    const std::string error = input.copy();
    if (error.empty()) return input.path();
    if (request.json)
        answer.json(
            {{"result", rssex::resultName(Result::NotLoaded)}, {"format", rssex::kFormatNone}, {"message", error}});
    answer.error(error);
    return {};
}

int runWrite(const Request& request) {
    const std::string& name = request.files[0];
    const Answer answer(name, false);
    rssex::StandardInputFile input;
    const std::string path = pathToLoad(name, input, request, answer);
    if (path.empty()) return rssex::kExitNoFeed;
    const rssex::WriteOutcome outcome = rssex::writeFeed(path, request.files[1], request.indent);
    if (request.json) answer.json(outcome.json);
    if (!request.json || outcome.exitStatus() >= rssex::kExitNoFeed) answer.message(outcome.result, outcome.message);
    return outcome.exitStatus();
}

int run(const Request& request) {
    if (request.command == "write") return runWrite(request);
    const bool several = request.files.size() > 1;
    int worst = rssex::kExitOk;
    for (const std::string& name : request.files) {
        const Answer answer(name, several);
        rssex::StandardInputFile input;
        const std::string path = pathToLoad(name, input, request, answer);
        worst = std::max(worst, path.empty() ? rssex::kExitNoFeed : runOne(request, path, answer));
    }
    return worst;
}

// The command line as a Request, or the exit status when it holds no command to run.
std::variant<Request, int> readCommandLine(int argc, char** argv) {
    Request request;
    CLI::App app{"", "rssex"};
    app.set_version_flag("--version", "rssex " RSSEX_VERSION);
    for (std::string_view name : kCommands) {
        CLI::App* command = app.add_subcommand(std::string(name));
        if (name == "help") {
            command->allow_extras();  // `rssex help check` prints the same usage
            continue;
        }
        command->add_option("files", request.files);
        command->add_flag("--json", request.json);
        if (name == "check") command->add_flag("--all", request.everyFailure);
        if (name == "dump") command->add_flag("!--no-crlf", request.crLf);
        if (name == "write") command->add_flag("!--no-indent", request.indent);
    }
    if (argc > 1 && argv[1][0] != '-' &&
        std::find(kCommands.begin(), kCommands.end(), std::string_view(argv[1])) == kCommands.end())
        return usageError("unknown command '" + std::string(argv[1]) + "'");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << kUsage;
        return rssex::kExitOk;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return rssex::kExitOk;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty()) return usageError("no command given");
    request.command = chosen.front()->get_name();
    if (request.command == "help") {
        std::cout << kUsage;
        return rssex::kExitOk;
    }
    if (request.files.empty()) return usageError(request.command + ": no FILE given");
    if (request.command == "write" && request.files.size() != 2)
        return usageError(request.files.size() < 2 ? "write: no OUT given (write FILE OUT)"
                                                   : "write: too many files (" + std::to_string(request.files.size()) +
                                                         "); write takes FILE and OUT");
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::variant<Request, int> read = readCommandLine(argc, argv);
        if (const int* exitStatus = std::get_if<int>(&read)) return *exitStatus;
        rssex::host::backHeapWithLargePages();  // each command loads its feeds, of any size
        return run(std::get<Request>(read));
    } catch (const std::exception& error) {
        std::cerr << "rssex: " << error.what() << '\n';
        return rssex::kExitNoFeed;
    }
}
