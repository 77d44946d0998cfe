/*
 * A signal lands in onEndSignal, which writes one byte to one end of a socket pair. A
 * QSocketNotifier on the other end wakes the GUI thread, which drains the bytes and calls endRun,
 * as the session manager's commit request also does. endRun rejects open modal dialogs first and
 * then closes the window.
 */
#include "app/program/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace skribel {

namespace {

// Shared by the handler and the object: the handler writes to index 0, the notifier reads index 1,
// and -1 marks a closed end.
int signalSockets[2] = {-1, -1};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Async-signal-safe: one write, errno kept.
void onEndSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> closeWindow) : closeWindow_(std::move(closeWindow)) {
    // If the pair cannot be made, no handlers are installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) == 0) {
        notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { onSignalByte(); });
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
    }
    // The logout: the session manager asks the program to save its data before the session ends.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { endRun(); });
}

SessionEnd::~SessionEnd() {
    for (const int signal : kEndSignals) std::signal(signal, SIG_DFL);
    delete notifier_;
    for (int& fd : signalSockets) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void SessionEnd::onSignalByte() {
    char bytes[16];
    // The socket is nonblocking, so the loop stops once it is empty, and several queued signals
    // lead to a single endRun.
    while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    endRun();
}

void SessionEnd::endRun() {
    requested_ = true;
    for (QDialog* box; (box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) != nullptr;) {
        box->reject();
        if (box->isVisible()) break; // it refused; the window's close follows all the same
    }
    closeWindow_();
}

} // namespace skribel
