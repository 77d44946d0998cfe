/*
 * Provides the program's help: a first-start mark, the built-in guide, and the "about" text with
 * this run's file paths. ProgramHelp owns the two actions. Only the F1 help action is added to the
 * window, while the caller puts both into menus. The guide window is created on the first
 * showGuide call and shown again afterwards; the about box is made anew each time.
 */
#include "app/help/ProgramHelp.h"

#include "store/FileSystem.h"
#include "store/StateFolder.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace skribel {

namespace {

// Turns the path's local 8-bit bytes into a QString for display.
QString shownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

} // namespace

const char16_t* const kFirstStartWord =
    u"Правый щелчок по рисунку или по списку открывает меню: сохранение и печать, листы-задания, "
    u"образцы, проверка. F1 — справка";

bool markFirstStart() {
    const std::string folder = userStateFolder();
    // With no state folder, or one that cannot be created, the mark cannot exist, so no first
    // start is reported.
    if (folder.empty() || !makeFolderPath(folder)) return false;
    // Made only if it is not there yet ("x"): one start says it, even when two start at once.
    std::FILE* mark = std::fopen((folder + "first-start-told").c_str(), "wx");
    // The open fails both when the mark already exists and when it cannot be created; both count
    // as no first start.
    if (mark == nullptr) return false;
    // A failed close also counts as no first start.
    return std::fclose(mark) == 0;
}

QString userGuide() {
    QFile guide(QStringLiteral(":/docs/ru/guide.md"));
    guide.open(QIODevice::ReadOnly);
    return QString::fromUtf8(guide.readAll());
}

QString aboutText(const std::string& programFolder) {
    const std::string state = userStateFolder();
    // The arguments fill %1 to %5 in order: the version, the list read, the list saved, the
    // settings and the state folder.
    return QStringLiteral("Skribel %1 — рисование фигур по координатам.\n\n"
                          "Свободная программа: её можно распространять и изменять на условиях GNU General Public "
                          "License версии 3 или (по вашему выбору) любой более поздней (GPL-3.0-or-later). "
                          "Программа распространяется без каких-либо гарантий.\n\n"
                          "Список читается при запуске из %2\n"
                          "и сохраняется при закрытии в %3\n"
                          "Настройки: %4\n"
                          "Копии несохранённого списка: %5")
        .arg(QStringLiteral(SKRIBEL_VERSION), shownPath(programFolder + "koord.txt"),
             shownPath(absolutePath("koord.txt")), shownPath(programFolder + "settings.ini"),
             state.empty() ? QStringLiteral("не хранятся (нет папки состояния)") : shownPath(state));
}

ProgramHelp::ProgramHelp(QWidget& window, std::string programFolder)
    : QObject(&window), window_(window), programFolder_(std::move(programFolder)),
      helpAction_(new QAction(QStringLiteral("Справка"), this)),
      aboutAction_(new QAction(QStringLiteral("О программе"), this)) {
    helpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    // WindowShortcut makes F1 work in any widget of the window, not only when a given widget has
    // focus.
    helpAction_->setShortcutContext(Qt::WindowShortcut);
    connect(helpAction_, &QAction::triggered, this, [this] { showGuide(); });
    connect(aboutAction_, &QAction::triggered, this, [this] { showAbout(); });
    // The about action gets no shortcut and is not added here, so it is reached only through the
    // menus.
    window.addAction(helpAction_);
}

void ProgramHelp::showGuide() {
    // The dialog is parented to the window, so it goes with the window. Later calls show the same
    // dialog, keeping its size and its place in the text.
    if (guide_ == nullptr) {
        guide_ = new QDialog(&window_);
        guide_->setWindowTitle(QStringLiteral("Справка — Skribel"));
        auto* text = new QTextBrowser(guide_);
        text->setMarkdown(userGuide());
        text->setOpenExternalLinks(false);
        auto* layout = new QVBoxLayout(guide_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        guide_->resize(720, 640);
    }
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
}

void ProgramHelp::showAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"), aboutText(programFolder_), QMessageBox::Ok,
                    &window_);
    // Plain text keeps the file paths literal, even when they contain characters such as "<" or
    // "&".
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace skribel
