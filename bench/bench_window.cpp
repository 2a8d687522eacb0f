// The editor window on huge RSS 2.0 feeds: Form1 on the offscreen platform reads generated feeds of
// 100k and 700k items, and each user step is timed until the window has handled every event it caused
// (list layouts included):
//   read       Command1: the read up to the lists filled (List1, List2 with the channel's fields)
//   click      a mouse click on List1's "item" entry, up to List2 listing every item
//   add        Command4 (add item) while "item" is chosen
//   delete     Command5 (delete item) while "item" is chosen, its question answered Yes
//   change     Command3 (data change) of the first item's title
//   switch     picking "Version 2.0" in Combo1 again, which shows the library's document afresh
// The anchors, measured in the same run on a fresh library: the load alone, Fnc_ReadFeedFile of the same
// file (its parse is Fnc_ParseRSS20), then the library's own add and delete of an item on that document
// (the part of the window's add and delete that is the library's), and the peak resident memory after
// the load, before any window exists. Both the anchors and the window run with the pause after each
// deletion of a temporary file replaced by nothing, so only work is timed. Figures are medians of a few
// rounds, each on a fresh window, with freed memory kept in the process (warm_heap.hpp), so that no step
// is timed on pages the system hands out fresh while the step it is compared with reuses them.
//
// The peak resident memory (getrusage, what /usr/bin/time -f %M reports) is a user's: one window going
// through the same steps once in a process of its own, with the heap as the program leaves it. The timed
// rounds are no measure of it, since the anchors' loads and the earlier windows leave the heap in pieces
// that a later window cannot always reuse.
//
// Usage: bench_window [items]          the timed rounds of one size
//        bench_window --peak [items]   one window's steps, and its peak
//        (without an argument: both for 100000 and 700000 items, each in a child process)
// Pin it: taskset -c 1 bench_window
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Mdl_Rss_Ex.hpp"
#include "background_work.hpp"
#include "form1.hpp"
#include "load/host.hpp"
#include "message_boxes.hpp"
#include "warm_heap.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace rssex;
using namespace rssex::window;

// About 126 bytes an item, as the feeds the figures were first taken on.
fs::path writeFeed(int items) {
    const fs::path path = fs::temp_directory_path() / ("rssex-bench-window-" + std::to_string(items) + ".xml");
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
           "<title>Window bench</title>\n<link>http://bench.example.com/</link>\n"
           "<description>Generated for timing the window</description>\n";
    for (int n = 0; n < items; ++n)
        out << "<item><title>Item " << n << "</title><link>http://bench.example.com/items/" << n
            << "</link><description>Description of item " << n << "</description></item>\n";
    out << "</channel>\n</rss>\n";
    return path;
}

HostClock withoutPauses() {
    return HostClock{HostClock::real().nameNumber, [](int) {}};
}

// The only box expected is the question before an item is deleted, answered Yes; any other is reported,
// since the figures would then time something else.
class ReportingBoxes : public MessageBoxes {
public:
    void inform(QWidget*, const QString& text) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.toUtf8().constData());
    }
    bool confirm(QWidget*, const QString& text) override {
        if (text.startsWith(QStringLiteral("item "))) return true;
        std::fprintf(stderr, "unexpected question: %s\n", text.toUtf8().constData());
        return false;
    }
    Choice choose(QWidget*, const QString& text, const QString&, const QString&) override {
        std::fprintf(stderr, "unexpected question: %s\n", text.toUtf8().constData());
        return Choice::Cancel;
    }
};

void settle() {
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents(QEventLoop::AllEvents);
}

