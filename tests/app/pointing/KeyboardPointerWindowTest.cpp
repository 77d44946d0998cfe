// Pointing at the picture from the keyboard: F6 puts a cross on a grid node, the arrows move it, Enter
// adds the node to the list as a click does, and the cross stays off every picture the program makes.

#include "app/listbox/CoordinateMemo.h"
#include "app/pointing/KeyboardPointer.h"
#include "app/pointing/PictureView.h"
#include "app/widgets/LabeledEdit.h"
#include "plot/RasterCanvas.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <QClipboard>
#include <QGuiApplication>

namespace skribel {
namespace {

constexpr QRgb kBlue = 0x0000FF;

class KeyboardPointerTest : public WindowTest {
protected:
    // The window with the origin at (cx, cy) and `scale` pixels a unit, drawn, the list in view.
    TForm1& openDrawn(const char* cx = "500", const char* cy = "400", const char* scale = "20") {
        TForm1& f = open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.CheckBoxCnt->setChecked(false);
        f.leCX->setText(QString::fromLatin1(cx));
        f.leCY->setText(QString::fromLatin1(cy));
        f.leP1->setText(QString::fromLatin1(scale));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        f.Memo1->setFocus();
        return f;
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    int bluePixels(const QImage& image) const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == kBlue;
        return count;
    }
};

TEST_F(KeyboardPointerTest, F6PutsTheCrossOnTheOriginAndTheArrowsMoveItOneNodeOrFiveWithCtrl) {
    const DecimalSeparatorScope comma(u',');
    const struct {
        const char *cx, *cy, *scale;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString shown;
        QPoint cross;
    } cases[] = {
        {"500", "400", "20", {}, QStringLiteral("x = 0; y = 0"), {500, 400}},
        {"500", "400", "20", {{Qt::Key_Right, {}}}, QStringLiteral("x = 1; y = 0"), {520, 400}},
        {"500",
         "400",
         "20",
         {{Qt::Key_Up, Qt::ControlModifier}, {Qt::Key_Left, {}}, {Qt::Key_Left, {}}},
         QStringLiteral("x = -2; y = 5"),
         {460, 300}},
        {"500",
         "400",
         "20",
         {{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Right, Qt::KeypadModifier}},
         QStringLiteral("x = 1; y = -5"),
         {520, 500}},
        // A negative scale turns the plane: the cross still goes the way of the arrow.
        {"500", "400", "-20", {{Qt::Key_Right, {}}, {Qt::Key_Up, {}}}, QStringLiteral("x = -1; y = -1"), {520, 380}},
        // At the picture's edge it goes only as far as the picture: Ctrl+Left from 50 pixels stops
        // at 10, and a further Left is refused.
        {"50",
         "400",
         "20",
         {{Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_Left, {}}},
         QStringLiteral("x = -2; y = 0"),
         {10, 400}},
        // The origin out of view: the node nearest the middle of the drawing area, (395, 382).
        {"-1000", "400", "20", {}, QStringLiteral("x = 70; y = 1"), {400, 380}},
    };
    TForm1& f = openDrawn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " at " + c.cx + "," + c.cy + " scale " + c.scale);
        f.leCX->setText(QString::fromLatin1(c.cx));
        f.leCY->setText(QString::fromLatin1(c.cy));
        f.leP1->setText(QString::fromLatin1(c.scale));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        f.Memo1->setFocus();
        press(Qt::Key_F6);
        ASSERT_TRUE(f.keyboardPointer().pointing());
        EXPECT_EQ(QApplication::focusWidget(), f.pictureView());
        for (const auto& [key, modifiers] : c.keys) press(key, modifiers);
        EXPECT_EQ(f.StatusBar1->currentMessage(), c.shown);
        EXPECT_EQ(f.keyboardPointer().crossPosition(), std::optional(c.cross));
        press(Qt::Key_F6);
        EXPECT_FALSE(f.keyboardPointer().pointing());
        EXPECT_EQ(QApplication::focusWidget(), f.Memo1);
        EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(KeyboardPointerTest, TheCrossStartsAtTheListsLastPointWhenItIsInView) {
    const struct {
        std::u16string_view list;
        QString shown;
    } cases[] = {
        {u"1;1\n3;-2\n\n7;7;2", QStringLiteral("x = 3; y = -2")}, // a circle is no point
        {u"1;1\n2,6;-0,4", QStringLiteral("x = 3; y = 0")},       // the nearest node
        {u"1;1\n100;0", QStringLiteral("x = 0; y = 0")},          // out of view: the origin
        {u"1;1\n1;x", QStringLiteral("x = 1; y = 1")},            // the last before the failing line
    };
    const DecimalSeparatorScope comma(u',');
    TForm1& f = openDrawn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        f.Memo1->setMemoText(c.list);
        press(Qt::Key_F6);
        EXPECT_EQ(f.StatusBar1->currentMessage(), c.shown);
        press(Qt::Key_Escape);
        EXPECT_FALSE(f.keyboardPointer().pointing());
    }
}

TEST_F(KeyboardPointerTest, EnterAddsTheNodeAsTheLastLineShiftEnterAfterAnEmptyLineEachOneUndo) {
    const DecimalSeparatorScope comma(u',');
    TForm1& f = openDrawn();
    press(Qt::Key_F6);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Right);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"1;0\n\n1;1\n2;1");
    // Drawn at once: the segment, none across the lifted pen; pointing goes on.
    EXPECT_EQ(pixel(530, 380), kRed);
    EXPECT_NE(pixel(520, 390), kRed);
    EXPECT_TRUE(f.keyboardPointer().pointing());
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 2; y = 1"));

    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), f.Memo1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"1;0\n\n1;1");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"1;0");
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(KeyboardPointerTest, EscapeTabAndAClickBesideThePictureLeaveAClickOnItMovesTheCross) {
    TForm1& f = openDrawn();
    const struct {
        const char* how;
        std::function<void()> leave;
        QWidget* focusAfter;
    } cases[] = {
        {"Escape", [] { press(Qt::Key_Escape); }, f.Memo1},
        {"Tab", [] { press(Qt::Key_Tab); }, f.Memo1},
        {"a click on the instructions", [&f] { QTest::mouseClick(f.Label1, Qt::LeftButton); }, f.Memo1},
        {"a click on a field", [&f] { QTest::mouseClick(f.leCY, Qt::LeftButton); }, f.leCY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        f.Memo1->setFocus();
        press(Qt::Key_F6);
        ASSERT_TRUE(f.keyboardPointer().pointing());
        c.leave();
        EXPECT_FALSE(f.keyboardPointer().pointing());
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
    }
    f.Memo1->setFocus();
    press(Qt::Key_F6);
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(561, 339));
    EXPECT_TRUE(f.keyboardPointer().pointing());
    EXPECT_EQ(f.keyboardPointer().crossPosition(), std::optional(QPoint(560, 340)));
    EXPECT_EQ(f.Memo1->memoText(), u""); // clicks add points only with "Ставить точки щелчком"
}

