#pragma once
// The picture leaves the window: the picture's context menu and its actions, which are also the
// window's shortcuts: Ctrl+S saves it as a PNG, SVG or PDF file, Ctrl+Shift+C copies it to the
// clipboard, Ctrl+P prints it; Ctrl+Shift+P saves the worksheet of the list as a PDF.

#include "app/export/PictureSaveDialog.h"
#include "app/export/WorksheetDialog.h"
#include "app/picture/WindowDrawing.h"
#include "app/widgets/FailureBox.h"

#include <QAction>
#include <QObject>
#include <QPoint>
#include <QPrinter>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace skribel {

class PictureExport final : public QObject {
public:
    // Draws `drawing` for window, which owns this object, and adds the actions to it.
    PictureExport(QWidget& window, WindowDrawing& drawing, ActionGuard guard);

    // Puts the picture that Draw would draw now, over the whole drawing area, on the clipboard; throws
    // the drawing's Failure. It and a saved PNG are 1:1, or at the screen's device pixels while
    // atScreenRatio() is checked (the menu offers it on a scaled screen).
    void copyToClipboard() const;
    // Saves the picture as a PNG, SVG or PDF file by the path's extension (".png" added when it has
    // none of these); throws Failure. Like the worksheet, it is made as long work (app/widgets/LongWork.h):
    // a cancel writes nothing.
    void save(const QString& path) const;
    // Prints the picture on printer's page, scaled to fit; throws the drawing's Failure after
    // printing what came before it.
    void print(QPrinter& printer) const;
    // Writes the worksheet PDF of the list as the worksheet dialog first offers it (".pdf" added when
    // missing, titled by the file's name); throws Failure.
    void saveWorksheet(const QString& path) const;
    // Writes the sheet that the worksheet dialog chose, as long work; throws Failure.
    void saveWorksheet(const WorksheetChoice& choice) const;

    // The picture's context menu at globalPos, with the window's own items after the export's.
    void showMenu(QPoint globalPos);
    QAction* atScreenRatio() const { return atScreenRatio_; }
    void addMenuAction(QAction* action) { menuActions_.push_back(action); }

private:
    void askAndSave();
    void askAndPrint();
    void askAndSaveWorksheet();

    // What Draw would draw now, for long work on another thread.
    std::shared_ptr<const PictureCopy> pictureNow() const;
    double screenRatio() const;

    QWidget& window_;
    WindowDrawing& drawing_;
    ActionGuard guard_;
    QAction* saveAction_;
    QAction* copyAction_;
    QAction* printAction_;
    QAction* worksheetAction_;
    QAction* atScreenRatio_;
    PictureSaveDialog dialog_;
    std::vector<QAction*> menuActions_;
};

} // namespace skribel