double seconds(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    settle();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QAbstractItemView* list(Form1& form, int number) {
    return form.findChild<QAbstractItemView*>(QStringLiteral("List%1").arg(number));
}

int rows(Form1& form, int number) { return list(form, number)->model()->rowCount(); }

void clickRow(QAbstractItemView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void press(Form1& form, int number) { form.findChild<QPushButton*>(QStringLiteral("Command%1").arg(number))->click(); }

bool expectRows(Form1& form, int number, int expected, const char* step) {
    if (rows(form, number) == expected) return true;
    std::fprintf(stderr, "%s: List%d has %d entries, expected %d\n", step, number, rows(form, number), expected);
    return false;
}

struct StepTimes {
    std::vector<double> read, click, add, remove, change, pick;
};

// A user's steps on a fresh window: read, "item", add, delete, data change, format switch.
bool runWindow(const fs::path& feed, int items, StepTimes& times) {
    ReportingBoxes boxes;
    Form1 form(boxes, withoutPauses());
    form.show();
    settle();
    form.setFilePath(QString::fromStdString(feed.string()));
    times.read.push_back(seconds([&] { press(form, 1); }));
    times.click.push_back(seconds([&] { clickRow(list(form, 1), 2); }));
    if (!expectRows(form, 2, items, "click on item")) return false;
    times.add.push_back(seconds([&] { press(form, 4); }));
    if (!expectRows(form, 2, items + 1, "add item")) return false;
    times.remove.push_back(seconds([&] { press(form, 5); }));
    if (!expectRows(form, 2, items, "delete item")) return false;
    times.change.push_back(seconds([&] { press(form, 3); }));
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("Combo1"));
    times.pick.push_back(seconds([&] { emit combo->activated(combo->currentIndex()); }));
    return true;
}

double fileMegabytes(const fs::path& feed) { return static_cast<double>(fs::file_size(feed)) / (1024.0 * 1024.0); }

int measurePeak(int items) {
    const fs::path feed = writeFeed(items);
    StepTimes times;
    const bool ran = runWindow(feed, items, times);
    const double peak = peakMegabytes();
    std::printf("  peak resident, one window's steps in a process      %8.1f MiB  (%.2f x file)\n", peak,
                peak / fileMegabytes(feed));
    fs::remove(feed);
    return ran ? 0 : 1;
}

int measure(int items) {
    const fs::path feed = writeFeed(items);
    const double megabytes = fileMegabytes(feed);
    const std::u16string path = host::fromNativePath(feed.string());
    const int rounds = items > 200000 ? 3 : 5;
    std::vector<double> load, libraryAdd, libraryDelete;
    StepTimes times;
    double libraryPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            Mdl_Rss_Ex library(withoutPauses());
            int32_t format = 0;
            load.push_back(seconds([&] { library.Fnc_ReadFeedFile(path, format, 0, true); }));
            libraryAdd.push_back(seconds([&] { library.Fnc_AddRSS20Item(library.Fnc_NewRSS20Item(), -1); }));
            libraryDelete.push_back(seconds([&] { library.Fnc_DeleteRSS20Item(-1); }));
            if (round == 0) libraryPeak = peakMegabytes();
        }
        if (!runWindow(feed, items, times)) return 1;
    }
    const auto& [read, click, add, remove, change, pick] = times;
    const auto printMilliseconds = [](const char* step, const std::vector<double>& times) {
        std::printf("  %-50s %8.1f ms\n", step, median(times) * 1000);
    };
    const double anchor = median(load);
    std::printf("%7d items, %.1f MiB file, median of %d rounds\n", items, megabytes, rounds);
    std::printf("  anchor: load alone (Fnc_ReadFeedFile, no pauses)  %8.3f s\n", anchor);
    std::printf("  read -> lists filled                               %8.3f s  (%.2f x load)\n", median(read),
                median(read) / anchor);
    std::printf("  click on \"item\" (List2 filled)                     %8.1f ms\n", median(click) * 1000);
    std::printf("  add item                                           %8.1f ms  (library's add alone %.1f ms)\n",
                median(add) * 1000, median(libraryAdd) * 1000);
    std::printf("  delete item                                        %8.1f ms  (library's delete alone %.1f ms)\n",
                median(remove) * 1000, median(libraryDelete) * 1000);
    printMilliseconds("data change (an item's title)", change);
    printMilliseconds("format switch (Version 2.0 picked again)", pick);
    std::printf("  anchor: peak resident after the library's load alone %6.1f MiB  (%.2f x file)\n", libraryPeak,
                libraryPeak / megabytes);
    fs::remove(feed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool peak = std::string_view(argv[1]) == "--peak";
        useOneHeapArena();  // as the program does: the read runs on a worker thread
        if (!peak) keepFreedHeap();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        const int items = std::atoi(argv[peak && argc > 2 ? 2 : 1]);
        return peak ? measurePeak(items) : measure(items);
    }
    int status = 0;
    for (const char* items : {"100000", "700000"}) {
        for (const char* mode : {"", "--peak "}) {
            const std::string command = std::string("\"") + argv[0] + "\" " + mode + items;
            std::fflush(stdout);
            if (std::system(command.c_str()) != 0) status = 1;
        }
    }
    return status;
}
