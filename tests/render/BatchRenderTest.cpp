/*
 * Checks renderCoordinateList, which reads a coordinate list and an optional settings file, draws
 * the picture and writes it as PNG or SVG. Its output is compared with drawPicture painting
 * straight into a PixelBuffer for the window state those inputs should give. Each test writes its
 * inputs into a TempFolder, builds RenderOptions with optionsFor, and checks the failures, the
 * exit code and the decoded pixels. FaultyDisk wraps the real FileSystem so that one read or every
 * write throws, which shows how failures are reported and that old output is kept. failureReport
 * turns each failure into one line naming the file and, for the list, the line.
 */
#include "render/BatchRender.h"

#include "plot/Picture.h"
#include "tests/DecodedPng.h"
#include "tests/TempFolder.h"
#include "tests/plot/CanvasTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Failure.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace skribel {
namespace {

// The picture that drawPicture paints straight into a raster for a window of that client size, and
// the failure that ends it.
struct DirectPicture {
    // Taken from the raster after drawing, even when drawing threw, so a picture cut short by a
    // failure is compared too.
    std::vector<std::uint32_t> pixels;
    // Empty when drawPicture ran to the end.
    std::optional<std::u16string> failure;
};

DirectPicture drawDirectly(const PlaneSettings& settings, std::u16string_view listText, char16_t separator,
                           std::int32_t width, std::int32_t height, double ratio = 1) {
    // Held for the whole function, so parsing the list and drawing both run under this separator.
    const DecimalSeparatorScope scope(separator);
    const CoordinateList list(listText);
    // Not white: the picture's own clear must cover every pixel.
    PixelBuffer raster(static_cast<std::int32_t>(deviceLength(width, ratio)),
                       static_cast<std::int32_t>(deviceLength(height, ratio)), 0, ratio);
    DirectPicture picture;
    try {
        // A Failure stops the drawing but leaves what was already painted, just as the renderer
        // still writes its picture after a failure.
        drawPicture(settings, list, raster.canvas);
    } catch (const Failure& failure) {
        picture.failure = failure.message();
    }
    picture.pixels = raster.pixels;
    return picture;
}

// Prefixes the byte-order mark FF FE, then writes each UTF-16 unit low byte first, so u'1' (0x31)
// becomes 31 00.
std::string utf16LittleEndianWithMark(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Keeps only the message of each failure and drops its origin, so cases can compare plain texts.
std::vector<std::u16string> messagesOf(const RenderOutcome& outcome) {
    std::vector<std::u16string> messages;
    for (const RenderFailure& failure : outcome.failures) messages.push_back(failure.message);
    return messages;
}

class BatchRender : public ::testing::Test {
protected:
    // Defaults to the designed drawing area and puts list and output at fixed names in the temp
    // folder. No settings path is set, so a test that wants one adds it.
    RenderOptions optionsFor(std::int32_t width = kDesignedAreaWidth, std::int32_t height = kDesignedAreaHeight) {
        RenderOptions options;
        options.listPath = folder.path("list.txt");
        options.outputPath = folder.path("out.png");
        options.width = width;
        options.height = height;
        return options;
    }

    TempFolder folder;
};

TEST_F(BatchRender, WritesThePictureThatTheWindowDrawsForTheSameInputs) {
    // The window text below is the same list with each CRLF turned into LF.
    const std::string listBytes = "1;1\r\n3;2\r\n\r\n0;0;5\r\n-4;-3\r\n-2;5\r\n-2;5;1\r\n9;-12";
    const std::u16string_view listText = u"1;1\n3;2\n\n0;0;5\n-4;-3\n-2;5\n-2;5;1\n9;-12";
    struct Case {
        const char* name;
        std::string listBytes;
        std::optional<std::string> settingsBytes;
        std::int32_t width, height;
        char16_t separator;
        // What the window then holds and how big its client area is.
        PlaneSettings window;
        std::u16string_view listText;
        std::vector<std::u16string> failures;
    };
    // Every client size is the output size plus 282 by 19, as 791 x 765 gives 1073 x 784. Where a
    // settings file leaves a key out or restores nothing, the window keeps 500, 400 and 20,
    // unchecked. A text that fails to convert, such as 7a, still reaches the window as it stands.
    const Case cases[] = {
        {"the designed drawing area without a settings file",
         listBytes,
         std::nullopt,
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         listText,
         {}},
        {"auto-centring checked in the settings file, another size",
         listBytes,
         "[Form1]\r\nFormVersion=0\r\nleCX_Text=300\r\nleCY_Text=250\r\nleP1_Text=15\r\nCheckBoxCnt_Checked=TRUE\r\n",
         400,
         300,
         u'.',
         {u"300", u"250", u"15", true, 682, 319, 282},
         listText,
         {}},
        {"a hand-written settings file: small section name, blanks, yes, missing keys",
         listBytes,
         "; mine\n[form1]\nleCX_Text = 100 \nleP1_Text=7\nCheckBoxCnt_Checked=yes\n[Other]\nleCY_Text=1\n",
         791,
         765,
         u'.',
         {u"100", u"400", u"7", true, 1073, 784, 282},
         listText,
         {}},
        {"a state that is no word and no integer leaves the box unchecked",
         listBytes,
         "[Form1]\nleCX_Text=600\nCheckBoxCnt_Checked=on\n",
         791,
         765,
         u'.',
         {u"600", u"400", u"20", false, 1073, 784, 282},
         listText,
         {}},
        {"UTF-16 with decimal commas and lone CRs",
         utf16LittleEndianWithMark(u"1,5;2\r-3,25;-1\r\r2;2;1,5\r"),
         std::nullopt,
         791,
         765,
         u',',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         u"1,5;2\n-3,25;-1\n\n2;2;1,5\n",
         {}},
        {"windows-1251 text lines are ignored",
         "\xCA\xEE\xF2\r\n1;1\r\n\xC4\xEE\xEC\r\n5;5\r\n",
         std::nullopt,
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         u"Кот\n1;1\nДом\n5;5\n",
         {}},
        {"a failing line keeps the plane and the figures before it",
         "1;1\r\n3;2\r\n0;0;3\r\n1.5x;2\r\n4;4\r\n",
         std::nullopt,
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         u"1;1\n3;2\n0;0;3\n1.5x;2\n4;4\n",
         {u"'1.5x' is not a valid floating point value"}},
        {"a full stop fails with the decimal comma",
         "1;1\r\n1.5;2\r\n",
         std::nullopt,
         791,
         765,
         u',',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         u"1;1\n1.5;2\n",
         {u"'1.5' is not a valid floating point value"}},
        {"a scaled value beyond 64 bits",
         "1;1\n2;2\n1e18;0\n",
         std::nullopt,
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         u"1;1\n2;2\n1e18;0\n",
         {u"Invalid floating point operation"}},
        {"a grid setting that is no integer leaves the cleared area only",
         listBytes,
         "[Form1]\r\nleP1_Text=7a\r\n",
         791,
         765,
         u'.',
         {u"500", u"400", u"7a", false, 1073, 784, 282},
         listText,
         {u"''7a'' is not a valid integer value"}},
        {"auto-centring still converts the centre's texts",
         listBytes,
         "[Form1]\r\nleCX_Text=\r\nCheckBoxCnt_Checked=1\r\n",
         200,
         100,
         u'.',
         {u"", u"400", u"20", true, 482, 119, 282},
         listText,
         {u"'''' is not a valid integer value"}},
        {"a negative FormVersion restores nothing",
         listBytes,
         "[Form1]\r\nFormVersion=-1\r\nleCX_Text=1\r\nCheckBoxCnt_Checked=TRUE\r\n",
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         listText,
         {}},
        {"a FormVersion that is no integer is reported and restores nothing",
         listBytes,
         "[Form1]\r\nFormVersion=abc\r\nleCX_Text=1\r\n",
         791,
         765,
         u'.',
         {u"500", u"400", u"20", false, 1073, 784, 282},
         listText,
         {u"''abc'' is not a valid integer value"}},
        {"an empty list draws the plane",
         "",
         std::nullopt,
         1,
         1,
         u'.',
         {u"500", u"400", u"20", false, 283, 20, 282},
         u"",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is rewritten for every case, but the settings path is set only when the case
        // has a file, so a settings.ini left by an earlier case is never read.
        folder.write("list.txt", c.listBytes);
        RenderOptions options = optionsFor(c.width, c.height);
        if (c.settingsBytes) {
            folder.write("settings.ini", *c.settingsBytes);
            options.settingsPath = folder.path("settings.ini");
        }
        // The decimal separator is passed in rather than taken from the system, and the same one
        // is set for the direct drawing.
        const RenderOutcome outcome = renderCoordinateList(options, c.separator);
        EXPECT_EQ(messagesOf(outcome), c.failures);
        // Any failure makes the exit code 1, yet the picture must still be written, as the next
        // assertion demands.
        EXPECT_EQ(outcome.exitCode(), c.failures.empty() ? 0 : 1);
        ASSERT_TRUE(outcome.pictureWritten);

        // Drawn from the expected window state and the decoded text rather than the raw bytes, so
        // a match shows the renderer decoded the list and read the settings as the window would.
        const DirectPicture expected = drawDirectly(c.window, c.listText, c.separator, c.width, c.height);
        // The drawing's failure comes last, after the one of the settings.
        if (expected.failure) {
            ASSERT_FALSE(c.failures.empty());
            EXPECT_EQ(c.failures.back(), *expected.failure);
        }
        const DecodedPng png = decodePng(folder.read("out.png"));
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        // Whole pixel vectors are compared, so a single differing pixel fails the case.
        EXPECT_TRUE(png.pixels == expected.pixels) << "the PNG differs from the direct drawing";
        if (c.settingsBytes) {
            // The renderer must leave the settings file exactly as it was, byte for byte.
            EXPECT_EQ(folder.read("settings.ini"), *c.settingsBytes) << "the settings file changed";
        }
    }
}

// The PNG has deviceLength of each side at that scale and matches the direct drawing at that
// ratio. The SVG instead keeps a 400 x 300 viewBox and scales only its page: 400 x 1.5 = 600 and
// 300 x 1.5 = 450.
TEST_F(BatchRender, AScaleDrawsThePngForThoseDevicePixelsAndScalesTheVectorPage) {
    folder.write("list.txt", "1;1\r\n3;2\r\n\r\n0;0;5\r\n-4;-3\r\n-2;5\r\n-2;5;1\r\n9;-12");
    const PlaneSettings window{u"500", u"400", u"20", false, 1073, 784, 282};
    for (const double scale : {1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        // The default size is the designed area, which the direct drawing below takes as 791 x
        // 765.
        RenderOptions options = optionsFor();
        options.scale = scale;
        ASSERT_EQ(renderCoordinateList(options, u'.').exitCode(), 0);
        const DirectPicture expected =
            drawDirectly(window, u"1;1\n3;2\n\n0;0;5\n-4;-3\n-2;5\n-2;5;1\n9;-12", u'.', 791, 765, scale);
        const DecodedPng png = decodePng(folder.read("out.png"));
        EXPECT_EQ(png.width, deviceLength(791, scale));
        EXPECT_EQ(png.height, deviceLength(765, scale));
        EXPECT_TRUE(png.pixels == expected.pixels) << "the PNG differs from the direct drawing";
    }
    RenderOptions vector = optionsFor(400, 300);
    vector.scale = 1.5;
    vector.outputPath = folder.path("out.svg");
    ASSERT_EQ(renderCoordinateList(vector, u'.').exitCode(), 0);
    const std::string svg = folder.read("out.svg");
    EXPECT_NE(svg.find("width=\"600\" height=\"450\" viewBox=\"0 0 400 300\""), std::string::npos)
        << svg.substr(0, 200);
}

TEST_F(BatchRender, AutoCentringPutsTheOriginWhereTheWindowOfThatAreaPutsIt) {
    // A drawing area of 791 x 765 is a client area of 1073 x 784: the origin at (395, 392).
    folder.write("list.txt", "");
    folder.write("settings.ini", "[Form1]\nCheckBoxCnt_Checked=TRUE\n");
    RenderOptions options = optionsFor();
    options.settingsPath = folder.path("settings.ini");
    ASSERT_EQ(renderCoordinateList(options, u'.').exitCode(), 0);
    const DecodedPng png = decodePng(folder.read("out.png"));
    // Pixels are stored row by row, 791 per row, which is how the lambda below indexes them.
    ASSERT_EQ(png.pixels.size(), 791u * 765u);
    const auto at = [&](std::int32_t x, std::int32_t y) { return png.pixels[static_cast<std::size_t>(y) * 791 + x]; };
    // The axes cross at the origin; the first grid lines stand 20 pixels from them (looked at off the
    // ticks, which reach 3 pixels from the axes).
    EXPECT_EQ(at(395, 392), pixelValue(black));
    EXPECT_EQ(at(395, 100), pixelValue(black));
    EXPECT_EQ(at(100, 392), pixelValue(black));
    // One pixel right of and below the origin lies on neither axis.
    EXPECT_EQ(at(396, 393), pixelValue(white));
    // x 415 is 20 right of the vertical axis, on a grid line, and y 402 is 10 below the horizontal
    // axis, clear of its 3-pixel ticks. Point 405, 412 is the same with the axes swapped, and 405,
    // 402 lies on no line.
    EXPECT_EQ(at(415, 402), pixelValue(silver));
    EXPECT_EQ(at(405, 412), pixelValue(silver));
    EXPECT_EQ(at(405, 402), pixelValue(white));
}

// A list that is missing or is a folder gives one failure, Cannot open file "path". followed by
// the reason, with exit code 1, and leaves the old out.png untouched.
TEST_F(BatchRender, AListThatCannotBeReadDrawsAndWritesNothing) {
    folder.write("out.png", "old picture");
    folder.makeFolder("folder.txt");
    struct Case {
        std::string listName;
        std::u16string reason;
    };
    const Case cases[] = {{"missing.txt", u"No such file or directory"}, {"folder.txt", u"Is a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listName);
        RenderOptions options = optionsFor();
        options.listPath = folder.path(c.listName);
        const RenderOutcome outcome = renderCoordinateList(options, u'.');
        const std::u16string path = decodeUtf8Lenient(folder.path(c.listName));
        EXPECT_EQ(messagesOf(outcome), std::vector<std::u16string>{u"Cannot open file \"" + path + u"\". " + c.reason});
        EXPECT_FALSE(outcome.pictureWritten);
        EXPECT_EQ(outcome.exitCode(), 1);
        EXPECT_EQ(folder.read("out.png"), "old picture");
    }
}

// The real disk, but a reading of one file or every writing fails.
class FaultyDisk : public FileSystem {
public:
    // Matched by exact string comparison, so it must be spelt just as the options give the path.
    std::string unreadable;
    bool failWrites = false;

    // Throws only for the one path held in unreadable; every other path is read from the real
    // disk.
    std::string readAll(const std::string& path) const override {
        if (path == unreadable) throw FileError(FileError::Step::Open, u"Permission denied");
        return FileSystem::readAll(path);
    }
    // With failWrites set, every write throws before the real file is touched.
    void replaceAtomically(const std::string& path, std::string_view bytes) const override {
        if (failWrites) throw FileError(FileError::Step::Write, u"No space left on device");
        FileSystem::replaceAtomically(path, bytes);
    }
};

// A settings file that is denied, absent or a folder gives one failure whose origin is the
// settings. The picture is then drawn with 500, 400 and 20, unchecked, as though no settings file
// were given.
TEST_F(BatchRender, ASettingsFileThatIsMissingOrCannotBeReadIsReportedAndTheLayoutsValuesDrawn) {
    folder.write("list.txt", "1;1\n2;3\n");
    folder.write("settings.ini", "[Form1]\nleCX_Text=100\n");
    folder.makeFolder("folder.ini");
    FaultyDisk disk;
    disk.unreadable = folder.path("settings.ini");
    const struct {
        std::string name;
        std::u16string reason;
    } cases[] = {
        {"settings.ini", u"Permission denied"},
        {"none.ini", u"No such file or directory"},
        {"folder.ini", u"Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions options = optionsFor(300, 200);
        options.settingsPath = folder.path(c.name);
        // The third argument replaces the disk that the other calls leave out.
        const RenderOutcome outcome = renderCoordinateList(options, u'.', disk);
        const RenderFailure expected{RenderFailure::Origin::Settings, u"Cannot open file \"" +
                                                                          decodeUtf8Lenient(folder.path(c.name)) +
                                                                          u"\". " + c.reason};
        EXPECT_EQ(outcome.failures, std::vector<RenderFailure>{expected});
        EXPECT_EQ(outcome.exitCode(), 1);
        ASSERT_TRUE(outcome.pictureWritten);
        const DirectPicture layouts =
            drawDirectly({u"500", u"400", u"20", false, 582, 219, 282}, u"1;1\n2;3\n", u'.', 300, 200);
        EXPECT_TRUE(decodePng(folder.read("out.png")).pixels == layouts.pixels);
    }
    // No file was made: none.ini was not created and nothing left over from a write remains.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"folder.ini", "list.txt", "out.png", "settings.ini"}));
}

// Each line holds the program name and the file, then for the list a 1-based line number, then the
// message with a full stop. Blank and ignored lines count toward the line number, and settings
// failures carry no line number.
TEST_F(BatchRender, EachFailureLineSaysWhereTheFailureArose) {
    folder.write("settings.ini", "[Form1]\r\nleP1_Text=7a\r\n");
    folder.write("big.ini", "[Form1]\r\nleP1_Text=100000000\r\n");
    const std::string list = folder.path("list.txt");
    const std::string settings = folder.path("settings.ini");
    const struct {
        const char* name;
        std::string listBytes;
        std::optional<std::string> settingsPath;
        std::vector<std::string> lines;
    } cases[] = {
        {"a line that does not convert, after blank and ignored lines",
         "1;1\r\n\r\nnote\r\n2;x\r\n3;3\r\n",
         std::nullopt,
         {"skribel-render: " + list + ":4: 'x' is not a valid floating point value."}},
        {"a circle's radius on the first line",
         "1;1;1e400\n",
         std::nullopt,
         {"skribel-render: " + list + ":1: Floating point overflow."}},
        {"a value too large for the scale, on a later line",
         "1;1\n2;2\n\n5;5;1\n1;1e11\n",
         folder.path("big.ini"),
         {"skribel-render: " + list + ":5: Invalid floating point operation."}},
        {"a grid setting of the settings file",
         "1;1\n",
         settings,
         {"skribel-render: " + settings + ": ''7a'' is not a valid integer value."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions options = optionsFor(40, 30);
        folder.write("list.txt", c.listBytes);
        options.listPath = list;
        options.settingsPath = c.settingsPath;
        std::vector<std::string> lines;
        for (const RenderFailure& failure : renderCoordinateList(options, u'.').failures) {
            // failureReport takes the options so it can name the file each failure came from.
            lines.push_back(failureReport(failure, options));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// An output that is a folder fails at creating it, and a full disk fails at writing it. Neither
// sets pictureWritten, the old out.png keeps its bytes, and no extra file is left.
TEST_F(BatchRender, AnOutputThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    folder.write("list.txt", "1;1\n2;3\n");
    folder.makeFolder("folder.png");
    RenderOptions options = optionsFor(30, 20);
    options.outputPath = folder.path("folder.png");
    const RenderOutcome intoFolder = renderCoordinateList(options, u'.');
    EXPECT_EQ(messagesOf(intoFolder),
              std::vector<std::u16string>{u"Cannot create file \"" + decodeUtf8Lenient(folder.path("folder.png")) +
                                          u"\". Is a directory"});
    EXPECT_FALSE(intoFolder.pictureWritten);

    folder.write("out.png", "old picture");
    FaultyDisk disk;
    disk.failWrites = true;
    const RenderOutcome diskFull = renderCoordinateList(optionsFor(30, 20), u'.', disk);
    EXPECT_EQ(messagesOf(diskFull),
              std::vector<std::u16string>{u"Cannot write file \"" + decodeUtf8Lenient(folder.path("out.png")) +
                                          u"\". No space left on device"});
    EXPECT_FALSE(diskFull.pictureWritten);
    EXPECT_EQ(folder.read("out.png"), "old picture");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"folder.png", "list.txt", "out.png"}));
}

// CurrentFolder switches the working folder only while the lambda runs, so the relative list and
// output resolve inside the temp folder, and the failure names the full path.
TEST_F(BatchRender, ARelativePathIsTakenFromTheCurrentFolderAndNamedInFull) {
    RenderOptions options;
    options.listPath = "absent.txt";
    options.outputPath = "out.png";
    const RenderOutcome outcome = [&] {
        const CurrentFolder inside(folder);
        return renderCoordinateList(options, u'.');
    }();
    EXPECT_EQ(messagesOf(outcome),
              std::vector<std::u16string>{u"Cannot open file \"" + decodeUtf8Lenient(folder.path("absent.txt")) +
                                          u"\". No such file or directory"});
}

// Renders the sample list and requires the committed docs picture to match it pixel for pixel at
// the designed size.
TEST(SamplePicture, TheCommittedPictureIsWhatTheRendererDrawsForTheSampleList) {
    const TempFolder folder;
    RenderOptions options;
    options.listPath = SKRIBEL_SOURCE_DIR "/samples/boat.txt";
    options.outputPath = folder.path("sample.png");
    ASSERT_EQ(messagesOf(renderCoordinateList(options, u'.')), std::vector<std::u16string>{});
    const DecodedPng rendered = decodePng(folder.read("sample.png"));
    std::ifstream committedFile(SKRIBEL_SOURCE_DIR "/docs/sample.png", std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(committedFile), std::istreambuf_iterator<char>()};
    const DecodedPng picture = decodePng(committed);
    EXPECT_EQ(picture.width, kDesignedAreaWidth);
    EXPECT_EQ(picture.height, kDesignedAreaHeight);
    EXPECT_TRUE(picture.pixels == rendered.pixels)
        << "docs/sample.png is out of date: cmake --build build --target sample_picture";
    // The sample draws with either decimal separator: its numbers are integers.
    ASSERT_EQ(messagesOf(renderCoordinateList(options, u',')), std::vector<std::u16string>{});
    EXPECT_TRUE(decodePng(folder.read("sample.png")).pixels == rendered.pixels);
}

} // namespace
} // namespace skribel
