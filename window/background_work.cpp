/*
 * Keeps the calling thread's events turning while a worker thread runs one step, and returns only
 * when that step is over. The body must not let an exception escape the worker, since that would
 * end the program; offThread catches it there and throws it again in the caller.
 */
#include "background_work.hpp"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <memory>

#include "message_boxes.hpp"
#include "window_support.hpp"

namespace rssex::window {

void useOneHeapArena() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
}

void runOffThread(QWidget* owner, const QString& caption, const std::function<void()>& body) {
    const BusyCursor busy;
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create(body));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);

    QProgressDialog progress(caption, QString(), 0, 0, owner);  // no cancel: a half-done step has no use
    progress.setWindowTitle(kApplicationTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.hide();
    // Remembers whether this call disabled the owner, so that a window already disabled beforehand
    // stays so afterwards.
    bool disabled = false;
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, &progress, [&] {
        if (owner && owner->isEnabled()) {
            owner->setEnabled(false);
            disabled = true;
        }
        progress.show();
    });
    showProgress.start(kProgressDelay);

    worker->start();
    if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The thread must have ended before the worker object and the locals that body refers to are
    // destroyed.
    worker->wait();
    showProgress.stop();
    progress.hide();
    if (disabled) owner->setEnabled(true);
}

}  // namespace rssex::window
