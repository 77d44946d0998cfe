// The picture leaving the window: a PNG file and the clipboard hold what the window shows.

#include "app/widgets/LabeledEdit.h"
#include "tests/FailureTesting.h"
#include "tests/app/WindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace skribel {
namespace {

// Fixture that writes a list with a figure before the window opens, and reads back what the window
// shows so saved and copied images can be compared pixel for pixel.
class PictureExportTest : public WindowTest {
protected:
    TForm1& openWithFigure() {
        // The list is written before open(), so the window loads and draws it at start; the
        // three-number first line is what puts red at (400, 400) in the first test.
        folder.write("koord.txt", "0;0;5\r\n1;1\r\n3;-2\r\n");
        return open();
    }
    // Converted to RGB32 so that comparisons with the PNG read back or the clipboard image compare
    // pixels, not pixel formats.
    QImage shown() const { return form->surfaceImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(PictureExportTest, TheSavedPngHoldsThePixelsOfTheWindow) {
    TForm1& f = openWithFigure();
    ASSERT_EQ(pixel(400, 400), kRed); // the circle's left edge
    // The path has no extension; the file checked next is picture.png, so save adds ".png".
    f.pictureExport().save(QString::fromStdString(folder.path("picture")));
    const QImage saved(QString::fromStdString(folder.path("picture.png")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(791, 765));
    // The saved image must match the surface exactly once both are in the same format.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown());
}

TEST_F(PictureExportTest, CtrlShiftCCopiesThePictureToTheClipboard) {
    TForm1& f = openWithFigure();
    // The shortcut only reaches an active window, hence the wait before the key click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown());
}

TEST_F(PictureExportTest, FailuresAreShownAndLeaveNoFile) {
    TForm1& f = openWithFigure();
    const struct {
        const char* name;
        std::string path;
        const char16_t* leP1;
        QString message;
    } cases[] = {
        {"no such folder", folder.path("none/p.png"), u"20",
         QStringLiteral("Не удалось сохранить рисунок в файл \"%1\". No such file or directory")
             .arg(QString::fromStdString(folder.path("none/p.png")))},
        {"a drawing that fails", folder.path("p.png"), u"7a", QStringLiteral("''7a'' is not a valid integer value")},
    };
    // Each case must fail with its message: the first through a folder that does not exist, the
    // second through a scale field that is no integer, set before save so that the drawing fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.leP1->setText(QString::fromStdU16String(c.leP1));
        EXPECT_FAILURE(f.pictureExport().save(QString::fromStdString(c.path)), c.message.toStdU16String());
    }
    // Only the list written by openWithFigure remains, so neither failure left a file behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"koord.txt"});
}

} // namespace
} // namespace skribel
