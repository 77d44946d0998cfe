// Program entry: checks for a display, then runs the main window's message loop.

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const kNoDisplay =
    "skribel: needs a graphical display; start it inside a desktop session, or without one as 'xvfb-run skribel'\n";

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Qt ends with abort() when the display named cannot be reached; say so in one line and leave
// with an error code instead of a core dump.
void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        ::_exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "skribel: %s\n", qUtf8Printable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    if (!displayNamed()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(onQtMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Skribel"));
    window.resize(1073, 784);
    window.show();
    return application.exec();
}
