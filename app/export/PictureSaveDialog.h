#pragma once
// The dialog that asks where "Сохранить рисунок…" puts the picture, as PNG, SVG or PDF.

#include <QString>

class QWidget;

namespace skribel {

class PictureSaveDialog {
public:
    // Asks for a picture file's path and returns it, or an empty text when the user cancels. A name
    // typed without an extension gets the chosen kind's (".png" unless another is chosen) before the
    // dialog checks whether the file exists, so replacing a file is always asked first. The dialog
    // opens in folder().
    QString ask(QWidget* parent);

    // Where the next dialog opens: the folder of the last chosen file, else the user's pictures folder
    // when it exists, else the home folder, never the program's own folder.
    QString folder() const;

private:
    QString lastFolder_;
};

} // namespace skribel
