// "Список из картинки…": a picture traced in its dialog, the preview redrawn as the controls change,
// and the list put into the box as one step that Ctrl+Z takes back, or nothing on Cancel.

#include "app/listbox/CoordinateMemo.h"
#include "app/tools/PictureTracing.h"
#include "app/tools/TraceDialog.h"
#include "tests/FailureTesting.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Utf8.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace skribel {
namespace {

// A PNG of a black disc on white, side pixels square.
std::string discPng(int side) {
    // The disc spans the middle two thirds of the square, from side / 6 across side * 2 / 3. At
    // side 300 it is a 200-pixel disc from 50 to 250, with a white margin all round.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(side / 6, side / 6, side * 2 / 3, side * 2 / 3);
    painter.end();
    // Encoded in memory, so that folder.write can store the PNG as plain bytes like any other file
    // content.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Runs `answer` on the trace dialog once trace() has opened it.
void answerTheDialog(const std::function<void(TraceDialog&)>& answer) {
    // A zero-delay single shot fires only when an event loop runs. Here that is the modal loop
    // that trace() enters, so the dialog is already the active modal widget. Capturing `answer` by
    // value keeps it alive after this function returns.
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<TraceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST_F(WindowTest, TheListBoxMenuOffersTheTraceOfAPicture) {
    TForm1& f = open(false);
    bool offered = false;
    // Looks through every action of the window, so the item is found wherever the list box's menu
    // keeps it.
    for (const QAction* action : f.findChildren<QAction*>()) offered = offered || action->text() == u"Список из картинки…";
    EXPECT_TRUE(offered);
}

TEST_F(WindowTest, ThePreviewIsRedrawnAsThePointsAndTheWidthChange) {
    // A comma separator, so that the listed numbers match listText(u',') in the last comparison.
    const DecimalSeparatorScope comma(u',');
    folder.write("disc.png", discPng(300));
    TraceDialog dialog(nullptr, PictureTracing::readPicture(folder.path("disc.png")));
    // Kept to show that a later change of a control gives a different preview.
    const QImage atSixty = dialog.previewImage();
    EXPECT_LE(dialog.outlines().pointCount(), 60u);
    EXPECT_EQ(dialog.summary.text(), QStringLiteral("Точек в списке: %1, контуров: 1.").arg(dialog.outlines().pointCount()));

    // Setting the spin box alone is expected to trace again. The point count and the preview
    // change with no other call.
    dialog.points.setValue(8);
    EXPECT_LE(dialog.outlines().pointCount(), 8u);
    EXPECT_NE(dialog.previewImage(), atSixty);
    const QImage atEight = dialog.previewImage();
    dialog.width.setValue(40);
    EXPECT_EQ(dialog.fit().width, 40);
    EXPECT_NE(dialog.previewImage(), atEight);
    dialog.halves.setChecked(true);
    EXPECT_EQ(dialog.fit().step, GridStep::Half);
    // The dialog's text must equal the steps run by hand: read, trace, fit to 8 points, width 40
    // and half steps, then list with a comma.
    EXPECT_EQ(dialog.listText(u','), listTextOf(fitTrace(tracePicture(PictureTracing::readPicture(folder.path("disc.png"))),
                                                         {8, 40, GridStep::Half}),
                                                u','));
}

TEST_F(WindowTest, OkReplacesOrAppendsTheTracedListAsOneUndoStepAndCancelChangesNothing) {
    const DecimalSeparatorScope comma(u',');
    folder.write("disc.png", discPng(120));
    TForm1& f = open();
    const struct {
        const char* name;
        std::u16string before;
        bool append, accept;
        std::u16string lift; // between the old list and the traced one
    } cases[] = {
        {"replaced", u"1;1\n2;2", false, true, {}},
        {"appended after a line", u"1;1\n2;2", true, true, u"\n\n"},
        {"appended after a line break", u"1;1\n", true, true, u"\n"},
        {"appended after an empty line", u"1;1\n\n", true, true, {}},
        {"appended to nothing", u"", true, true, {}},
        {"cancelled", u"1;1", true, false, {}},
    };
    // On append the traced list follows the old text after exactly one empty line: two breaks
    // after a bare line, one after a break, none after an empty line. It starts the box when the
    // box was empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Memo1->setMemoText(c.before);
        // Filled inside the answer, before accept or reject, so it holds the text the dialog hands
        // over.
        std::u16string traced;
        answerTheDialog([&](TraceDialog& dialog) {
            dialog.points.setValue(12);
            (c.append ? dialog.append : dialog.replace).setChecked(true);
            traced = dialog.listText(u',');
            if (c.accept) dialog.accept();
            else dialog.reject();
        });
        // Returns only after the dialog closes, because the answer runs inside the dialog's modal
        // loop.
        f.pictureTracing().trace(folder.path("disc.png"));
        // Non-empty, so the answer really ran.
        ASSERT_FALSE(traced.empty());
        if (!c.accept) {
            EXPECT_EQ(f.Memo1->memoText(), c.before);
            continue;
        }
        EXPECT_EQ(f.Memo1->memoText(), c.append ? c.before + c.lift + traced : traced);
        // Drawn at once: the picture is what Draw draws from the box now.
        const QImage shown = f.surfaceImage();
        // Draw must leave the picture unchanged, since the trace has already drawn the new list.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(shown, f.surfaceImage());
        EXPECT_TRUE(f.StatusBar1->currentMessage().startsWith(QStringLiteral("Из картинки получено точек: ")));
        // A single Ctrl+Z brings back the old text in every accepted case, so the insertion is one
        // undo step.
        QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.Memo1->memoText(), c.before);
    }
    // No failure box was shown in any of the cases.
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(WindowTest, APictureThatCannotBeTracedSaysWhy) {
    // Text bytes under a .png name, which cannot be decoded as a picture.
    folder.write("text.png", "no picture");
    // An all-white picture decodes but has no dark pixels to trace.
    folder.write("white.png", [] {
        QImage white(40, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        white.save(&buffer, "PNG");
        return bytes.toStdString();
    }());
    const std::string missing = folder.path("missing.png");
    // decodeUtf8Lenient turns the path into the UTF-16 text that the message quotes.
    EXPECT_FAILURE(PictureTracing::readPicture(missing),
                   u"Cannot open file \"" + decodeUtf8Lenient(missing) + u"\". No such file or directory");
    EXPECT_FAILURE(PictureTracing::readPicture(folder.path("text.png")),
                   u"Не удалось прочитать картинку \"" + decodeUtf8Lenient(folder.path("text.png")) +
                       u"\": это не изображение или файл слишком велик");
    EXPECT_FAILURE(PictureTracing::readPicture(folder.path("white.png")), u"На картинке нет тёмных фигур");
}

} // namespace
} // namespace skribel
