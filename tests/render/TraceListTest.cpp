// skribel-render --trace as a run: the picture file in, the list file out as koord.txt is written.

#include "render/TraceList.h"

#include "plot/CoordinateList.h"
#include "plot/PixelBuffer.h"
#include "store/CoordinateListFile.h"
#include "store/PngFile.h"
#include "tests/DiscPicture.h"
#include "tests/TempFolder.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace skribel {
namespace {

std::string bytesOfFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The lines of a text whose every line ends with '\n'.
std::vector<std::u16string> linesOf(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (const char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    lines.pop_back();
    return lines;
}

RenderOptions traceOptions(const TempFolder& folder, const std::string& picture, GridFit fit = {}) {
    RenderOptions options;
    options.trace = true;
    options.listPath = folder.path(picture);
    options.outputPath = folder.path("list.txt");
    options.traceFit = fit;
    return options;
}

TEST(TraceList, WritesTheTracedListAsKoordTxtIsWrittenWithTheGivenSeparator) {
    const TempFolder folder;
    folder.write("disc.png", discPng(240));
    const RenderOutcome outcome = traceIntoList(traceOptions(folder, "disc.png", {40, 11, GridStep::Half}), u',');
    ASSERT_TRUE(outcome.failures.empty()) << encodeUtf8(outcome.failures.front().message);
    EXPECT_EQ(outcome.exitCode(), kRenderSucceeded);

    const std::string bytes = bytesOfFile(folder.path("list.txt"));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1); // every line break CR LF
    EXPECT_NE(bytes.find(",5;"), std::string::npos);     // a half, with the separator asked for
    EXPECT_TRUE(bytes.ends_with("\r\n"));

    // One closed outline of the disc around the origin.
    CoordinateList list(u',');
    for (const std::u16string& line : linesOf(decodeCoordinateList(bytes))) list.appendLine(line);
    ASSERT_EQ(list.firstFailingLine(), list.lineCount());
    const std::vector<Figure> figures = list.figures();
    ASSERT_GE(figures.size(), 5u);
    EXPECT_LE(figures.size(), 40u);
    EXPECT_EQ(figures.front().x, figures.back().x);
    EXPECT_EQ(figures.front().y, figures.back().y);
    // The disc is the figure, 11 units wide from the whole node -5 to 6, each way; a node may stand
    // a half step past it.
    for (const Figure& figure : figures) {
        EXPECT_GE(figure.x, -5.5);
        EXPECT_LE(figure.x, 6.5);
        EXPECT_GE(figure.y, -5.5);
        EXPECT_LE(figure.y, 6.5);
    }
}

// --quadrant 1: the same outline moved by whole units to x >= 0 and y >= 0, touching both axes' side.
TEST(TraceList, TheFirstQuadrantMovesTheListThereByWholeUnits) {
    const TempFolder folder;
    folder.write("disc.png", discPng(240));
    const auto figuresOf = [&](bool firstQuadrant) {
        RenderOptions options = traceOptions(folder, "disc.png", {40, 11, GridStep::Half});
        options.firstQuadrant = firstQuadrant;
        EXPECT_EQ(traceIntoList(options, u',').exitCode(), kRenderSucceeded);
        CoordinateList list(u',');
        for (const std::u16string& line : linesOf(decodeCoordinateList(bytesOfFile(folder.path("list.txt")))))
            list.appendLine(line);
        return list.figures();
    };
    const std::vector<Figure> around = figuresOf(false), moved = figuresOf(true);
    ASSERT_EQ(around.size(), moved.size());
    double xMin = INFINITY, yMin = INFINITY;
    for (const Figure& figure : moved) {
        xMin = std::min(xMin, figure.x);
        yMin = std::min(yMin, figure.y);
    }
    EXPECT_GE(xMin, 0);
    EXPECT_LT(xMin, 1);
    EXPECT_GE(yMin, 0);
    EXPECT_LT(yMin, 1);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i].x - around[i].x, std::round(moved[0].x - around[0].x)) << i;
        EXPECT_EQ(moved[i].y - around[i].y, std::round(moved[0].y - around[0].y)) << i;
    }
}

