/*
 * Makes the text of failure boxes and the modal boxes that show it. failureBoxText gives each
 * message withFullStop's ending, and unexpectedFailureText names what escaped without being a
 * Failure. MessageBoxPresenter shows a critical box with an OK button and asks the start's
 * yes-or-no question, both modal over the whole application.
 */
#include "app/widgets/FailureBox.h"

#include "text/Failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <new>

namespace skribel {

QString failureBoxText(const QString& message) {
    return QString::fromStdU16String(withFullStop(message.toStdU16String()));
}

QString failureBoxText(const Failure& failure) { return failureBoxText(QString::fromStdU16String(failure.message())); }

QString unexpectedFailureText(const std::exception_ptr& escaped) {
    try {
        // Rethrown only to learn its type; bad_alloc is caught before std::exception, which it
        // derives from.
        std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected failure");
    }
}

QString applicationTitleFor(const QString& executablePath) {
    // For "/opt/x/PAINT.bin" the name is "PAINT.bin", cut to "PAINT", then "Paint"; without a "/"
    // the whole path is used.
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

void MessageBoxPresenter::present(const QString& text) {
    // A widget holding the mouse would keep the box from getting clicks.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // Held as a QPointer, so focus is not given back to a widget deleted while the box was open.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption_, text, QMessageBox::Ok, QApplication::activeWindow());
    // A message quotes what the user typed or a file held; left to guess, the box would take
    // "<b>5</b>" for markup and show a bold 5.
    box.setTextFormat(Qt::PlainText);
    // Application-modal, so no other window takes input until the box is answered.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focused) focused->setFocus(Qt::OtherFocusReason);
}

std::optional<bool> MessageBoxPresenter::confirm(const QString& question) {
    QMessageBox box(QMessageBox::Question, caption_, question, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Escape and the close box answer "Нет"; only a close by program leaves no button clicked.
    if (box.clickedButton() == nullptr) return std::nullopt;
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace skribel
