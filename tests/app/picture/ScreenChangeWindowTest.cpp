// The window moved from a screen of device pixel ratio 1 to one of ratio 2 (run on Qt's offscreen
// platform with the two screens of two-screens.json): it draws its picture anew for the new screen's
// pixels, each pixel of the old picture now a 2 x 2 block.

#include "tests/app/WindowFixture.h"

#include <QScreen>
#include <QWindow>

namespace skribel {
namespace {

// Moves the window onto `screen` and waits until its picture is drawn for that screen's ratio.
void moveOnto(TForm1& f, QScreen* screen) {
    f.windowHandle()->setScreen(screen);
    f.move(screen->geometry().topLeft() + QPoint(20, 20));
    const qreal ratio = screen->devicePixelRatio();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.surfaceImage().devicePixelRatio() == ratio; }));
    QTest::qWait(50); // and painted
}

TEST_F(WindowTest, MovedToAScreenOfAnotherRatioTheWindowDrawsItsPictureAnewForIt) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run with -platform offscreen:configfile=two-screens.json";
    QScreen* plain = screens[0]->devicePixelRatio() == 1 ? screens[0] : screens[1];
    QScreen* doubled = plain == screens[0] ? screens[1] : screens[0];
    ASSERT_EQ(doubled->devicePixelRatio(), 2);
    folder.write("koord.txt", "0;0;5\r\n1;1\r\n3;-2\r\n\r\n-7;4\r\n-2;9\r\n-3;-3;2\r\n");
    TForm1& f = open();
    moveOnto(f, plain);
    const QImage once = f.surfaceImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(once.size(), QSize(791, 765));

    moveOnto(f, doubled);
    const QImage twice = f.surfaceImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(twice.size(), QSize(1582, 1530));
    std::int64_t differing = 0;
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x) differing += twice.pixel(x, y) != once.pixel(x / 2, y / 2);
    EXPECT_EQ(differing, 0);

    moveOnto(f, plain); // and back
    EXPECT_EQ(f.surfaceImage().convertToFormat(QImage::Format_RGB32), once);
    EXPECT_TRUE(presenter.texts.isEmpty());
}

} // namespace
} // namespace skribel