TEST_F(KeyboardPointerTest, TheCrossIsOnTheScreenOnlyNeverInThePictureThatIsSavedOrCopied) {
    TForm1& f = openDrawn();
    press(Qt::Key_F6);
    press(Qt::Key_Right);
    const QImage screen = f.grab().toImage();
    EXPECT_EQ(colourAt(screen, 520 - 5, 400), kBlue);
    EXPECT_EQ(colourAt(screen, 520, 400 + 5), kBlue);
    EXPECT_EQ(colourAt(screen, 520, 400), kBlack); // the node itself stays visible
    EXPECT_EQ(bluePixels(f.surfaceImage()), 0);
    f.pictureExport().copyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(bluePixels(copied), 0);
    f.pictureExport().save(QStringLiteral("picture.png"));
    const QImage saved(QStringLiteral("picture.png"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(bluePixels(saved), 0);
    // Gone from the screen with the pointing.
    press(Qt::Key_Escape);
    EXPECT_EQ(bluePixels(f.grab().toImage()), 0);
}

TEST_F(KeyboardPointerTest, TheCrossLiesOnTheDevicePixelsOfItsNodesGridLinesOnePenThick) {
    TForm1& f = openDrawn();
    press(Qt::Key_F6);
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    ASSERT_EQ(f.keyboardPointer().crossPosition(), std::optional(QPoint(520, 380)));
    // Around (520, 380) the picture has only the node's two silver grid lines: the cross's arms are
    // those lines' device pixels within nine pixels of the node, leaving out three on either side.
    const QImage screen = f.grab().toImage();
    const QImage& picture = f.surfaceImage();
    const qreal ratio = picture.devicePixelRatio();
    ASSERT_EQ(screen.devicePixelRatio(), ratio);
    const auto edge = [ratio](int x) { return static_cast<int>(deviceLength(x, ratio)); };
    const auto inGap = [&](int u, int centre) { return u >= edge(centre - 2) && u < edge(centre + 3); };
    int blue = 0;
    for (int v = edge(380 - 9); v < edge(380 + 10); ++v)
        for (int u = edge(520 - 9); u < edge(520 + 10); ++u) {
            const QRgb drawn = picture.pixel(u, v) & 0xFFFFFF;
            const bool arm = drawn != kWhite && !(inGap(u, 520) && inGap(v, 380));
            const QRgb seen = screen.pixel(u, v) & 0xFFFFFF;
            EXPECT_EQ(seen, arm ? kBlue : drawn) << "at device " << u << "," << v;
            blue += seen == kBlue;
        }
    // Four arms of seven pixels, each as thick as the picture's strokes.
    const auto armsAlong = [&](int centre) {
        return edge(centre - 2) - edge(centre - 9) + edge(centre + 10) - edge(centre + 3);
    };
    EXPECT_EQ(blue, penThickness(ratio) * (armsAlong(520) + armsAlong(380)));
}

TEST_F(KeyboardPointerTest, WithoutAGridThereIsNothingToPointAt) {
    TForm1& f = openDrawn("500", "400", "abc");
    press(Qt::Key_F6);
    EXPECT_FALSE(f.keyboardPointer().pointing());
    EXPECT_EQ(QApplication::focusWidget(), f.Memo1);
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("Указывать нечего: сетка не нарисована"));
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''abc'' is not a valid integer value.")});
}

} // namespace
} // namespace skribel
