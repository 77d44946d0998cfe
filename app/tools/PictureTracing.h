#pragma once
// "Список из картинки…" of the list box's context menu: a picture file chosen, traced in the trace
// dialog, and its list put into the box as one step that Ctrl+Z takes back.

#include "app/widgets/FailureBox.h"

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
    // Adds the action to the box's context menu; window owns this and parents the dialogs. say shows
    // a line in the status bar; draw draws the box's list, as Draw does.
    PictureTracing(QWidget& window, CoordinateMemo& memo, std::function<void(const QString&)> say,
                   std::function<void()> draw, ActionGuard guard);

    // The picture in the file at path (the system's bytes), grey; throws Failure when it cannot be
    // read, is no picture Qt reads, or has nothing dark in it.
    static GreyImage readPicture(const std::string& path);
    // Opens the trace dialog for the picture at path and, on OK, puts its list into the box and draws it.
    void trace(const std::string& path);

private:
    void askAndTrace();

    QWidget& window_;
    CoordinateMemo& memo_;
    std::function<void(const QString&)> say_;
    std::function<void()> draw_;
    ActionGuard guard_;
    QString lastFolder_;
};

} // namespace skribel
