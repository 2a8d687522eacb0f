// Throughput of the RSS 1.0 parser (the parse phase alone: the bytes are put into the buffer as a
// load would leave them, then Fnc_ParseRSS10 runs). An ordinary generated feed is the yardstick;
// each hostile input (elements that never end, tags that never close) must cost about the same per
// byte, since a reader that walks to the end of the buffer again at every position would make a
// load quadratic. Also measures generated Shift_JIS feeds with Japanese texts.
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

constexpr size_t kHostileSize = 4u << 20;

const std::string kRoot =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\"\n"
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\"\n"
    " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"\n"
    " xmlns:taxo=\"http://purl.org/rss/1.0/modules/taxonomy/\">\n";

// A plausible feed of `targetBytes` or a little more: every item listed in the channel, each with the
// usual elements and modules. `text(i)` supplies the item's title and description words.
std::u16string ordinaryFeed(size_t targetBytes, const std::function<std::u16string(int)>& text) {
    std::u16string items;
    std::u16string list;
    int count = 0;
    while (items.size() + list.size() < targetBytes) {
        const std::u16string id =
            std::u16string(u"http://bench.example.jp/") + rssex::host::utf8ToUtf16(std::to_string(count));
        list += u"<rdf:li rdf:resource=\"" + id + u"\" />\n";
        items += u"<item rdf:about=\"" + id + u"\">\n<title>" + text(count) + u"</title>\n<link>" + id +
                 u"</link>\n<description>" + text(count + 1) + u"\n" + text(count + 2) +
                 u"</description>\n<dc:subject>" + text(count + 3) +
                 u"</dc:subject>\n<dc:date>2024-06-01T10:00:00+09:00</dc:date>\n<dc:creator>" + text(count + 4) +
                 u"</dc:creator>\n<content:encoded><![CDATA[<p>" + text(count + 5) +
                 u"</p>]]></content:encoded>\n</item>\n";
        ++count;
    }
    return rssex::host::utf8ToUtf16(kRoot) +
           u"<channel "
           u"rdf:about=\"http://bench.example.jp/\">\n<title>Bench</title>\n<link>http://bench.example.jp/</link>\n"
           u"<description>generated</description>\n<sy:updatePeriod>daily</sy:updatePeriod>\n<items><rdf:Seq>\n" +
           list + u"</rdf:Seq></items>\n</channel>\n" + items + u"</rdf:RDF>\n";
}

std::u16string asciiWords(int i) {
    static const char16_t* kWords[] = {u"alpha beta", u"gamma delta epsilon", u"zeta", u"eta theta iota kappa"};
    return kWords[i % 4];
}

std::u16string japaneseWords(int i) {
    static const char16_t* kWords[] = {u"日本語のタイトル", u"今日は一日中雨でした。", u"ソフトウェアの表示",
                                       u"明日は晴れるでしょうか。"};
    return kWords[i % 4];
}

std::string repeated(const std::string& head, const std::string& unit, const std::string& tail, size_t size) {
    std::string text = head;
    while (text.size() + tail.size() < size) text += unit;
    return text + tail;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Best of a few runs, in seconds of the thread's CPU time.
double timeParse(const std::vector<uint8_t>& bytes, int runs) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        rssex::Mdl_Rss_Ex lib;
        lib.setBuffer(bytes, true);
        const double start = threadSeconds();
        lib.Fnc_ParseRSS10();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

void printRate(const char* label, size_t bytes, double seconds) {
    const double megabytes = static_cast<double>(bytes) / (1u << 20);
    std::printf("%-46s %6.2f MB %8.1f MB/s %7.2f ns/byte", label, megabytes, megabytes / seconds,
                seconds * 1e9 / static_cast<double>(bytes));
}

// One input at two sizes: the cost per byte must not grow with the size (a reader that walks to the
// end of the buffer again and again would make it grow about fourfold here), and at the larger size
// it is compared with the ordinary feed.
// Gives the time per byte of the larger size against the baseline.
double reportHostile(const char* label, const std::function<std::string(size_t)>& make, double baselineNsPerByte) {
    const auto small = bytesOf(make(kHostileSize / 4));
    const auto large = bytesOf(make(kHostileSize));
    const double smallNs = timeParse(small, 3) * 1e9 / static_cast<double>(small.size());
    const double largeSeconds = timeParse(large, 3);
    const double largeNs = largeSeconds * 1e9 / static_cast<double>(large.size());
    printRate(label, large.size(), largeSeconds);
    std::printf("   x%.2f of ordinary, x%.2f of its 1 MB cost per byte\n", largeNs / baselineNsPerByte,
                largeNs / smallNs);
    return largeNs / baselineNsPerByte;
}

}  // namespace

