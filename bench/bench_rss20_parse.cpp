// RSS 2.0 parse throughput, the parse phase alone (bytes put in the buffer, then Fnc_ParseRSS20):
//   - an ordinary generated 4 MB feed, and 4 MB hostile inputs built so that a reader finds no end and
//     the walk asks again at the next tag (each should cost about as much per byte as the ordinary feed);
//   - generated Japanese feeds of 1 MB and 10 MB in Shift_JIS.
// Times are the CPU time of the parsing thread (best of a few runs), so that other work on a shared
// machine does not distort them.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "thread_time.hpp"
#include "warm_heap.hpp"

namespace {

// Used both for the sizes asked for and as the divisor of the printed rates, so the two agree.
constexpr size_t kMegabyte = 1024 * 1024;

// Stops once the text and the tail together reach size, so the result may pass it by less than one
// unit. With the 14-byte head used below, the 6-byte unit "<item>" and a size of 30, the text
// grows from 14 to 20, 26 and 32, and 32 bytes come back. The unit must not be empty.
std::string repeatedTo(size_t size, const std::string& head, const std::string& unit, const std::string& tail) {
    std::string text = head;
    while (text.size() + tail.size() < size) text += unit;
    return text + tail;
}

std::string ordinaryFeed(size_t size) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n<title>Bench feed</title>\n"
        "<link>http://bench.example.com/</link>\n<description>Generated for timing</description>\n"
        "<category domain=\"http://bench.example.com/c\">One/Two</category>\n"
        "<skipHours><hour>1</hour><hour>2</hour></skipHours>\n";
    // The size is tested before each item, so the feed ends up longer than asked by at most part
    // of an item and the closing tags. Each item has a category, a guid and an enclosure, so the
    // baseline includes the readers that several hostile inputs strain.
    for (int n = 0; text.size() < size; ++n) {
        const std::string id = std::to_string(n);
        text += "<item>\n<title>Article number " + id +
                " about nothing much</title>\n<link>http://bench.example.com/a/" + id +
                "</link>\n<description>A summary of the article, long enough to look like a real one, with "
                "&amp; an entity.</description>\n<category domain=\"d\">News/Local</category>\n"
                "<guid isPermaLink=\"false\">bench-" +
                id + "</guid>\n<enclosure url=\"http://bench.example.com/m/" + id +
                ".mp3\" length=\"123\" type=\"audio/mpeg\"/>\n<pubDate>Tue, 11 Jun 2024 07:00:00 +0100</pubDate>\n"
                "</item>\n";
    }
    return text + "</channel>\n</rss>\n";
}

std::u16string japaneseFeed(size_t targetBytes) {
    std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<rss version=\"2.0\">\n<channel>\n"
        u"<title>速度測定用のフィード</title>\n<link>http://bench.example.jp/</link>\n"
        u"<description>解析の速さを測ります</description>\n";
    // Two bytes per UTF-16 unit is an upper estimate for Shift_JIS: kana and kanji take two, but
    // the markup takes one. The encoded feed is therefore smaller than the target, and main works
    // out the rate from its real length.
    for (int n = 0; text.size() * 2 < targetBytes; ++n) {
        const std::u16string id = rssex::host::utf8ToUtf16(std::to_string(n));
        text += u"<item>\n<title>記事その" + id +
                u"：山の天気と登山道の様子</title>\n<link>http://bench.example.jp/a/" + id +
                u"</link>\n<description>本文の要約です。漢字、ひらがな、カタカナを含む日本語の文章。</description>\n"
                u"<category>天気/登山</category>\n<guid isPermaLink=\"false\">jp-" +
                id + u"</guid>\n<pubDate>Wed, 12 Jun 2024 06:00:00 +0900</pubDate>\n</item>\n";
    }
    return text + u"</channel>\n</rss>\n";
}

// The bytes are built in advance, so the whole list of 13 inputs of 4 MB, about 52 MB, is in
// memory while main goes through it.
struct Input {
    std::string name;
    std::string bytes;
};

