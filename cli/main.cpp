// rssex: the command-line front end over the editing library.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "feed_commands.hpp"
#include "load/host.hpp"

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
    "Exit status: info and dump: 0 when a feed was loaded, 2 otherwise (also for a file that is no\n"
    "feed). check and write: 0 valid (written), 1 a rule failed, 2 not loaded, no feed, not checkable\n"
    "or not written. Wrong usage: 2.\n";

int usageError() {
    std::cerr << kUsage;
    return 2;
}

// info and dump: why no feed was loaded goes to standard error, and is the exit status.
int exitAfterLoad(const std::string& failure) {
    if (failure.empty()) return 0;
    std::cerr << failure << '\n';
    return 2;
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
    rssex::host::backHeapWithLargePages();  // each command loads one feed, of any size
    const std::string& command = args[0];
    try {
        if (command == "help" || command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (command == "info" && args.size() == 2) {
            // The process ends with the command, so a large feed's documents are left to its end rather
            // than freed record by record, which takes a good part of the time the load took.
            static rssex::Mdl_Rss_Ex* const library = new rssex::Mdl_Rss_Ex(rssex::commandLibrary());
            std::string failure;
            const auto answer = rssex::infoJson(*library, args[1], &failure);
            std::cout << answer.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            return exitAfterLoad(failure);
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
            rssex::printDump(std::cout, path, crLf, &failure);
            return exitAfterLoad(failure);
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
