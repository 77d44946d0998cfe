// Program entry: the command line's answers, the application and its title, the decimal separator,
// the main window, the message loop, and the window's destruction at the end of the run.

#include "app/Unit1.h"
#include "app/lists/ListFiles.h"
#include "app/program/CommandLine.h"
#include "app/program/DisplayFailure.h"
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
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("QT_QPA_PLATFORM"); }

// Whether Qt has a Wayland platform plugin where it looks for its plugins.
bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

// What Qt said, while connecting, of a platform plugin it could not find.
skribel::DisplayFailure connecting;

// While the application connects to the display: Qt ends with abort() when the display that is
// named cannot be reached; say so in one line and leave with an error code instead of a core dump
// and a wall of the toolkit's own messages. Where the display was there but its platform plugin
// not, the line names the plugin and its package.
void onQtMessageWhileConnecting(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    if (const QRegularExpressionMatch found = notFound.match(message); found.hasMatch()) {
        connecting.missingPlugin = found.captured(1).toStdString();
    }
    if (type == QtFatalMsg) {
        connecting.waylandWithoutItsPlugin = named("WAYLAND_DISPLAY") && !named("DISPLAY") && !waylandPluginInstalled();
        std::fputs(skribel::displayFailureLine(connecting).c_str(), stderr);
        ::_exit(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    skribel::takeLargeBlocksFromLargePages();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const skribel::CommandLineRequest request = skribel::readCommandLine(arguments);
    if (request.exitCode) return *request.exitCode;
    if (!displayNamed()) {
        std::fputs(skribel::displayFailureLine({}).c_str(), stderr);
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
        if (!sessionEnd.requested()) {
            window.showFirstTime();
            // A list named on the command line, as "Открыть список…" would open it.
            if (request.list) window.listFiles().openGuarded(skribel::commandLinePath(*request.list));
            // Only in a folder of the user's own (the launcher's, of a system-wide install): a portable
            // program folder keeps everything beside the program, and its user's home stays untouched.
            if (const char* own = std::getenv(skribel::kProgramFolderVariable); own != nullptr && *own != '\0')
                window.welcomeOnFirstStart();
        }
        exitCode = sessionEnd.requested() ? 0 : application.exec();
    } // destroyed here: the store's destroy save, FormDestroy, the store's final write
    return exitCode;
}
