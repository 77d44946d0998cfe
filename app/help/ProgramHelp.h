#pragma once
// The window's help: "Справка" (F1) opens the user's guide, which is built into the program
// (docs/ru/guide.md, also installed beside the package's documents), in a window of its own beside
// the main window; "О программе" tells the version, the licence and where this user's files are.

#include <QObject>
#include <QString>

#include <string>

class QAction;
class QDialog;
class QWidget;

namespace skribel {

// The guide's text, in Markdown.
QString userGuide();

// The first start's word of where the menus and the help are.
extern const char16_t* const kFirstStartWord;
// Whether this is the user's first start that can be told so: no mark in the state folder yet, and
// the mark now made there (where it cannot be made, there is no first start to tell, rather than a
// word at every start).
bool markFirstStart();

// "О программе"'s text: the version, the licence, and the files of this run: the list read from
// programFolder and saved to the current folder, the settings, the recovery copies.
QString aboutText(const std::string& programFolder);

class ProgramHelp final : public QObject {
public:
    // window owns this; its actions go into both context menus and F1 works anywhere in the window.
    ProgramHelp(QWidget& window, std::string programFolder);

    QAction* helpAction() const { return helpAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    // The guide's window once it has been opened, else nullptr.
    QDialog* guideWindow() const { return guide_; }

    void showGuide();
    void showAbout();

private:
    QWidget& window_;
    std::string programFolder_;
    QAction* helpAction_;
    QAction* aboutAction_;
    QDialog* guide_ = nullptr;
};

} // namespace skribel
