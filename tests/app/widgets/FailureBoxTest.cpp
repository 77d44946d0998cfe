// The modal failure box itself, as the program shows it.

#include "app/widgets/FailureBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace skribel {
namespace {

struct SeenBox {
    bool found = false;
    QString caption, text, labelText;
    Qt::TextFormat format = Qt::AutoText, labelFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Shows text in the program's failure box and reads the box while it is open, then presses OK.
SeenBox showAndRead(const QString& caption, const QString& text) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen.found = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelText = label->text();
            seen.labelFormat = label->textFormat();
        }
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxPresenter(caption).present(text);
    return seen;
}

TEST(FailureMessageBox, ShowsItsMessageAsPlainTextUnderTheTitle) {
    // A settings value that looks like markup comes back in the message exactly as typed.
    const QString message = QStringLiteral("''<b>5</b>'' is not a valid integer value.");
    const SeenBox seen = showAndRead(QStringLiteral("Plot"), message);
    ASSERT_TRUE(seen.found) << "no modal box";
    EXPECT_EQ(seen.caption, QStringLiteral("Plot"));
    EXPECT_EQ(seen.text, message);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.labelText, message);
    EXPECT_EQ(seen.labelFormat, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

} // namespace
} // namespace skribel
