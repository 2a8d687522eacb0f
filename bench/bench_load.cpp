// Load throughput: generated RSS 2.0 feeds of 1 MB and 10 MB in each of the four encodings, timed as
// (a) the conversion into code page 932 alone and (b) the whole load. The load sleeps 100 ms after
// each deletion of a temporary file; the figures are shown with those pauses and, to see the work
// itself, with the pause replaced by nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One row of the encoding table. The name labels the output and the source file, the declared name
// goes into the XML declaration, and the iconv name drives both the encoding and the choice of
// conversion in main. The last two differ for Shift_JIS, which is declared by that name but
// encoded as CP932.
struct Encoding {
    const char* name;
    const char* declared;
    const char* iconvName;
};

std::u16string generateFeed(size_t targetBytes) {
    std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"@@\"?>\n<rss version=\"2.0\">\n<channel>\n"
        u"<title>ベンチマーク用のフィード</title>\n<link>http://example.jp/</link>\n"
        u"<description>読み込み速度の測定</description>\n";
    // Counts two bytes per UTF-16 unit, so a target of 1,000,000 stops at about 500,000 units. The
    // encoded file has another size, which is why main takes its megabytes from the encoded bytes.
    for (int n = 0; text.size() * 2 < targetBytes; ++n) {
        const std::u16string number = rssex::host::utf8ToUtf16(std::to_string(n));
        text += u"<item>\n<title>記事その" + number + u"：日本語のタイトル</title>\n<link>http://example.jp/a/" +
                number + u"</link>\n<description>本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in. " +
                u"</description>\n<pubDate>Tue, 15 Dec 2026 12:00:00 +0900</pubDate>\n</item>\n";
    }
    return text + u"</channel>\n</rss>\n";
}

// Encodes with the host's iconv so the bench needs no converter of its own.
std::string encode(const std::u16string& text, const char* iconvName) {
    const std::string utf8 = rssex::host::utf16ToUtf8(text);
    const fs::path in = fs::temp_directory_path() / "rssex-bench-in.txt";
    const fs::path out = fs::temp_directory_path() / "rssex-bench-out.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before iconv opens it. A named stream would have to be closed first.
    std::ofstream(in, std::ios::binary) << utf8;
    const std::string command =
        std::string("iconv -f UTF-8 -t ") + iconvName + " " + in.string() + " > " + out.string();
    // A nonzero exit status from the command gives an empty string.
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream result(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>()};
}

// Measures wall time and not CPU time, since the pauses of a load are sleeps that a CPU clock
// would miss. The lowest of the runs is returned; repeats must be at least 1.
double seconds(const std::function<void()>& work, int repeats) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

using namespace rssex;

int main() {
    const Encoding encodings[] = {{"Shift_JIS", "Shift_JIS", "CP932"},
                                  {"EUC-JP", "EUC-JP", "EUC-JP"},
                                  {"ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP"},
                                  {"UTF-8", "UTF-8", "UTF-8"}};
    const fs::path folder = fs::temp_directory_path() / "rssex-bench-load";
    fs::create_directories(folder);
    std::printf("%-12s %6s %16s %22s %22s\n", "encoding", "size", "convert MB/s", "load MB/s (no pauses)",
                "load MB/s (real)");
    for (const size_t megabytes : {1u, 10u}) {
        std::u16string feed = generateFeed(megabytes * 1000 * 1000);
        for (const Encoding& encoding : encodings) {
            // Each encoding works on its own copy, so the placeholder is still in the feed for the
            // next one. The replacement takes the first match, the one in the XML declaration; a
            // feed without the placeholder would make replace throw.
            std::u16string declared = feed;
            declared.replace(declared.find(u"@@"), 2, host::utf8ToUtf16(encoding.declared));
            const std::string bytes = encode(declared, encoding.iconvName);
            const fs::path source = folder / (std::string("feed-") + encoding.name + ".xml");
            std::ofstream(source, std::ios::binary) << bytes;
            const double mb = static_cast<double>(bytes.size()) / 1e6;
            const std::u16string sourcePath = host::fromNativePath(source.string());
            const std::u16string utf16Path = host::fromNativePath((folder / "step.utf16").string());
            const std::u16string destPath = host::fromNativePath((folder / "converted.sjis").string());

            // Keeps the real clock's source of name numbers and swaps only the pause for a
            // function that does nothing.
            Mdl_Rss_Ex quiet(HostClock{HostClock::real().nameNumber, [](int) {}});
            double convert = 0;
            switch (encoding.iconvName[0]) {
                case 'E': convert = seconds([&] { quiet.Fnc_EucToSjisFile(sourcePath, destPath, true); }, 3); break;
                case 'I': convert = seconds([&] { quiet.Fnc_JisToSjisFile(sourcePath, destPath, true); }, 3); break;
                case 'U':
                    convert = seconds(
                        [&] {
                            // The second step reads the file that the first one writes, so the
                            // order is fixed and both are timed as one conversion.
                            quiet.Fnc_Utf8ToUnicodeFile(sourcePath, utf16Path);
                            quiet.Fnc_UnicodeToSjisFile(utf16Path, destPath, true);
                        },
                        3);
                    break;
                default: break;  // Shift_JIS is parsed as read
            }
            int32_t format = 0;
            const double loadQuiet = seconds([&] { quiet.Fnc_ReadFeedFile(sourcePath, format, 0, true); }, 3);
            Mdl_Rss_Ex real;
            const double loadReal = seconds([&] { real.Fnc_ReadFeedFile(sourcePath, format, 0, true); }, 2);
            char convertText[32] = "-";
            // A time of 0 means no conversion ran, and the column keeps its dash. Otherwise 1 MB
            // converted in 0.004 s prints as 250.0.
            if (convert > 0) std::snprintf(convertText, sizeof convertText, "%.1f", mb / convert);
            std::printf("%-12s %4zuMB %16s %22.1f %22.1f\n", encoding.name, megabytes, convertText, mb / loadQuiet,
                        mb / loadReal);
        }
    }
    // Removes the sources together with the intermediate and converted files, which all lie in
    // this folder.
    fs::remove_all(folder);
    return 0;
}
