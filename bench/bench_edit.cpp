// Structural edits on large documents: an item added and deleted at the front and at the end of an
// RSS 2.0 and an RSS 1.0 document of 10k and 50k items, a category name added to the middle item, and
// the exchange of the whole document with the window (take a copy, give it back), also with a copy
// held as the window holds one.
//
// The anchor is the floor any array of items has: inserting and erasing one pointer at the front of
// a std::vector<void*> as long as the document, measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "load/host.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace rssex;

std::u16string number(size_t n) { return host::utf8ToUtf16(std::to_string(n)); }

Typ_RSS20Info rss20Document(size_t count) {
    Typ_RSS20Info doc;
    doc.title = u"編集のベンチマーク";
    doc.link = u"http://example.jp/";
    doc.description = u"項目の追加と削除";
    doc.itemCount = static_cast<int32_t>(count);
    doc.items.resize(count);
    for (size_t n = 0; n < count; ++n) {
        Typ_RSS20Item& item = doc.items[n];
        item.title = u"記事その" + number(n) + u"：日本語のタイトル";
        item.link = u"http://example.jp/a/" + number(n);
        item.description = u"本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in.";
        item.pubDate = u"Tue, 15 Dec 2026 12:00:00 +0900";
        item.category = {1, {u"ニュース"}, u""};
    }
    return doc;
}

Typ_RSS10Info rss10Document(size_t count) {
    Typ_RSS10Info doc;
    doc.about = u"http://example.jp/index.rdf";
    doc.title = u"編集のベンチマーク";
    doc.link = u"http://example.jp/";
    doc.description = u"項目の追加と削除";
    doc.itemCount = static_cast<int32_t>(count);
    doc.items.resize(count);
    for (size_t n = 0; n < count; ++n) {
        Typ_RSS10Item& item = doc.items[n];
        item.title = u"記事その" + number(n) + u"：日本語のタイトル";
        item.link = u"http://example.jp/a/" + number(n);
        item.description = u"本文の要約です。漢字、ひらがな、カタカナ、ASCII text mixed in.";
        item.dublinCore.subjectCount = 1;
        item.dublinCore.subjects = {{u"ニュース", u""}};
    }
    return doc;
}

// The median of `repeats` runs of `work`, in milliseconds; -1 when a run failed.
double medianMs(const std::function<bool()>& work, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        if (!work()) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    return times[static_cast<size_t>(repeats / 2)];
}

double anchorMs(size_t count, int repeats) {
    std::vector<void*> slots(count, nullptr);
    return medianMs(
        [&] {
            slots.insert(slots.begin(), nullptr);
            slots.erase(slots.begin());
            return !slots.empty();
        },
        repeats);
}

void row(const char* what, size_t count, double ms, double goalMs, double anchor) {
    std::printf("  %-34s %7zu items  %9.4f ms  (goal <= %4.1f ms, anchor %.3f ms)%s\n", what, count, ms, goalMs, anchor,
                ms >= 0 && ms <= goalMs ? "" : "  MISSED");
}

// Each pair of edits leaves the document as it was, so every repetition starts from the same state.
template <typename Info, typename NewItem, typename Add, typename Delete, typename Get, typename Set>
void measure(const char* format, size_t count, const Info& document, NewItem newItem, Add add, Delete remove, Get get,
             Set set) {
    constexpr int kRepeats = 41;
    Mdl_Rss_Ex library;
    if (!set(library, document)) {
        std::printf("%s: the document was refused\n", format);
        return;
    }
    const auto item = newItem(library);
    const int32_t last = static_cast<int32_t>(count);  // a position past the items in use means the end
    const double anchor = anchorMs(count, kRepeats);
    std::printf("%s\n", format);
    row("add + delete at the front", count,
        medianMs([&] { return add(library, item, 0) && remove(library, 0); }, kRepeats), 10.0, anchor);
    row("add + delete at the end", count,
        medianMs([&] { return add(library, item, last) && remove(library, last); }, kRepeats), 2.0, anchor);
    row("add at the front", count, medianMs([&] { return add(library, item, 0); }, kRepeats), 5.0, anchor);
    row("delete at the front", count, medianMs([&] { return remove(library, 0); }, kRepeats), 5.0, anchor);
    // The window takes a copy after every edit, so the next edit finds its items shared.
    Info held;
    row("add at the front, take a copy", count,
        medianMs(
            [&] {
                held = get(library);
                return add(library, item, 0);
            },
            kRepeats),
        5.0, anchor);
    row("delete at the front, take a copy", count,
        medianMs(
            [&] {
                held = get(library);
                return remove(library, 0);
            },
            kRepeats),
        5.0, anchor);
    row("take a copy", count, medianMs([&] { return get(library).itemCount > 0; }, kRepeats), 5.0, anchor);
    row("take a copy, give it back", count, medianMs([&] { return set(library, get(library)); }, kRepeats), 5.0,
        anchor);
}

}  // namespace

int main() {
    for (const size_t count : {size_t{10000}, size_t{50000}}) {
        measure(
            "RSS 2.0", count, rss20Document(count), [](Mdl_Rss_Ex& l) { return l.Fnc_NewRSS20Item(); },
            [](Mdl_Rss_Ex& l, const Typ_RSS20Item& item, int32_t at) { return l.Fnc_AddRSS20Item(item, at); },
            [](Mdl_Rss_Ex& l, int32_t at) { return l.Fnc_DeleteRSS20Item(at); },
            [](Mdl_Rss_Ex& l) { return l.Fnc_GetRSS20Info(); },
            [](Mdl_Rss_Ex& l, const Typ_RSS20Info& info) { return l.Fnc_SetRSS20Info(info); });
        measure(
            "RSS 1.0", count, rss10Document(count), [](Mdl_Rss_Ex& l) { return l.Fnc_NewRSS10Item(); },
            [](Mdl_Rss_Ex& l, const Typ_RSS10Item& item, int32_t at) { return l.Fnc_AddRSS10Item(item, at); },
            [](Mdl_Rss_Ex& l, int32_t at) { return l.Fnc_DeleteRSS10Item(at); },
            [](Mdl_Rss_Ex& l) { return l.Fnc_GetRSS10Info(); },
            [](Mdl_Rss_Ex& l, const Typ_RSS10Info& info) { return l.Fnc_SetRSS10Info(info); });
    }
    return 0;
}
