#include "app/widgets/FailureBox.h"

#include "text/Failure.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <new>

namespace skribel {

QString failureBoxText(const QString& message) {
    return QString::fromStdU16String(withFullStop(message.toStdU16String()));
}

QString failureBoxText(const Failure& failure) { return failureBoxText(QString::fromStdU16String(failure.message())); }

QString unexpectedFailureText(const std::exception_ptr& escaped) {
    try {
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
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

void MessageBoxPresenter::present(const QString& text) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption_, text, QMessageBox::Ok, QApplication::activeWindow());
    // A message quotes what the user typed or a file held; left to guess, the box would take
    // "<b>5</b>" for markup and show a bold 5.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focused) focused->setFocus(Qt::OtherFocusReason);
}

RecoveryAnswer MessageBoxPresenter::chooseRecovery(const RecoveryOffer& offer) {
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption_);
    box.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&box);
    auto* question = new QLabel(offer.question, &box);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* copies = new QListWidget(&box);
    copies->addItems(offer.copies);
    copies->setCurrentRow(0);
    copies->setMinimumWidth(copies->sizeHintForColumn(0) + 2 * copies->frameWidth() + 24);
    layout->addWidget(copies);
    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* restore = buttons->addButton(QStringLiteral("Восстановить"), QDialogButtonBox::AcceptRole);
    QPushButton* remove = buttons->addButton(QStringLiteral("Удалить копии"), QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(QStringLiteral("Спросить в следующий раз"), QDialogButtonBox::RejectRole);
    restore->setDefault(true);
    layout->addWidget(buttons);
    RecoveryAnswer answer;
    QObject::connect(restore, &QPushButton::clicked, &box, [&] {
        answer = {RecoveryAnswer::Choice::Restore, std::max(0, copies->currentRow())};
        box.accept();
    });
    QObject::connect(copies, &QListWidget::itemActivated, restore, &QPushButton::click);
    QObject::connect(remove, &QPushButton::clicked, &box, [&] {
        answer = {RecoveryAnswer::Choice::Remove, 0};
        box.accept();
    });
    QObject::connect(later, &QPushButton::clicked, &box, &QDialog::reject);
    box.exec();
    return answer;
}

} // namespace skribel
