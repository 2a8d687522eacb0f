// Atom parse throughput: an ordinary generated feed, hostile inputs of the same size that once made
// the walk rescan the rest of the file at every step, and Japanese feeds in Shift_JIS. Only the
// parse is timed, in CPU time of the parsing thread: the buffer is set and the format detected
// beforehand, as a load leaves them.
//
//   bench_atom_parse [repetitions] [only inputs whose name contains this]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "thread_time.hpp"
#include "warm_heap.hpp"

namespace {

using rssex::Mdl_Rss_Ex;

// A binary megabyte, 1,048,576 bytes. The sizes asked for and the printed MB and MB/s figures
// share this unit.
constexpr size_t kMiB = 1024 * 1024;

// A unit is added only while it still fits whole together with the tail, so the result never
// passes size unless head and tail alone do. With a head of 3 bytes, a unit of 4, a tail of 1 and
// a size of 12, the text grows from 3 to 7 to 11 and the tail brings it to exactly 12. The unit
// must not be empty, or the loop would not end.
std::string repeatToSize(const std::string& head, const std::string& unit, const std::string& tail, size_t size) {
    std::string text = head;
    while (text.size() + unit.size() + tail.size() <= size) text += unit;
    return text + tail;
}

// An Atom 1.0 feed with entries like a blog's; `japanese` fills the texts with Japanese.
std::string ordinaryFeed(size_t size, bool japanese) {
    // Ends where a number can follow: each entry appends its own, while the feed's title uses the
    // text as it stands.
    const std::string title = japanese ? "港の記録 第" : "Harbour log number ";
    const std::string body = japanese ? "今日は潮が高く、北の岸壁まで水が来ました。漁船はすべて無事です。"
                                      : "The tide was high today and the water reached the north wall. ";
    std::string feed = R"(<?xml version="1.0" encoding="utf-8"?>)"
                       "\n<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                       "  <title>" +
                       title +
                       "</title>\n  <id>urn:feed</id>\n  <updated>2024-03-18T06:45:00Z</updated>\n"
                       "  <link rel=\"alternate\" type=\"text/html\" href=\"http://harbour.example.org/\"/>\n";
    // The margin of 2048 bytes holds the last entry and the end tag, so the feed stays under size.
    // The subtraction is unsigned: a size below 2048 would wrap to a huge limit, so callers must
    // ask for more. Those in main ask for at least 1 MiB.
    for (int n = 0; feed.size() < size - 2048; ++n) {
        const std::string number = std::to_string(n);
        feed += "  <entry>\n    <title type=\"text\">" + title + number +
                "</title>\n"
                "    <link rel=\"alternate\" type=\"text/html\" href=\"http://harbour.example.org/" +
                number +
                "\"/>\n"
                "    <id>tag:harbour.example.org,2024:" +
                number +
                "</id>\n"
                "    <updated>2024-03-18T06:45:00Z</updated>\n    <published>2024-03-17T21:10:00+09:00</published>\n"
                "    <author><name>" +
                (japanese ? std::string("田中 愛子") : std::string("Aiko Tanaka")) +
                "</name><email>aiko@harbour.example.org</email></author>\n"
                "    <category term=\"tides\" label=\"Tides\"/><category term=\"walls\"/>\n"
                "    <dc:subject>" +
                title +
                "</dc:subject>\n"
                "    <summary type=\"text\">" +
                body +
                "</summary>\n"
                "    <content type=\"html\" xml:lang=\"en\">&lt;p&gt;" +
                body + body + body + body +
                "&lt;/p&gt;</content>\n"
                "  </entry>\n";
    }
    feed += "</feed>\n";
    if (!japanese) return feed;
    // The loop counted UTF-8 bytes. Kana and kanji shrink from three bytes to two here, so the
    // Shift_JIS feed comes out shorter than asked, and rates must be worked out from the length
    // returned.
    return rssex::host::utf16ToCp932(rssex::host::utf8ToUtf16(feed));
}

// A hostile input of a given size: markup that is never closed or never ended, repeated.
struct Hostile {
    std::string name;
    // Builds the bytes on demand for a given size, so one entry serves both sizes and only the
    // input being measured is held in memory.
    std::function<std::string(size_t)> make;
};

std::vector<Hostile> hostileInputs() {
    const std::string feed =
        R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:dc="http://purl.org/dc/elements/1.1/">)";
    // The same start tag without its closing bracket, so that the repeated units land inside it as
    // further declarations; the tail of that input closes it.
    const std::string openFeed =
        R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:dc="http://purl.org/dc/elements/1.1/" )";
    // The maker runs long after this call has returned, so it has to hold copies of the three
    // strings. Capturing them by reference would leave it with dangling parameters.
    const auto repeated = [](std::string head, std::string unit, std::string tail = "") {
        return [=](size_t size) { return repeatToSize(head, unit, tail, size); };
    };
    // An input without a tail simply stops after its last whole unit, while a tail of one bracket
    // closes a single tag that spans nearly the whole buffer. The scale shows why rescanning
    // matters: 4 MiB of the 8-byte unit of the first input holds about 524,000 tags, and a search
    // from each one to the end would read about 1.1 trillion bytes.
    return {
        {"title without end tags", repeated(feed, "<title>x")},
        {"title never closed", repeated(feed, "<title x ")},
        {"link never closed", repeated(feed, "<link rel=\"r\" href=\"h\" ")},
        {"link values never ended", repeated(feed, "<link href=")},
        {"category never closed", repeated(feed, "<category term=\"t\" ")},
        {"introspection in one long tag", repeated(feed + "<x", " <introspection href=\"i\"", ">")},
        {"generator never closed", repeated(feed, "<generator uri=\"u\" ")},
        {"content never closed", repeated(feed + "<entry>", "<content type=\"t\" xml:a=\"b\" ")},
        {"summary never closed", repeated(feed + "<entry>", "<summary type=\"t\" ")},
        {"author names without end", repeated(feed + "<author>", "<name>x<uri>y")},
        {"dc:subject without end", repeated(feed, "<dc:subject>x")},
        {"feed tag of declarations", repeated(openFeed, " xmlns:a=\"b\"", ">")},
        {"empty contributors", repeated(feed, "<contributor></contributor>")},
        {"bare entry tags", repeated(feed, "<entry>")},
    };
}