// An argument picks the inputs whose label contains it (for profiling one of them).
int main(int argc, char** argv) {
    keepFreedHeap();
    using rssex::host::utf16ToCp932;
    const std::string only = argc > 1 ? argv[1] : "";
    const auto wanted = [&](const char* label) {
        return only.empty() || std::string(label).find(only) != std::string::npos;
    };
    const std::string channelOpen = kRoot + "<channel rdf:about=\"c\">\n";
    const std::string afterChannel = kRoot +
                                     "<channel rdf:about=\"c\"><items><rdf:Seq><rdf:li rdf:resource=\"i\" />"
                                     "</rdf:Seq></items></channel>\n";
    const std::string inItem = afterChannel + "<item rdf:about=\"i\">\n";

    const auto ordinary = bytesOf(utf16ToCp932(ordinaryFeed(kHostileSize, asciiWords)));
    const double ordinarySeconds = timeParse(ordinary, 3);
    const double baseline = ordinarySeconds * 1e9 / static_cast<double>(ordinary.size());
    printRate("ordinary feed (ASCII)", ordinary.size(), ordinarySeconds);
    std::printf("\n\n");

    struct Hostile {
        const char* label;
        std::string head, unit, tail;
    };
    const std::vector<Hostile> hostile = {
        {"channel: <title> without end tags", channelOpen, "<title>x", ""},
        {"channel: <link without >", channelOpen, "<link ", ""},
        {"channel: <dc:title> without end tags", channelOpen, "<dc:title>x", ""},
        {"channel: <sy:updatePeriod> without end tags", channelOpen, "<sy:updatePeriod>", ""},
        {"channel: <dc:subject> without end tags", channelOpen, "<dc:subject>x", ""},
        {"channel: <dc:subject><rdf:value> no ends", channelOpen, "<dc:subject><rdf:value>", ""},
        {"channel: subject, value, topic, no ends", channelOpen,
         "<dc:subject><rdf:value>v</rdf:value><taxo:topic rdf:resource=\"t\"/>", ""},
        {"channel: <image without >", channelOpen, "<image ", ""},
        {"channel: <rdf:li without > in items", channelOpen + "<items>", "<rdf:li ", ""},
        {"channel: start tag never closed", kRoot + "<channel ", "rdf:about=\"x\" ", ""},
        {"item: <title> without end tags", inItem, "<title>x", ""},
        {"item: <content:encoded> without end tags", inItem, "<content:encoded>x", ""},
        {"item: <dc:subject> without end tags", inItem, "<dc:subject>", ""},
        {"after channel: <textinput without >", afterChannel, "<textinput ", ""},
        {"after channel: <image> <url> without ends", afterChannel + "<image>", "<url>", ""},
        {"root: declarations without end", "<rdf:RDF", " xmlns:a=\"x\"", ""},
        // Not a scan at all: each 10-byte entry becomes a blank item of several hundred bytes.
        {"channel: 4 MB of listed items (item array)", channelOpen + "<items>", "<rdf:li />", "</items></channel>"},
    };
    double worstRatio = 0;
    for (const Hostile& h : hostile) {
        if (!wanted(h.label)) continue;
        worstRatio = std::max(
            worstRatio, reportHostile(
                            h.label, [&](size_t size) { return repeated(h.head, h.unit, h.tail, size); }, baseline));
    }
    std::printf("worst hostile input: x%.2f of the ordinary feed's time per byte (goal: within x2)\n", worstRatio);

    std::printf("\nShift_JIS feeds with Japanese texts (parse phase only)\n");
    for (const size_t size : {size_t{1} << 20, size_t{10} << 20}) {
        const char* label = size == (1u << 20) ? "Shift_JIS feed, 1 MB" : "Shift_JIS feed, 10 MB";
        if (!wanted(label)) continue;
        // The markup is ASCII, so a character of the generated text is about one byte.
        const auto sjis = bytesOf(utf16ToCp932(ordinaryFeed(size, japaneseWords)));
        printRate(label, sjis.size(), timeParse(sjis, 5));
        std::printf("\n");
    }
    return 0;
}
