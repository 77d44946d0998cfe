#include "app/export/PictureSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>

namespace skribel {

QString PictureSaveDialog::ask(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить рисунок"), folder(),
                       QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Документ PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog adds the suffix before its question about replacing; a desktop's native dialog
    // may ask first and so replace "name.png" unasked when "name" was typed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // A name without an extension takes the chosen kind's: "svg" of "Рисунок SVG (*.svg)".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.mid(filter.indexOf(QStringLiteral("*.")) + 2, 3));
    });
    dialog.selectFile(QStringLiteral("рисунок.png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

QString PictureSaveDialog::folder() const {
    if (!lastFolder_.isEmpty()) return lastFolder_;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace skribel
