// Scanner throughput on an ordinary feed and on inputs built to make a position-by-position parser
// rescan the rest of the buffer at every step (start tags without end tags, start tags without `>`,
// end tags cut one letter short). Each buffer is walked the way the parsers walk: at every position
// the recognizers are asked, and on a match the element text is read and the walk continues after
// the position the reader returns. It drives the scanner as the parsers do, not through the facade.
//
// Usage: bench_scanner [megabytes]   (default 4)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scan/feed_buffer.hpp"
#include "scan/scanner.hpp"

using namespace rssex;

namespace {

using Recognizer = bool (Scanner::*)(const int32_t&) const;

struct Element {
    Recognizer recognizer;
    std::u16string name;
};

const std::vector<Element> kElements = {
    {&Scanner::Fnc_IsTagTitle, u"title"},
    {&Scanner::Fnc_IsTagLink, u"link"},
    {&Scanner::Fnc_IsTagDescription, u"description"},
    {&Scanner::Fnc_IsTagPubDate, u"pubDate"},
};

struct Outcome {
    size_t reads = 0;
    size_t textChars = 0;
};

Outcome walkLikeAParser(const Scanner& lib) {
    Outcome outcome;
    std::u16string text;
    int32_t end = 0;
    for (int32_t p = 0; p < lib.bytes().length; ++p) {
        for (const Element& element : kElements) {
            if (!(lib.*element.recognizer)(p)) continue;
            lib.Fnc_GetElementText(p + static_cast<int32_t>(element.name.size()), element.name, text, end);
            ++outcome.reads;
            outcome.textChars += text.size();
            p = end;
            break;
        }
    }
    return outcome;
}

// Attribute values read at every `<enclosure`, as the item reader does.
Outcome walkAttributes(const Scanner& lib) {
    Outcome outcome;
    std::u16string text;
    int32_t end = 0;
    for (int32_t p = 0; p < lib.bytes().length; ++p) {
        if (!lib.Fnc_IsTagEnclosure(p)) continue;
        lib.Fnc_GetAttributeValue(p, text, end);
        lib.Fnc_FindTagEnd(p, end);
        ++outcome.reads;
        outcome.textChars += text.size();
    }
    return outcome;
}

std::vector<uint8_t> repeatTo(size_t size, const std::string& unit) {
    std::vector<uint8_t> bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size) bytes.insert(bytes.end(), unit.begin(), unit.end());
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> ordinaryFeed(size_t size) {
    std::string feed = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<rss version=\"2.0\"><channel>\n";
    for (int n = 0; feed.size() < size; ++n) {
        const std::string id = std::to_string(n);
        feed += "<item>\n  <title>Item " + id + " \x93\xfa\x96\x7b\x8c\xea</title>\n  <link>http://example.com/items/" +
                id + "</link>\n  <description>Some &amp; more text about item " + id +
                ", with <![CDATA[<b>markup</b>]]> inside.</description>\n  <pubDate>Tue, 10 Jun 2003 04:00:00 "
                "GMT</pubDate>\n  <enclosure url=\"http://example.com/" +
                id + ".mp3\" length=\"1234\" type=\"audio/mpeg\"/>\n</item>\n";
    }
    feed.resize(size);
    return {feed.begin(), feed.end()};
}

template <typename Walk>
void measure(const char* label, std::vector<uint8_t> bytes, Walk walk) {
    const double megabytes = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    FeedBuffer buffer;
    const Scanner lib(buffer);
    double best = 1e30;
    Outcome outcome;
    for (int round = 0; round < 3; ++round) {
        buffer.replace(bytes, true);  // a fresh buffer forgets the remembered searches, as a load does
        const auto start = std::chrono::steady_clock::now();
        outcome = walk(lib);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%-44s %6.2f MB  %9.1f ms  %8.1f MB/s  (%zu reads, %zu chars of text)\n", label, megabytes,
                best * 1000.0, megabytes / best, outcome.reads, outcome.textChars);
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 4.0;
    const size_t size = static_cast<size_t>(std::max(0.01, megabytes) * 1024 * 1024);

    measure("ordinary feed", ordinaryFeed(size), walkLikeAParser);
    measure("<title> without end tags", repeatTo(size, "<title>"), walkLikeAParser);
    measure("<title>text without end tags", repeatTo(size, "<title>some text "), walkLikeAParser);
    measure("<link without >", repeatTo(size, "<link "), walkLikeAParser);
    measure("<description> with </descriptio", repeatTo(size, "<description>x</descriptio"), walkLikeAParser);
    measure(
        "<title> with </titl, buffer ending in </tit",
        [&] {
            auto bytes = repeatTo(size, "<title></titl");
            const std::string tail = "</tit";
            std::copy(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size()));
            return bytes;
        }(),
        walkLikeAParser);
    measure("ordinary feed, attribute reads", ordinaryFeed(size), walkAttributes);
    measure("<enclosure url=x without quote or >", repeatTo(size, "<enclosure url=x "), walkAttributes);
    measure("<enclosure url without =", repeatTo(size, "<enclosure url "), walkAttributes);
    return 0;
}
