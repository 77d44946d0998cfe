#pragma once
// "Список из картинки…" of the list box's context menu: a picture file chosen, traced in the trace
// dialog, and its list put into the box as one step that Ctrl+Z takes back.

#include "app/widgets/FailureBox.h"
#include "app/widgets/StatusLine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace skribel {

class CoordinateMemo;
struct GreyImage;

class PictureTracing final : public QObject {
public:
    // Adds the action to the box's context menu; window owns this and parents the dialogs. status
    // tells how many points came; draw draws the box's list, as Draw does.
    PictureTracing(QWidget& window, CoordinateMemo& memo, StatusLine& status, std::function<void()> draw,
                   ActionGuard guard);

    // The picture in the file at path (the system's bytes), grey; throws Failure when it cannot be
    // read, is no picture that can be read or too large, has no figure on its ground, or a figure
    // taller than the grid holds at any width.
    static GreyImage readPicture(const std::string& path);
    // Opens the trace dialog for the picture at path and, on OK, puts its list into the box and draws it.
    void trace(const std::string& path);

private:
    void askAndTrace();

    QWidget& window_;
    CoordinateMemo& memo_;
    StatusLine& status_;
    std::function<void()> draw_;
    ActionGuard guard_;
    QString lastFolder_;
};

} // namespace skribel
