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

#include <memory>

namespace skribel {
namespace {

class TraceDialogTest : public WindowTest {};

// A PNG of a black disc on white, side pixels square.
std::string discPng(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(side / 6, side / 6, side * 2 / 3, side * 2 / 3);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Runs `answer` on the trace dialog once trace() has opened it, after the picture was traced on its thread.
void answerTheDialog(const std::function<void(TraceDialog&)>& answer) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, answer] {
        auto* dialog = dynamic_cast<TraceDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && ++*tries < 2000) return;
        poll->stop();
        poll->deleteLater();
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    poll->start(1);
}

TEST_F(TraceDialogTest, TheListBoxMenuOffersTheTraceOfAPicture) {
    TForm1& f = open(false);
    bool offered = false;
    for (const QAction* action : f.findChildren<QAction*>()) offered = offered || action->text() == u"Список из картинки…";
    EXPECT_TRUE(offered);
}

TEST_F(TraceDialogTest, ThePreviewIsRedrawnAsThePointsAndTheWidthChange) {
    const DecimalSeparatorScope comma(u',');
    folder.write("disc.png", discPng(300));
    TraceDialog dialog(nullptr, PictureTracing::readPicture(folder.path("disc.png")));
    const QImage atSixty = dialog.previewImage();
    EXPECT_LE(dialog.outlines().pointCount(), 60u);
    EXPECT_EQ(dialog.summary.text(), QStringLiteral("Точек в списке: %1, контуров: 1, линий: 0.").arg(dialog.outlines().pointCount()));

    dialog.points.setValue(8);
    EXPECT_LE(dialog.outlines().pointCount(), 8u);
    EXPECT_NE(dialog.previewImage(), atSixty);
    const QImage atEight = dialog.previewImage();
    dialog.width.setValue(40);
    EXPECT_EQ(dialog.fit().width, 40);
    EXPECT_NE(dialog.previewImage(), atEight);
    dialog.halves.setChecked(true);
    EXPECT_EQ(dialog.fit().step, GridStep::Half);
    EXPECT_EQ(dialog.listText(u','), listTextOf(fitTrace(tracePicture(PictureTracing::readPicture(folder.path("disc.png"))),
                                                         {8, 40, GridStep::Half}),
                                                u','));
}

// A PNG of side pixels: a ring drawn with a pen a third of a square thick at 20 units, on `ground`,
// in `pen`.
std::string ringPng(int side, QColor ground, QColor pen) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pen, side / 60.0));
    painter.drawEllipse(QRectF(side / 10.0, side / 10.0, side * 0.8, side * 0.8));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(TraceDialogTest, TheLinesTheFigureAndTheThresholdTraceThePictureAnew) {
    const DecimalSeparatorScope comma(u',');
    // A pink ring on green: the ground is the border's green, the figure the pink line.
    folder.write("ring.png", ringPng(400, QColor(48, 160, 48), QColor(255, 176, 192)));
    TraceDialog dialog(nullptr, PictureTracing::readPicture(folder.path("ring.png")));
    EXPECT_EQ(dialog.outlines().strokes.size(), 1u);
    EXPECT_TRUE(dialog.outlines().outlines.empty());
    EXPECT_EQ(dialog.summary.text(),
              QStringLiteral("Точек в списке: %1, контуров: 0, линий: 1.").arg(dialog.outlines().pointCount()));

    dialog.lines.setCurrentIndex(1); // всё контурами
    EXPECT_EQ(dialog.fit().lines, LineChoice::Outline);
    EXPECT_TRUE(dialog.outlines().strokes.empty());
    EXPECT_FALSE(dialog.outlines().outlines.empty());
    dialog.lines.setCurrentIndex(0);

    // A dark figure on white: the green ground, darker than the pink, is the figure now.
    dialog.figure.setCurrentIndex(1);
    EXPECT_EQ(dialog.figureAsk().choice, FigureChoice::Dark);
    EXPECT_FALSE(dialog.outlines().outlines.empty());
    dialog.figure.setCurrentIndex(0);
    // A threshold beyond every grey of the picture leaves no figure, and OK is off.
    dialog.threshold.setValue(255);
    EXPECT_EQ(dialog.figureAsk().threshold, std::optional<std::uint8_t>(255));
    EXPECT_TRUE(dialog.outlines().empty());
    EXPECT_EQ(dialog.summary.text(), QStringLiteral("На картинке нет фигуры на этом пороге."));
    dialog.threshold.setValue(-1);
    EXPECT_EQ(dialog.threshold.text(), QStringLiteral("авто"));
    EXPECT_EQ(dialog.outlines().strokes.size(), 1u);
    EXPECT_EQ(dialog.listText(u','),
              listTextOf(fitTrace(tracePicture(PictureTracing::readPicture(folder.path("ring.png")), {}, dialog.fit()),
                                  dialog.fit()),
                         u','));
}

