// Write throughput: a generated RSS 2.0 and RSS 1.0 document of about 10 MB of output each, written
// with indentation. Shown for the whole write (check, build, store as UTF-8 with its sync) and for
// building the items' text alone. MB/s counts the bytes of the written file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "rss10/rss10_writer.hpp"
#include "rss20/rss20_writer.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace rssex;

constexpr size_t kTargetBytes = 10 * 1000 * 1000;
// A rough UTF-8 size of one generated item, to know when to stop adding items.
constexpr size_t kItemBytesEstimate = 420;

std::u16string number(size_t n) { return host::utf8ToUtf16(std::to_string(n)); }

Typ_RSS20Info rss20Document() {
    Typ_RSS20Info doc;
    doc.title = u"ベンチマーク用のフィード";
    doc.link = u"http://example.jp/";
    doc.description = u"書き込み速度の測定";
    doc.pubDate = u"Tue, 15 Dec 2026 12:00:00 +0900";
    doc.category = {2, {u"技術", u"測定"}, u"http://example.jp/c"};
    const size_t count = kTargetBytes / kItemBytesEstimate;
    doc.itemCount = static_cast<int32_t>(count);
    doc.items.resize(count);
    for (size_t n = 0; n < count; ++n) {
        Typ_RSS20Item& item = doc.items[n];
        item.title = u"記事その" + number(n) + u"：日本語のタイトル";
        item.link = u"http://example.jp/a/" + number(n);
        item.description = u"本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in &amp; entities.";
        item.pubDate = u"Tue, 15 Dec 2026 12:00:00 +0900";
        item.guid = {item.link, u"true"};
        item.category = {1, {u"ニュース"}, u""};
    }
    return doc;
}

Typ_RSS10Info rss10Document() {
    Typ_RSS10Info doc;
    doc.about = u"http://example.jp/index.rdf";
    doc.title = u"ベンチマーク用のフィード";
    doc.link = u"http://example.jp/";
    doc.description = u"書き込み速度の測定";
    doc.dublinCore.creator = u"山田";
    doc.syndication.updatePeriod = u"daily";
    const size_t count = kTargetBytes / kItemBytesEstimate;
    doc.itemCount = static_cast<int32_t>(count);
    doc.items.resize(count);
    for (size_t n = 0; n < count; ++n) {
        Typ_RSS10Item& item = doc.items[n];
        item.title = u"記事その" + number(n) + u"：日本語のタイトル";
        item.link = u"http://example.jp/a/" + number(n);
        item.description = u"本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in &amp; entities.";
        item.dublinCore.date = u"2026-12-15T12:00:00+09:00";
        item.dublinCore.subjectCount = 1;
        item.dublinCore.subjects = {{u"ニュース", u""}};
    }
    return doc;
}

double bestSeconds(const std::function<bool()>& work, int repeats) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        if (!work()) return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void report(const char* format, const fs::path& file, double writeSeconds, double itemSeconds) {
    const double megabytes = static_cast<double>(fs::file_size(file)) / 1e6;
    std::printf("%-8s %8.2f MB %14.1f %20.1f\n", format, megabytes, megabytes / writeSeconds, megabytes / itemSeconds);
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / "rssex-bench-write";
    fs::create_directories(folder);
    constexpr int kRepeats = 5;
    std::printf("%-8s %11s %14s %20s\n", "format", "size", "write MB/s", "build items MB/s");

    {
        Mdl_Rss_Ex lib;
        lib.Fnc_SetRSS20Info(rss20Document());
        const fs::path out = folder / "out20.xml";
        const std::u16string path = host::fromNativePath(out.string());
        const double write = bestSeconds([&] { return lib.Fnc_WriteRSS20File(path, true); }, kRepeats);
        const Typ_RSS20Info document = rss20Document();
        Rss20Writer writer(document);
        const double items = bestSeconds([&] { return writer.Fnc_MakeRSS20Items(u"  ", true).has_value(); }, kRepeats);
        if (write < 0 || items < 0) return std::fprintf(stderr, "RSS 2.0 write failed\n"), 1;
        report("RSS 2.0", out, write, items);
    }
    {
        Mdl_Rss_Ex lib;
        lib.Fnc_SetRSS10Info(rss10Document());
        const fs::path out = folder / "out10.rdf";
        const std::u16string path = host::fromNativePath(out.string());
        const double write = bestSeconds([&] { return lib.Fnc_WriteRSS10File(path, true); }, kRepeats);
        const Typ_RSS10Info document = rss10Document();
        Rss10Namespaces namespaces;
        Rss10Writer writer(document, namespaces);
        bool dublinCore = false, taxonomy = false, content = false;
        const double items = bestSeconds(
            [&] { return writer.Fnc_MakeRSS10Items(dublinCore, taxonomy, content, true).has_value(); }, kRepeats);
        if (write < 0 || items < 0) return std::fprintf(stderr, "RSS 1.0 write failed\n"), 1;
        report("RSS 1.0", out, write, items);
    }
    fs::remove_all(folder);
    return 0;
}
