// The window on a scaled screen (run with QT_SCALE_FACTOR set): its picture is drawn for the device
// pixels, as skribel-render --scale draws it; the pointer, clicks, partial repaints, the failing
// line, the comparison with an answer and the picture's export keep working in the window's own
// pixels.

#include "app/listbox/CoordinateMemo.h"
#include "app/pointing/KeyboardPointer.h"
#include "app/tools/AnswerCheck.h"
#include "app/widgets/LabeledEdit.h"
#include "check/ComparisonDrawing.h"
#include "render/BatchRender.h"
#include "render/ClassCheck.h"
#include "tests/DecodedPng.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

#include <vector>

namespace skribel {
namespace {

class DeviceRatioWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_GT(ratio(), 1) << "run with QT_SCALE_FACTOR above 1";
    }

    QImage shown() const { return form->surfaceImage().convertToFormat(QImage::Format_RGB32); }
    static qreal ratio() { return qApp->devicePixelRatio(); }

    // skribel-render's options for the window's drawing area at the window's ratio, writing render.png.
    RenderOptions renderOptions() const {
        RenderOptions options;
        options.outputPath = folder.path("render.png");
        const QRect area = drawingAreaOf(form->size());
        options.width = area.width();
        options.height = area.height();
        options.scale = ratio();
        return options;
    }
    // The pixels of render.png, of the window's picture's size.
    std::vector<std::uint32_t> renderedPixels() const {
        const DecodedPng png = decodePng(folder.read("render.png"));
        EXPECT_EQ(png.width, shown().width());
        EXPECT_EQ(png.height, shown().height());
        return png.pixels;
    }

    // What skribel-render --scale draws for the window's drawing area, its grid and list.
    std::vector<std::uint32_t> rendered(const std::string& list, const std::string& settings, int* exitCode = nullptr) {
        folder.write("render.txt", list);
        folder.write("render.ini", settings);
        RenderOptions options = renderOptions();
        options.listPath = folder.path("render.txt");
        options.settingsPath = folder.path("render.ini");
        const RenderOutcome outcome = renderCoordinateList(options, u',');
        if (exitCode != nullptr) *exitCode = outcome.exitCode();
        return renderedPixels();
    }

    static std::vector<std::uint32_t> pixelsOf(const QImage& image) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            pixels.insert(pixels.end(), row, row + image.width());
        }
        return pixels;
    }

    // A mouse event at a position in the window's own pixels, as Qt hands it over.
    void mouse(QEvent::Type type, QPointF local, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(type, local, form->mapToGlobal(local), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &event);
    }
};

TEST_F(DeviceRatioWindowTest, ThePictureHasTheDevicePixelsAndIsWhatTheRendererDrawsAtThatScale) {
    const DecimalSeparatorScope comma(u',');
    const struct {
        const char* name;
        std::string list;
        std::string settings; // the keys of [Form1]
        int exitCode;
    } cases[] = {
        {"the designed plane with figures", "0;0;5\r\n1;1\r\n3;-2\r\n\r\n-7;4\r\n-2,5;9\r\n-3;-3;2", "", 0},
        {"another origin and scale", "1;1\r\n4;-3\r\n-6;2", "leCX_Text=300\r\nleCY_Text=250\r\nleP1_Text=33\r\n", 0},
        {"a failing line: the picture up to it", "1;1\r\n4;-3\r\n4;x\r\n-6;2", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = "[Form1]\r\nFormVersion=0\r\n" + c.settings;
        folder.write("koord.txt", c.list);
        folder.write("settings.ini", settings);
        TForm1& f = open();
        EXPECT_EQ(f.surfaceImage().devicePixelRatio(), ratio());
        const QRect area = drawingAreaOf(f.size());
        EXPECT_EQ(f.surfaceImage().width(), deviceLength(area.width(), ratio()));
        EXPECT_EQ(f.surfaceImage().height(), deviceLength(area.height(), ratio()));
        int exitCode = -1;
        EXPECT_TRUE(pixelsOf(shown()) == rendered(c.list, settings, &exitCode))
            << "the window's picture differs from skribel-render's";
        EXPECT_EQ(exitCode, c.exitCode);
        if (c.exitCode != 0) {
            EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("Строка 3"));
        }
        form.reset();
        presenter.texts.clear();
    }
}

