#pragma once
// Ends the run through the normal close when the session ends without the close box: SIGTERM,
// SIGHUP and SIGINT, and the desktop session's logout. The signal handler only writes one byte to
// a socket pair (the self-pipe pattern); the GUI thread reads it and closes the window, so the
// settings and the list are saved by the same path as a click on the close box. A box that is open
// at that moment, also one of the start-up before the window is shown, is answered with its escape
// answer first, so its own event loop does not keep the run going.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace skribel {

class SessionEnd final : public QObject {
public:
    // closeWindow runs on the GUI thread, at most once per request. Made before the window is built,
    // so that a signal during the start-up's boxes ends the run as well.
    explicit SessionEnd(std::function<void()> closeWindow);

    // Whether the end of the run has been asked for; the window is then neither shown nor run.
    bool requested() const { return requested_; }
    ~SessionEnd() override;

    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void onSignalByte();
    void endRun();

    std::function<void()> closeWindow_;
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

} // namespace skribel
