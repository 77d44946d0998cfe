#pragma once
// The picture leaves the window: the picture's context menu and its actions, which are also the
// window's shortcuts: Ctrl+S saves it as a PNG, SVG or PDF file, Ctrl+Shift+C copies it to the
// clipboard, Ctrl+P prints it; the worksheet of the list is saved as a PDF.

#include "app/FailureBox.h"
#include "app/PictureSaveDialog.h"
#include "plot/Canvas.h"
#include "plot/CoordinateList.h"

#include <QAction>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPrinter>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

namespace skribel {

class PictureExport final : public QObject {
public:
    // What the window offers: the size of its drawing area, the drawing of Draw onto a canvas, which
    // throws its Failure, the parsed list that it draws, and what it does with the index of a list line
    // whose failure an action is about to throw.
    struct Picture {
        std::function<QSize()> areaSize;
        std::function<void(Canvas&)> draw;
        std::function<const CoordinateList&()> list;
        std::function<void(std::size_t)> failsAtLine;
    };
    // Adds the actions to window, which owns this object.
    PictureExport(QWidget& window, Picture picture, ActionGuard guard);

    // The picture that Draw would draw now, over the whole drawing area; throws its Failure.
    QImage render() const;
    // Saves the picture as a PNG, SVG or PDF file by the path's extension (".png" added when it has
    // none of these); throws Failure.
    void save(const QString& path) const;
    // Prints the picture on printer's page, scaled to fit; throws the drawing's Failure after
    // printing what came before it.
    void print(QPrinter& printer) const;
    // Writes the worksheet PDF of the list (".pdf" added when missing); throws Failure.
    void saveWorksheet(const QString& path) const;

    // The picture's context menu at globalPos, with the window's own items after the export's.
    void showMenu(QPoint globalPos);
    void addMenuAction(QAction* action) { menuActions_.push_back(action); }

private:
    void askAndSave();
    void askAndPrint();
    void askAndSaveWorksheet();

    QWidget& window_;
    Picture picture_;
    ActionGuard guard_;
    QAction* saveAction_;
    QAction* copyAction_;
    QAction* printAction_;
    QAction* worksheetAction_;
    PictureSaveDialog dialog_;
    std::vector<QAction*> menuActions_;
};

} // namespace skribel
