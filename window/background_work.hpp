// Long library steps (reading, checking and writing a huge feed) run on a worker thread while the window
// keeps painting. The caller waits for the result as before: a local event loop turns until the worker
// ends, taking no user input meanwhile, so nothing else can reach the library while the step uses it.
// A step that takes longer than kProgressDelay shows a progress box and disables the window until it ends.
#pragma once

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace rssex::window {

inline constexpr std::chrono::milliseconds kProgressDelay{200};

// A feed read on the worker thread lives on in the GUI thread. With one heap arena per thread (glibc's
// default) the worker's document would be built in fresh pages while the memory the GUI thread freed stays
// idle, nearly doubling the peak; the program therefore keeps one arena, called before any thread starts.
void useOneHeapArena();

// Runs body on a worker thread; returns once it has ended.
void runOffThread(QWidget* owner, const QString& caption, const std::function<void()>& body);

// The result of a step run off the GUI thread; a failure inside it is thrown again here.
template <typename Step>
auto offThread(QWidget* owner, const QString& caption, Step&& step) {
    using Result = std::invoke_result_t<Step&>;
    std::optional<Result> result;
    std::exception_ptr failure;
    runOffThread(owner, caption, [&] {
        try {
            result.emplace(step());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

// Sets a flag for as long as it lives.
class WorkingFlag {
public:
    explicit WorkingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~WorkingFlag() { flag_ = false; }
    WorkingFlag(const WorkingFlag&) = delete;
    WorkingFlag& operator=(const WorkingFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace rssex::window