TEST_F(TraceDialogTest, TheWidthIsBoundSoThatTheFigureIsNoTallerThanTheGridHolds) {
    // A figure 100 x 300 pixels: 1000 units high at 333 units wide.
    QImage tall(120, 320, QImage::Format_RGB32);
    tall.fill(Qt::white);
    for (int y = 10; y < 310; ++y)
        for (int x = 10; x < 110; ++x) tall.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tall.save(&buffer, "PNG");
    folder.write("tall.png", bytes.toStdString());
    TraceDialog dialog(nullptr, PictureTracing::readPicture(folder.path("tall.png")));
    EXPECT_EQ(dialog.width.maximum(), 333);

    QImage line(2, 3000, QImage::Format_RGB32);
    line.fill(Qt::black);
    for (int y = 0; y < 3000; ++y) line.setPixel(0, y, qRgb(255, 255, 255));
    QByteArray lineBytes;
    QBuffer lineBuffer(&lineBytes);
    lineBuffer.open(QIODevice::WriteOnly);
    line.save(&lineBuffer, "PNG");
    folder.write("line.png", lineBytes.toStdString());
    EXPECT_FAILURE(PictureTracing::readPicture(folder.path("line.png")),
                   u"Фигура на картинке слишком высокая и узкая: при любой ширине она выше 1000 клеток");
}

TEST_F(TraceDialogTest, OkReplacesOrAppendsTheTracedListAsOneUndoStepAndCancelChangesNothing) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Memo1->setMemoText(c.before);
        std::u16string traced;
        answerTheDialog([&](TraceDialog& dialog) {
            dialog.points.setValue(12);
            (c.append ? dialog.append : dialog.replace).setChecked(true);
            traced = dialog.listText(u',');
            if (c.accept) dialog.accept();
            else dialog.reject();
        });
        f.pictureTracing().trace(folder.path("disc.png"));
        ASSERT_FALSE(traced.empty());
        if (!c.accept) {
            EXPECT_EQ(f.Memo1->memoText(), c.before);
            continue;
        }
        EXPECT_EQ(f.Memo1->memoText(), c.append ? c.before + c.lift + traced : traced);
        // Drawn at once: the picture is what Draw draws from the box now.
        const QImage shown = f.surfaceImage();
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(shown, f.surfaceImage());
        EXPECT_TRUE(f.StatusBar1->currentMessage().startsWith(QStringLiteral("Из картинки получено точек: ")));
        QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.Memo1->memoText(), c.before);
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(TraceDialogTest, APictureThatCannotBeTracedSaysWhy) {
    folder.write("text.png", "no picture");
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
    EXPECT_FAILURE(PictureTracing::readPicture(missing),
                   u"Cannot open file \"" + decodeUtf8Lenient(missing) + u"\". No such file or directory");
    EXPECT_FAILURE(PictureTracing::readPicture(folder.path("text.png")),
                   u"Не удалось прочитать картинку \"" + decodeUtf8Lenient(folder.path("text.png")) +
                       u"\": это не изображение или файл слишком велик");
    EXPECT_FAILURE(PictureTracing::readPicture(folder.path("white.png")), u"На картинке нет тёмных фигур");
}

} // namespace
} // namespace skribel

namespace skribel {
namespace {

TEST_F(TraceDialogTest, AFitThatRunsOutOfMemoryKeepsTheDialogAsItWasAndSaysWhy) {
    // Out of memory inside a spin box's slot would end the program: nothing can catch it around exec().
    folder.write("disc.png", discPng(300));
    TraceDialog dialog(nullptr, PictureTracing::readPicture(folder.path("disc.png")));
    const auto usual = dialog.fitting;
    dialog.fitting = [usual](const PictureTrace& trace, const GridFit& fit) {
        if (fit.width > 100) throw std::bad_alloc();
        return usual(trace, fit);
    };
    dialog.width.setValue(50);
    const std::u16string list = dialog.listText(u',');
    const QImage preview = dialog.previewImage();
    const QString summary = dialog.summary.text();

    for (const auto& change : std::vector<std::function<void()>>{[&] { dialog.width.setValue(101); },
                                                                  [&] { dialog.width.setValue(100); dialog.width.setValue(200); }}) {
        change();
        EXPECT_EQ(dialog.summary.text(), QStringLiteral("Не хватает памяти для такой ширины."));
        EXPECT_LE(dialog.fit().width, 100) << "the width that could be fitted";
        EXPECT_EQ(dialog.fit().width, dialog.width.value());
        dialog.width.setValue(60);
        dialog.width.setValue(50);
        EXPECT_EQ(dialog.listText(u','), list);
        EXPECT_EQ(dialog.previewImage(), preview);
        EXPECT_EQ(dialog.summary.text(), summary) << "fitted again, it says what it fitted";
    }
}

} // namespace
} // namespace skribel
