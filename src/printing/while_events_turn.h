// Work that waits on the print spooler, done on a thread of its own while the
// application's events keep turning: windows repaint and timers run, and the
// user's input waits until the work is done (so nothing starts a second print
// meanwhile). A spooler that is slow to answer never freezes a window. Away
// from the event thread, or without an application, the work runs in place.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace qm::platform {

template <typename Work>
std::invoke_result_t<Work&> WhileEventsTurn(Work work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return work();
    std::packaged_task<std::invoke_result_t<Work&>()> task(std::move(work));
    auto done = task.get_future();
    std::thread worker(std::move(task));
    constexpr auto kTurn = std::chrono::milliseconds(10);
    while (done.wait_for(kTurn) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, static_cast<int>(kTurn.count()));
    }
    worker.join();
    return done.get();
}

}  // namespace qm::platform
