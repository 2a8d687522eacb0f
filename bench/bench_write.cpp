// Write throughput: a generated RSS 2.0 and RSS 1.0 document of about 10 MB of output each, with
// Japanese text, written with indentation. Shown for the whole write (check, build, store as UTF-8
// with its sync) and, in ms, for the document's check alone that the write begins with, next to two
// anchors timed in the same run on the same bytes: one std::fwrite of the ready file into a new file in
// the same folder, once without and once with the fsync that a safe replace needs. MB/s counts the
// bytes of the written file; every figure is the best of paired runs; ratio is the write's MB/s over
// that of the synced anchor. Freed memory stays in the process between runs (warm_heap.hpp), as in an
// editor that saves again and again, so that the format timed second does not run on pages the first
// one already touched; with --fresh-heap it goes back to the system as glibc decides, as in one
// `rssex write` after another.
//
//   bench_write [--fresh-heap]  the table
//   bench_write --emit DIR      only writes the two files (rss20.xml, rss10.rdf) into DIR, as input
//                               for bench/write_memory.sh
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"
#include "warm_heap.hpp"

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

double seconds(const std::function<bool()>& work) {
    const auto start = Clock::now();
    if (!work()) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The anchor: the finished bytes written to a new file with one fwrite, synced when asked.
bool writeReadyBuffer(const fs::path& file, const std::string& bytes, bool sync) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    if (sync) ok = ::fsync(::fileno(out)) == 0 && ok;
    return std::fclose(out) == 0 && ok;
}

struct Best {
    double write = 1e9, anchor = 1e9, syncedAnchor = 1e9, check = 1e9;
};

// Runs the write, the two anchors and the check in turn, `repeats` times, keeping the best of each.
// False when the write failed.
bool measure(const fs::path& out, const std::function<bool()>& write, const std::function<bool()>& check, int repeats,
             Best& best) {
    if (!write()) return false;
    const std::string bytes = fileBytes(out);
    const fs::path anchorFile = out.parent_path() / "anchor.bin";
    for (int i = 0; i < repeats; ++i) {
        const double w = seconds(write);
        const double a = seconds([&] { return writeReadyBuffer(anchorFile, bytes, false); });
        const double s = seconds([&] { return writeReadyBuffer(anchorFile, bytes, true); });
        const double c = seconds(check);
        if (w < 0 || a < 0 || s < 0 || c < 0) return false;
        best = {std::min(best.write, w), std::min(best.anchor, a), std::min(best.syncedAnchor, s),
                std::min(best.check, c)};
        fs::remove(anchorFile);
    }
    return fileBytes(out) == bytes;  // every write gave the same file
}

void report(const char* format, const fs::path& file, const Best& best) {
    const double megabytes = static_cast<double>(fs::file_size(file)) / 1e6;
    std::printf("%-8s %8.2f MB %11.1f %15.1f %17.1f %10.2f %17.1f\n", format, megabytes, megabytes / best.write,
                megabytes / best.anchor, megabytes / best.syncedAnchor, best.syncedAnchor / best.write,
                1000 * best.check);
}

bool emit(const fs::path& folder) {
    fs::create_directories(folder);
    Mdl_Rss_Ex lib;
    const bool rss20 = lib.Fnc_SetRSS20Info(rss20Document()) &&
                       lib.Fnc_WriteRSS20File(host::fromNativePath((folder / "rss20.xml").string()), true);
    const bool rss10 = lib.Fnc_SetRSS10Info(rss10Document()) &&
                       lib.Fnc_WriteRSS10File(host::fromNativePath((folder / "rss10.rdf").string()), true);
    return rss20 && rss10;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--emit") return emit(argv[2]) ? 0 : 1;
    if (argc != 2 || std::string(argv[1]) != "--fresh-heap") keepFreedHeap();
    const fs::path folder = fs::temp_directory_path() / "rssex-bench-write";
    fs::create_directories(folder);
    constexpr int kRepeats = 9;
    std::printf("%-8s %11s %11s %15s %17s %10s %17s\n", "format", "size", "write MB/s", "anchor fwrite",
                "anchor fwrite+sync", "ratio", "of which check ms");

    {
        Mdl_Rss_Ex lib;
        lib.Fnc_SetRSS20Info(rss20Document());
        const fs::path out = folder / "out20.xml";
        const std::u16string path = host::fromNativePath(out.string());
        int32_t code = 0, itemNo = 0;
        Best best;
        if (!measure(
                out, [&] { return lib.Fnc_WriteRSS20File(path, true); },
                [&] { return lib.Fnc_CheckRSS20Info(code, itemNo); }, kRepeats, best))
            return std::fprintf(stderr, "RSS 2.0 write failed\n"), 1;
        report("RSS 2.0", out, best);
    }
    {
        Mdl_Rss_Ex lib;
        lib.Fnc_SetRSS10Info(rss10Document());
        const fs::path out = folder / "out10.rdf";
        const std::u16string path = host::fromNativePath(out.string());
        int32_t code = 0, itemNo = 0, subjectNo = 0;
        Best best;
        if (!measure(
                out, [&] { return lib.Fnc_WriteRSS10File(path, true); },
                [&] { return lib.Fnc_CheckRSS10Info(code, itemNo, subjectNo); }, kRepeats, best))
            return std::fprintf(stderr, "RSS 1.0 write failed\n"), 1;
        report("RSS 1.0", out, best);
    }
    fs::remove_all(folder);
    return 0;
}
