// rssex: the command-line front end over the editing library.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "feed_commands.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: rssex <command> [options] FILE\n"
    "\n"
    "commands:\n"
    "  info FILE             load FILE and print its format, encoding and buffer length as JSON\n"
    "  dump [--no-crlf] FILE load FILE and print the document read as JSON\n"
    "  check FILE [--json]   check the document against the rules of its format\n"
    "  write FILE OUT [--no-indent]\n"
    "                        write the document of FILE's format to OUT (RSS 1.0 or RSS 2.0, UTF-8)\n"
    "  help                  print this text\n"
    "\n"
    "Exit status: info and dump: 0 when the load succeeded, 2 otherwise. check and write: 0 valid\n"
    "(written), 1 a rule failed, 2 not loaded, not checkable or not written. Wrong usage: 2.\n";

int usageError() {
    std::cerr << kUsage;
    return 2;
}

int printLoadAnswer(const nlohmann::ordered_json& answer, const std::string& failure) {
    std::cout << answer.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!failure.empty()) std::cerr << failure << '\n';
    return answer["result"].get<bool>() ? 0 : 2;
}

// Errors (exit status 2) go to standard error, results to standard output.
void printOutcome(int exitStatus, const std::string& message) {
    if (message.empty()) return;
    (exitStatus == 2 ? std::cerr : std::cout) << message << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError();
    const std::string& command = args[0];
    try {
        if (command == "help" || command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (command == "info" && args.size() == 2) {
            std::string failure;
            const auto answer = rssex::infoJson(args[1], &failure);
            return printLoadAnswer(answer, failure);
        }
        if (command == "dump") {
            bool crLf = true;
            std::string path;
            for (size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--no-crlf")
                    crLf = false;
                else if (path.empty())
                    path = args[i];
                else
                    return usageError();
            }
            if (path.empty()) return usageError();
            std::string failure;
            const bool loaded = rssex::printDump(std::cout, path, crLf, &failure);
            if (!failure.empty()) std::cerr << failure << '\n';
            return loaded ? 0 : 2;
        }
        if (command == "check" && (args.size() == 2 || (args.size() == 3 && args[2] == "--json"))) {
            const rssex::CheckOutcome outcome = rssex::checkFeed(args[1]);
            if (args.size() == 3 && !outcome.json.is_null())
                std::cout << outcome.json.dump(2) << '\n';
            else
                printOutcome(outcome.exitStatus, outcome.message);
            return outcome.exitStatus;
        }
        if (command == "write" && (args.size() == 3 || (args.size() == 4 && args[3] == "--no-indent"))) {
            const rssex::WriteOutcome outcome = rssex::writeFeed(args[1], args[2], args.size() == 3);
            printOutcome(outcome.exitStatus, outcome.message);
            return outcome.exitStatus;
        }
    } catch (const std::exception& error) {
        std::cerr << "rssex: " << error.what() << '\n';
        return 2;
    }
    return usageError();
}