std::vector<Input> hostileInputs(size_t size) {
    // Neither element is closed in any of the inputs, so the parser meets the end of the buffer
    // while still inside the channel.
    const std::string channel = "<rss><channel>";
    // Where a tail is given, it places the sought character as far away as possible. The category
    // values meet their only quote at the very last byte. In the category input ending in a run of
    // x, the sole closing bracket stands 65 bytes before the end and no further tag follows it. In
    // the input failing on an empty hour, only the innermost hour and skipHours are closed. The
    // guid and enclosure inputs open one item first, so that all their tags fall within it.
    return {
        {"<title> without end tags", repeatedTo(size, channel, "<title>abc ", "")},
        {"<link without >", repeatedTo(size, channel, "<link x ", "")},
        {"<skipHours> without end tag", repeatedTo(size, channel, "<skipHours><hour>1</hour>", "")},
        {"<skipHours> failing on an empty hour", repeatedTo(size, channel, "<skipHours><hour>", "</hour></skipHours>")},
        {"<skipHours> opening inside one hour",
         repeatedTo(size, channel + "<hour>", "<skipHours><hour>7", "</hour></skipHours>")},
        {"<skipDays> without end tag", repeatedTo(size, channel, "<skipDays><day>Monday</day>", "")},
        {"<category without >", repeatedTo(size, channel, "<category domain=\"d\" ", "")},
        {"<category domain= values never ending", repeatedTo(size, channel, "<category domain=", "\"")},
        {"<category> with no < after its tag",
         repeatedTo(size, channel + "<category", " <category", ">" + std::string(64, 'x'))},
        {"<cloud without >", repeatedTo(size, channel, "<cloud port=\"80\" ", "")},
        {"<guid without > in one item", repeatedTo(size, channel + "<item>", "<guid isPermaLink=\"x\" ", "")},
        {"<enclosure without > in one item", repeatedTo(size, channel + "<item>", "<enclosure url=\"u\" ", "")},
        {"<item> repeated", repeatedTo(size, channel, "<item>", "")},
    };
}

// Best of several runs of one parse, in seconds.
double parseSeconds(const std::vector<uint8_t>& bytes, bool newlineFlag, int repeats) {
    // A starting value above any real run. It would be returned unchanged if repeats were 0, so
    // callers pass at least 1.
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        // A new object for each run keeps the results of one parse out of the next.
        rssex::Mdl_Rss_Ex lib;
        lib.setBuffer(bytes, newlineFlag);
        // Read after the buffer is set, so copying the bytes does not count towards the parse.
        const double start = threadSeconds();
        lib.Fnc_ParseRSS20();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// For example, 4 MB parsed in 0.016 s gives 250 MB/s.
double megabytesPerSecond(size_t size, double seconds) { return static_cast<double>(size) / kMegabyte / seconds; }

}  // namespace

// An argument limits the hostile inputs to those whose name contains it (for profiling one of them).
int main(int argc, char** argv) {
    // Comes before any input is built or timed, so the baseline and everything compared with it
    // run under the same heap settings.
    keepFreedHeap();
    const std::string only = argc > 1 ? argv[1] : "";
    const std::string ordinary = ordinaryFeed(4 * kMegabyte);
    const std::vector<uint8_t> ordinaryBytes(ordinary.begin(), ordinary.end());
    // Every ratio below divides by this result, so an error in it shifts all of them alike.
    const double ordinarySeconds = parseSeconds(ordinaryBytes, true, 5);
    const double ordinaryNsPerByte = ordinarySeconds * 1e9 / static_cast<double>(ordinary.size());
    std::printf("%-45s %8.1f MB/s  %6.2f ns/byte\n", "ordinary feed, 4 MB",
                megabytesPerSecond(ordinary.size(), ordinarySeconds), ordinaryNsPerByte);

    double worstRatio = 0;
    for (const Input& input : hostileInputs(4 * kMegabyte)) {
        // A case-sensitive match anywhere in the name: "skipHours" picks three inputs. The filter
        // applies to this loop only; the ordinary feed and the Japanese feeds are measured
        // whatever the argument says.
        if (input.name.find(only) == std::string::npos) continue;
        const std::vector<uint8_t> bytes(input.bytes.begin(), input.bytes.end());
        const double seconds = parseSeconds(bytes, true, 3);
        const double nsPerByte = seconds * 1e9 / static_cast<double>(bytes.size());
        // Compares time per byte and not total time, because the inputs differ slightly in length.
        // The worst ratio stays 0 when the filter picks nothing.
        worstRatio = std::max(worstRatio, nsPerByte / ordinaryNsPerByte);
        std::printf("%-45s %8.1f MB/s  %6.2f ns/byte  %5.2fx ordinary\n", input.name.c_str(),
                    megabytesPerSecond(bytes.size(), seconds), nsPerByte, nsPerByte / ordinaryNsPerByte);
    }
    std::printf("worst hostile input: %.2fx the ordinary feed's time per byte (goal: within 2x)\n", worstRatio);

    for (const size_t megabytes : {size_t{1}, size_t{10}}) {
        // The conversion to code page 932 happens here, outside the timed part, so the rate covers
        // the parse alone.
        const std::string sjis = rssex::host::utf16ToCp932(japaneseFeed(megabytes * kMegabyte));
        const std::vector<uint8_t> bytes(sjis.begin(), sjis.end());
        const double seconds = parseSeconds(bytes, true, 5);
        std::printf("Shift_JIS Japanese feed, %2zu MB               %8.1f MB/s  (goal: at least 250 MB/s)\n", megabytes,
                    megabytesPerSecond(bytes.size(), seconds));
    }
    return 0;
}