// The lowest time counts, because disturbances such as cold caches add time and do not take it
// away. At least one repetition is needed, or the starting value of 1e30 comes back; main raises
// its argument to 1 for this reason.
double secondsToParse(const std::string& bytes, int repetitions) {
    double best = 1e30;
    for (int r = 0; r < repetitions; ++r) {
        // A new object for each run, so that no run starts with the results of the one before.
        Mdl_Rss_Ex lib;
        lib.setBuffer(std::vector<uint8_t>(bytes.begin(), bytes.end()), true);
        int16_t format = 0;
        lib.Fnc_GetFeedFormat(format);
        // The clock is read only now, which keeps the copy of the bytes and the format detection
        // out of the figure. The detected format is not looked at: the Atom parser runs in any
        // case.
        const double start = threadSeconds();
        lib.Fnc_ParseAtom();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// Gives the time per byte against the baseline (0 without one).
double report(const std::string& name, size_t size, double seconds, double baselineNsPerByte) {
    // For example, 4 MiB parsed in 0.01 s gives about 2.38 ns per byte and 400 MB/s; against a
    // baseline of 2 ns per byte the ratio is about 1.19.
    const double nsPerByte = seconds * 1e9 / static_cast<double>(size);
    std::printf("%-34s %6.2f MB %9.2f ms %9.1f MB/s %7.2f ns/B", name.c_str(), static_cast<double>(size) / kMiB,
                seconds * 1e3, static_cast<double>(size) / kMiB / seconds, nsPerByte);
    // The test keeps a missing baseline from becoming a division by zero, and the same test below
    // leaves the ratio out of the printed line.
    const double ratio = baselineNsPerByte > 0 ? nsPerByte / baselineNsPerByte : 0;
    if (baselineNsPerByte > 0) std::printf("  %5.2fx ordinary", ratio);
    std::printf("\n");
    return ratio;
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedHeap();
    // atoi gives 0 for text that is not a number, so such an argument, like a negative one, ends
    // up as one repetition.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string only = argc > 2 ? argv[2] : "";
    // A case-sensitive match anywhere in the name: "title" picks the two title inputs, and "feed"
    // picks both the feed tag of declarations and the Shift_JIS feeds.
    const auto chosen = [&](const std::string& name) { return name.find(only) != std::string::npos; };

    const std::string ordinary = ordinaryFeed(4 * kMiB, false);  // the baseline, always measured
    const double ordinarySeconds = secondsToParse(ordinary, repetitions);
    // Divides by the length actually built, which is a little under the 4 MiB asked for.
    const double baseline = ordinarySeconds * 1e9 / static_cast<double>(ordinary.size());
    report("ordinary Atom feed", ordinary.size(), ordinarySeconds, 0);

    // A cost that grows with the input shows as the same time per byte at both sizes.
    std::printf("\nhostile inputs (time per byte against the ordinary feed; 1 MB then 4 MB):\n");
    double worstRatio = 0;
    for (const Hostile& input : hostileInputs()) {
        if (!chosen(input.name)) continue;
        for (const size_t size : {1 * kMiB, 4 * kMiB}) {
            const std::string bytes = input.make(size);
            const double ratio = report(input.name, bytes.size(), secondsToParse(bytes, repetitions), baseline);
            // Only the larger size counts towards the worst ratio, since a cost that grows with
            // the input weighs most there. If the filter picks no input, the ratio stays 0.
            if (size == 4 * kMiB) worstRatio = std::max(worstRatio, ratio);
        }
    }
    std::printf("worst hostile input at 4 MB: %.2fx the ordinary feed's time per byte (goal: within 2x)\n", worstRatio);

    std::printf("\nJapanese feeds in Shift_JIS:\n");
    for (const size_t size : {1 * kMiB, 10 * kMiB}) {
        // Both sizes carry the same name, so a filter that rejects the first rejects the second
        // too and the loop can end.
        if (!chosen("Shift_JIS Atom feed")) break;
        const std::string sjis = ordinaryFeed(size, true);
        report("Shift_JIS Atom feed", sjis.size(), secondsToParse(sjis, repetitions), 0);
    }
    return 0;
}
