#pragma once
// Ends the run through the normal close when the session ends without the close box: SIGTERM,
// SIGHUP and SIGINT, and the desktop session's logout. The signal handler only writes one byte to
// a socket pair (the self-pipe pattern); the GUI thread reads it and closes the window, so the
// settings and the list are saved by the same path as a click on the close box.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace skribel {

class SessionEnd final : public QObject {
public:
    // closeWindow runs on the GUI thread, at most once per request.
    explicit SessionEnd(std::function<void()> closeWindow);
    ~SessionEnd() override;

    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void onSignalByte();

    std::function<void()> closeWindow_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace skribel
