/*
 * Builds the text and title of failure messages and shows a message in a modal critical box.
 */
#include "app/FailureBox.h"

#include "text/Failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace skribel {

QString failureBoxText(const QString& message) {
    return QString::fromStdU16String(withFullStop(message.toStdU16String()));
}

QString failureBoxText(const Failure& failure) { return failureBoxText(QString::fromStdU16String(failure.message())); }

QString applicationTitleFor(const QString& executablePath) {
    // Example: "/opt/app/SKRIBEL.EXE" gives "SKRIBEL.EXE", which is cut at its first dot to
    // "SKRIBEL" and then becomes "Skribel". A path without '/' is taken whole, since lastIndexOf
    // gives -1.
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

void MessageBoxPresenter::present(const QString& text) {
    // A widget holding the mouse grab would keep mouse input from the box, so the grab is released
    // first.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption_, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // The QPointer turns null if the focused widget is deleted while the box runs.
    if (focused) focused->setFocus(Qt::OtherFocusReason);
}

} // namespace skribel
