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
    "  help                  print this text\n"
    "\n"
    "Exit status: 0 when the load succeeded, 2 otherwise (and for wrong usage).\n";

int usageError() {
    std::cerr << kUsage;
    return 2;
}

int printLoadAnswer(const nlohmann::ordered_json& answer) {
    std::cout << answer.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return answer["result"].get<bool>() ? 0 : 2;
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
        if (command == "info" && args.size() == 2) return printLoadAnswer(rssex::infoJson(args[1]));
        if (command == "dump") {
            bool crLf = true;
            std::string path;
            for (size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--no-crlf") crLf = false;
                else if (path.empty()) path = args[i];
                else return usageError();
            }
            if (path.empty()) return usageError();
            return printLoadAnswer(rssex::dumpJson(path, crLf));
        }
    } catch (const std::exception& error) {
        std::cerr << "rssex: " << error.what() << '\n';
        return 2;
    }
    return usageError();
}