TEST_F(DeviceRatioWindowTest, ThePointerAndClicksWorkInTheWindowsOwnPixels) {
    const DecimalSeparatorScope comma(u',');
    TForm1& f = open();
    mouse(QEvent::MouseMove, {560, 440});
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 3; y = -2"));
    mouse(QEvent::MouseMove, {570, 430});
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 4; y = -2"));
    f.clickToAddPoints()->setChecked(true);
    for (const QPoint at : {QPoint(500, 400), QPoint(562, 401), QPoint(560, 340)}) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    EXPECT_EQ(f.Memo1->memoText(), u"0;0\n3;0\n3;3");
    // Drawn at once, in the device pixels of the segments' places: the middle of (1,5; 0) and of
    // (3; 1,5).
    const QImage picture = shown();
    EXPECT_EQ(picture.pixel(static_cast<int>(530.5 * ratio()), static_cast<int>(400.5 * ratio())) & 0xFFFFFF, kRed);
    EXPECT_EQ(picture.pixel(static_cast<int>(560.5 * ratio()), static_cast<int>(370.5 * ratio())) & 0xFFFFFF, kRed);
}

TEST_F(DeviceRatioWindowTest, ThePointerNamesTheNodeOfThePicturesPixelUnderTheDevicePixel) {
    const DecimalSeparatorScope comma(u',');
    folder.write("settings.ini", "[Form1]\r\nleCX_Text=501\r\n");
    TForm1& f = open();
    // A device pixel's corner, as the screen hands the position over.
    const auto at = [](std::int64_t deviceX, std::int64_t deviceY) {
        return QPointF(static_cast<double>(deviceX) / ratio(), static_cast<double>(deviceY) / ratio());
    };
    const std::int64_t row = deviceLength(400, ratio());
    // Origin at 501, 20 pixels a unit: pixel 510 is x = 0, 511 is x = 1 (the half rounded away).
    // Every device pixel of 510, the last of which lies in its second half, names x = 0.
    for (std::int64_t device = deviceLength(510, ratio()); device < deviceLength(511, ratio()); ++device) {
        mouse(QEvent::MouseMove, at(device, row));
        EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 0; y = 0")) << "device " << device;
    }
    mouse(QEvent::MouseMove, at(deviceLength(511, ratio()), row));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 1; y = 0"));
    // Across a stretch, a device pixel says what the picture's pixel it belongs to says.
    for (std::int64_t device = deviceLength(440, ratio()); device < deviceLength(580, ratio()); ++device) {
        const int logical = static_cast<int>(pixelOfDevice(device, ratio()));
        mouse(QEvent::MouseMove, QPointF(logical, 395));
        const QString expected = f.StatusBar1->currentMessage();
        mouse(QEvent::MouseMove, at(device, deviceLength(395, ratio())));
        ASSERT_EQ(f.StatusBar1->currentMessage(), expected) << "device " << device;
    }
    // A click adds the node that the status bar names, and so moves the keyboard's cross.
    f.clickToAddPoints()->setChecked(true);
    const QPointF lastOf510 = at(deviceLength(511, ratio()) - 1, row);
    mouse(QEvent::MouseButtonPress, lastOf510);
    mouse(QEvent::MouseButtonRelease, lastOf510);
    EXPECT_EQ(f.Memo1->memoText(), u"0;0");
    f.clickToAddPoints()->setChecked(false);
    f.keyboardPointer().toggleAction()->trigger();
    ASSERT_TRUE(f.keyboardPointer().pointing());
    // The last device pixel of 530 is x = 1 (1,45), not 2 as 531 would be.
    mouse(QEvent::MouseButtonPress, at(deviceLength(531, ratio()) - 1, row));
    EXPECT_EQ(f.keyboardPointer().crossPosition(), std::optional(QPoint(521, 400)));
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(DeviceRatioWindowTest, TheComparisonWithTheAnswerIsWhatTheRendererChecksAtThatScale) {
    const DecimalSeparatorScope comma(u',');
    // The pupil swapped x and y of the middle point.
    folder.write("koord.txt", "0;0\r\n5;1\r\n2;0\r\n");
    folder.write("answer.txt", "0;0\r\n1;5\r\n2;0\r\n");
    folder.write("settings.ini", "[Form1]\r\nFormVersion=0\r\n");
    TForm1& f = open();
    f.answerCheck().open(folder.path("answer.txt"));
    ASSERT_TRUE(f.answerCheck().isOpen());
    // The answer's point 1;5 at (520, 300) starts its second segment in blue, the list's 5;1 at
    // (600, 380) its second in orange, over the list's red.
    EXPECT_EQ(pixel(520, 300), pixelValue(missingFigureColour) & 0xFFFFFF);
    EXPECT_EQ(pixel(600, 380), pixelValue(surplusFigureColour) & 0xFFFFFF);
    // skribel-render --check answer.txt koord.txt render.png --scale F --size of the drawing area.
    RenderOptions options = renderOptions();
    options.checkAnswerPath = folder.path("answer.txt");
    options.listPath = folder.path("koord.txt");
    options.settingsPath = folder.path("settings.ini");
    const ClassCheckReport report = checkClass(options, u',');
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(report.exitCode(), kRenderFailed); // the lists differ
    EXPECT_TRUE(pixelsOf(shown()) == renderedPixels()) << "the window's comparison differs from skribel-render's";
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(DeviceRatioWindowTest, APartialRepaintRedrawsOnlyTheDevicePixelsOfItsRectangle) {
    const DecimalSeparatorScope comma(u',');
    folder.write("koord.txt", "0;0;5\r\n1;1\r\n3;-2\r\n");
    TForm1& f = open();
    const QImage before = shown();
    // A new origin, not drawn yet: a repaint of a part draws it there only.
    f.leCX->setText(QStringLiteral("430"));
    const QRect part(371, 255, 150, 101);
    f.repaint(part);
    const QImage after = shown();
    std::vector<std::uint32_t> whole = rendered("0;0;5\r\n1;1\r\n3;-2\r\n", "[Form1]\r\nleCX_Text=430\r\n");
    const int left = static_cast<int>(deviceLength(part.left(), ratio()));
    const int top = static_cast<int>(deviceLength(part.top(), ratio()));
    const int right = static_cast<int>(deviceLength(part.left() + part.width(), ratio()));
    const int bottom = static_cast<int>(deviceLength(part.top() + part.height(), ratio()));
    std::int64_t wrong = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            const QRgb expected = inside ? whole[static_cast<std::size_t>(y) * after.width() + x] : before.pixel(x, y);
            wrong += after.pixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_NE(after, before);
}

TEST_F(DeviceRatioWindowTest, TheSavedAndCopiedPictureIsOneToOneUnlessTheScreensPixelsAreAskedFor) {
    const DecimalSeparatorScope comma(u',');
    const std::string list = "0;0;5\r\n1;1\r\n3;-2\r\n";
    folder.write("koord.txt", list);
    TForm1& f = open();
    const QRect area = drawingAreaOf(f.size());
    QAction* atScreen = f.pictureExport().atScreenRatio();
    ASSERT_FALSE(atScreen->isChecked());
    // The picture's menu offers it, naming the screen's ratio ("×1,5").
    bool offered = false;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            offered = menu->actions().contains(atScreen);
            menu->close();
        }
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(100, 100), f.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&f, &rightClick);
    EXPECT_TRUE(offered);
    EXPECT_EQ(atScreen->text(),
              QStringLiteral("В пикселях экрана (×%1)").arg(QLocale(QLocale::Russian).toString(ratio())));
    f.pictureExport().save(QString::fromStdString(folder.path("flat.png")));
    const QImage flat(QString::fromStdString(folder.path("flat.png")));
    EXPECT_EQ(flat.size(), area.size());
    f.pictureExport().copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), area.size());

    atScreen->setChecked(true);
    f.pictureExport().save(QString::fromStdString(folder.path("screen.png")));
    const QImage screen(QString::fromStdString(folder.path("screen.png")));
    EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), shown());
    f.pictureExport().copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown());
    EXPECT_TRUE(presenter.texts.isEmpty());
}

} // namespace
} // namespace skribel
