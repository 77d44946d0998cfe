#include "app/widgets/LongWork.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace skribel {

namespace {

constexpr int kQuietMs = 500; // work done within this shows no dialog

} // namespace

bool runLongWork(QWidget& window, const QString& doing, std::function<void()> work) {
    // The failure is carried over by hand: it may be of any type, and it must come out as thrown.
    auto failure = std::make_shared<std::exception_ptr>();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([failure, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
    QProgressDialog progress(doing, QStringLiteral("Отмена"), 0, 0, &window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kQuietMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Its button and its close box cancel; so does Escape, which only rejects the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QDialog::rejected, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    if (!watcher.isFinished()) return false; // cancelled: the work ends on its own, unseen
    if (*failure) std::rethrow_exception(*failure);
    return true;
}

} // namespace skribel
