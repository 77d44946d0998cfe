// Program entry: the command line's answers, the application and its title, the decimal separator,
// the main window, the message loop, and the window's destruction at the end of the run.

#include "app/Unit1.h"
#include "app/program/CommandLine.h"
#include "app/program/ProgramFolder.h"
#include "app/program/ProgramLook.h"
#include "app/program/QtTranslation.h"
#include "app/program/SessionEnd.h"
#include "app/widgets/FailureBox.h"
#include "plot/LargePages.h"
#include "plot/NumberText.h"
#include "store/FileSystem.h"
#include "store/ListLoad.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

const char* const kNoDisplay =
    "skribel: needs a graphical display; start it in a desktop session, or without one as 'xvfb-run skribel'\n";

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// While the application connects to the display: Qt ends with abort() when the display that is
// named cannot be reached; say so in one line and leave with an error code instead of a core dump
// and a wall of the toolkit's own messages.
void onQtMessageWhileConnecting(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        ::_exit(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    skribel::takeLargeBlocksFromLargePages();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::optional<int> answered = skribel::answerCommandLine(arguments)) return *answered;
    if (!displayNamed()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // The locale is the environment's, which the application does not need for: the list can be
    // read and parsed with its separator while the toolkit starts up.
    skribel::DecimalSeparator = skribel::decimalSeparatorFor(QLocale::system().decimalPoint().toStdU16String());
    const std::string folder = skribel::programFolder();
    auto listLoad = std::make_unique<skribel::ListLoad>(folder, skribel::DecimalSeparator);

    // On Wayland the compositor takes the window's icon and name from the menu entry of this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(SKRIBEL_APP_ID));
    qInstallMessageHandler(onQtMessageWhileConnecting);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);

    // Bytes, as the system names the program: its folder need not be UTF-8. Decoded for the caption only.
    const std::string executable = skribel::executablePath();
    skribel::MessageBoxPresenter failureBox(skribel::applicationTitleFor(QString::fromUtf8(executable)));
    skribel::registerTahoma();
    skribel::installQtRussian(application);
    application.setWindowIcon(skribel::programIcon());

    int exitCode;
    {
        skribel::TForm1* form = nullptr;
        const skribel::SessionEnd sessionEnd([&form] {
            if (form != nullptr) form->close();
        });
        skribel::TForm1 window(folder, failureBox, std::move(listLoad));
        form = &window;
        const auto windowGoing = qScopeGuard([&form] { form = nullptr; }); // before the window's destructor
        if (!sessionEnd.requested()) window.showFirstTime();
        exitCode = sessionEnd.requested() ? 0 : application.exec();
    } // destroyed here: the store's destroy save, FormDestroy, the store's final write
    return exitCode;
}