TEST(TraceList, ReadsTheFormatsQtReadsAndCountsTransparentPixelsAsWhite) {
    const TempFolder folder;
    // A grey square on a transparent picture, as JPEG (no transparency) and as PNG.
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 20; y < 70; ++y)
        for (int x = 20; x < 70; ++x) image.setPixel(x, y, qRgba(90, 90, 90, 255));
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.convertToFormat(std::string(format) == "PNG" ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                        .save(&buffer, format));
        folder.write("square", bytes.toStdString());
        const RenderOutcome outcome = traceIntoList(traceOptions(folder, "square", {60, 10, GridStep::Whole}), u'.');
        ASSERT_TRUE(outcome.failures.empty()) << encodeUtf8(outcome.failures.front().message);
        // Without transparency the picture's ground is black, and the square, lighter, is the figure
        // all the same: 10 units wide.
        EXPECT_EQ(bytesOfFile(folder.path("list.txt")), "-5;5\r\n-5;-5\r\n5;-5\r\n5;5\r\n-5;5\r\n");
    }
}

TEST(TraceList, APictureThatCannotBeTracedFailsAndWritesNothing) {
    const TempFolder folder;
    folder.write("text.png", "not a picture\n");
    PixelBuffer white(50, 50);
    folder.write("white.png", encodePng(white.pixels.data(), 50, 50, 50));
    PixelBuffer speck(400, 400);
    speck.canvas.setBrushColor(black);
    // Two specks at the picture's corners, so that the figure is as wide as the picture: 0.3 units each
    // at 20 units over 400 pixels.
    speck.canvas.fillRect({0, 0, 6, 6});
    speck.canvas.fillRect({394, 394, 400, 400});
    folder.write("speck.png", encodePng(speck.pixels.data(), 400, 400, 400));
    folder.makeFolder("folder.png");
    struct Case {
        std::string picture;
        std::optional<std::uint8_t> threshold;
        std::u16string message;
    };
    const std::u16string at = decodeUtf8Lenient(folder.path());
    const Case cases[] = {
        {"missing.png", std::nullopt, u"Cannot open file \"" + at + u"missing.png\". No such file or directory"},
        {"folder.png", std::nullopt, u"Cannot open file \"" + at + u"folder.png\". Is a directory"},
        {"text.png", std::nullopt, u"Cannot read picture \"" + at + u"text.png\". It is no image that can be read: an unknown format, damaged, or a kind that Qt reads whole and larger than its 128 MB for an image"},
        {"white.png", std::nullopt,
         u"Nothing to trace in picture \"" + at + u"white.png\". No pixel differs from the ground's grey 255 by 128 or more"},
        {"white.png", 254,
         u"Nothing to trace in picture \"" + at + u"white.png\". No pixel differs from the ground's grey 255 by 1 or more"},
        {"speck.png", std::nullopt,
         u"Nothing to trace in picture \"" + at +
             u"speck.png\". Every shape of the figure is smaller than a square of the grid at a width of 20 units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        RenderOptions options = traceOptions(folder, c.picture);
        options.threshold = c.threshold;
        const RenderOutcome outcome = traceIntoList(options, u',');
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures.front().message, c.message);
        EXPECT_EQ(outcome.exitCode(), kRenderFailed);
        EXPECT_FALSE(folder.exists("list.txt"));
    }
}

TEST(TraceList, AListThatCannotBeWrittenLeavesWhatStoodThere) {
    const TempFolder folder;
    folder.write("disc.png", discPng(60));
    folder.makeFolder("list.txt");
    const RenderOutcome outcome = traceIntoList(traceOptions(folder, "disc.png"), u',');
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(outcome.failures.front().message.starts_with(u"Cannot create file \"" +
                                                             decodeUtf8Lenient(folder.path("list.txt")) + u"\"."));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("list.txt")));
}

TEST(TraceSample, TheCommittedListIsWhatTheTracerGivesForTheSamplePicture) {
    // As README's command and the trace_picture target make it: 24 units wide, the other defaults.
    const TempFolder folder;
    RenderOptions options;
    options.trace = true;
    options.listPath = SKRIBEL_SOURCE_DIR "/samples/fish.png";
    options.outputPath = folder.path("fish.txt");
    options.traceFit.width = 24;
    ASSERT_TRUE(traceIntoList(options, u',').failures.empty());
    EXPECT_EQ(bytesOfFile(folder.path("fish.txt")), bytesOfFile(SKRIBEL_SOURCE_DIR "/samples/fish.txt"));
}

} // namespace
} // namespace skribel
