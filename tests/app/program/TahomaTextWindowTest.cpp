// The window's Tahoma text as the screen shows it: at ratio 1 drawn crisp, in the text colour
// alone, with the bold of "Нарисовать" plainly heavier than the labels; on a scaled screen smooth.
// Runs at ratio 1 among the window tests and at the scaled ratios among theirs.

#include "tests/app/WindowFixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace skribel {
namespace {

// The text's pixels within `rect` of a widget's picture: its ink per column that has any (each pixel
// counting by how much darker than the ground it is, a black one as 1), and whether any pixel lies
// between the text colour and the ground.
struct TextPixels {
    double inkPerColumn = 0;
    bool blended = false;
};

TextPixels textPixelsOf(QWidget& widget, QRect rect) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
                       QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)));
    const int ground = qGray(image.pixel(device.topLeft()));
    double ink = 0;
    int columns = 0;
    TextPixels text;
    for (int x = device.left(); x <= device.right(); ++x) {
        double inColumn = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            const int gray = qGray(image.pixel(x, y));
            if (gray < ground - 24) inColumn += static_cast<double>(ground - gray) / ground;
            text.blended = text.blended || (gray >= 64 && gray < ground - 24);
        }
        ink += inColumn;
        columns += inColumn > 0;
    }
    // In logical pixels, so that ratios compare.
    text.inkPerColumn = columns == 0 ? 0 : ink / columns / ratio;
    return text;
}

TEST_F(WindowTest, TheBoldOfTheDrawButtonShowsAndTheTextIsCrispAtRatioOneAndSmoothAbove) {
    TForm1& f = open();
    ASSERT_EQ(QFontInfo(f.Button1->font()).family(), QStringLiteral("Tahoma")) << "fonts-wine is not installed";
    // The button's face inside its bevel, and Label2 whole: both of black Tahoma 13 on the face.
    const TextPixels button = textPixelsOf(*f.Button1, f.Button1->rect().adjusted(4, 4, -4, -4));
    const TextPixels label = textPixelsOf(*f.Label2, f.Label2->rect());
    ASSERT_GT(label.inkPerColumn, 1.0);
    std::printf("ink per column at ratio %g: button %.2f, label %.2f\n", f.devicePixelRatioF(), button.inkPerColumn,
                label.inkPerColumn);
    if (f.devicePixelRatioF() <= 1) {
        // Two-pixel stems against one-pixel ones.
        EXPECT_GT(button.inkPerColumn, 1.3 * label.inkPerColumn)
            << "button " << button.inkPerColumn << ", label " << label.inkPerColumn;
        EXPECT_FALSE(button.blended);
        EXPECT_FALSE(label.blended);
    } else {
        // Smoothed, the free Tahoma's bold outlines are hardly heavier than the regular's.
        EXPECT_GE(button.inkPerColumn, label.inkPerColumn)
            << "button " << button.inkPerColumn << ", label " << label.inkPerColumn;
        EXPECT_TRUE(label.blended);
    }
}

} // namespace
} // namespace skribel
