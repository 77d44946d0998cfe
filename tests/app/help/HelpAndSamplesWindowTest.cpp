// What a teacher meets first: the help (F1, "Справка" and "О программе" in both context menus, the
// first start's word), the samples of "Образцы" from easy to harder, a list named on the command
// line.

#include "app/help/ProgramHelp.h"
#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ListFiles.h"
#include "app/lists/SampleLists.h"
#include "app/program/CommandLine.h"
#include "app/widgets/LabeledEdit.h"
#include "app/program/DisplayFailure.h"
#include "plot/CoordinateList.h"
#include "store/CoordinateListFile.h"
#include "tests/app/MenuSeen.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "paper/WorksheetPdf.h"

#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextDocument>

#include <cmath>
#include <set>
#include <vector>

namespace skribel {
namespace {

// Reads a file of the source tree, found through SKRIBEL_SOURCE_DIR, as raw bytes; a failed open
// records a test failure but goes on and returns an empty string.
std::string sourceFile(const std::string& path) {
    QFile file(QString::fromStdString(SKRIBEL_SOURCE_DIR "/" + path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

TEST_F(WindowTest, F1OpensTheGuideThatShipsAndBothMenusOfferTheHelpAndAbout) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // No guide window exists before the first F1.
    EXPECT_EQ(f.programHelp().guideWindow(), nullptr);
    f.leP1->setFocus(); // F1 works from every control
    QTest::keyClick(f.leP1, Qt::Key_F1);
    QDialog* guide = f.programHelp().guideWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // The guide built into the program is docs/ru/guide.md, the file that the package installs.
    QTextDocument expected;
    // The repository's markdown is rendered by QTextDocument, so the plain text of both is
    // compared, not the markdown source.
    expected.setMarkdown(QString::fromStdString(sourceFile("docs/ru/guide.md")));
    const QString shown = guide->findChild<QTextBrowser*>()->toPlainText();
    EXPECT_EQ(shown, expected.toPlainText());
    for (const char* heading : {"Список координат", "Меню рисунка", "Меню списка", "Клавиши", "Образцы", "Лист-задание",
                                "Список из картинки", "Проверка работ класса", "Где лежат файлы"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading;
    }
    guide->close();

    // The guide took the activation; the window must be active again for the Menu key to reach its
    // controls.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Memo1->setFocus();
    // The Menu key in Memo1 opens the list menu, and in Button1 the picture menu; menuOpenedBy
    // records the items of the menu that the action opens.
    const std::optional<MenuSeen> list = menuOpenedBy(f, [&f] { QTest::keyClick(f.Memo1, Qt::Key_Menu); });
    f.Button1->setFocus();
    const std::optional<MenuSeen> picture = menuOpenedBy(f, [&f] { QTest::keyClick(f.Button1, Qt::Key_Menu); });
    for (const auto& [name, menu] : {std::pair{"list", list}, std::pair{"picture", picture}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(menu.has_value());
        // The help closes each menu.
        ASSERT_GE(menu->items.size(), 2);
        // mid(size - 2) takes the last two items.
        EXPECT_EQ(menu->items.mid(menu->items.size() - 2),
                  QStringList({QStringLiteral("Справка"), QStringLiteral("О программе")}));
    }
    EXPECT_TRUE(list->items.contains(QStringLiteral("Образцы")));
    // No failure box was shown along the way.
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(WindowTest, AboutNamesTheVersionTheLicenceAndWhereThisUsersFilesAre) {
    open(false);
    const QString about = aboutText(folder.path());
    // The text must start with the program's name and a two-part version followed by a space.
    EXPECT_TRUE(about.contains(QRegularExpression(QStringLiteral("^Skribel \\d+\\.\\d+ ")))) << about.toStdString();
    for (const QString& named :
         {QStringLiteral("GPL-3.0-or-later"),
          QString::fromStdString(folder.path() + "koord.txt"), QString::fromStdString(folder.path() + "settings.ini"),
          QString::fromStdString(state.folder.path("skribel") + "/")}) {
        EXPECT_TRUE(about.contains(named)) << named.toStdString() << "\n" << about.toStdString();
    }
}

TEST_F(WindowTest, TheFirstStartSaysOnceWhereTheMenusAndTheHelpAre) {
    TForm1& f = open();
    // The first call shows the word and returns true; after the message is cleared a second call
    // returns false and shows nothing, so the word comes only once.
    EXPECT_TRUE(f.welcomeOnFirstStart());
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString::fromUtf16(kFirstStartWord));
    EXPECT_TRUE(f.StatusBar1->currentMessage().contains(QStringLiteral("F1")));
    f.StatusBar1->clearMessage();
    EXPECT_FALSE(f.welcomeOnFirstStart());
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
}

// A sample as a lesson sees it: which quadrants its points reach, whether it has halves, its strokes.
struct Difficulty {
    std::set<int> quadrants;
    bool halves = false;
    int strokes = 0;
    bool operator==(const Difficulty&) const = default;
};

// Splits the text at LF and turns commas into full stops, so that std::stod reads either
// separator; non-ASCII units become '?'. Blank lines end a stroke and lines without ';' are
// titles. A two-number line starts a stroke unless one is open, and a line with another count of
// numbers neither starts nor ends one. For "1;1\n2;2\n\n3;3" the first and third lines start
// strokes: 2 strokes.
Difficulty difficultyOf(const std::u16string& text) {
    Difficulty d;
    bool inStroke = false;
    std::size_t begin = 0;
    // Uses <= so that a last line without LF is read; a text ending in LF gives a final empty
    // line, which counts as blank.
    while (begin <= text.size()) {
        std::size_t end = text.find(u'\n', begin);
        if (end == std::u16string::npos) end = text.size();
        std::string line;
        for (std::size_t i = begin; i < end; ++i) line += text[i] == u',' ? '.' : (text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
        begin = end + 1;
        if (line.find_first_not_of(" \r") == std::string::npos) {
            inStroke = false;
            continue;
        }
        if (line.find(';') == std::string::npos) continue; // a title
        std::vector<double> numbers;
        // Uses <= so that the field after the last ';' is parsed; an empty field makes std::stod
        // throw.
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t next = std::min(line.find(';', at), line.size());
            numbers.push_back(std::stod(line.substr(at, next - at)));
            at = next + 1;
        }
        // Any number with a fractional part, of any field, marks the sample as having halves.
        for (const double n : numbers) d.halves = d.halves || n != std::floor(n);
        if (numbers.size() == 2 && !inStroke) ++d.strokes;
        if (numbers.size() == 2) inStroke = true;
        const double x = numbers[0], y = numbers[1];
        // Points on an axis count in no quadrant; x = -1, y = 2 gives quadrant 2.
        if (x != 0 && y != 0) d.quadrants.insert(x > 0 ? (y > 0 ? 1 : 4) : (y > 0 ? 2 : 3));
    }
    return d;
}

TEST_F(WindowTest, EachSampleOpensAsOneUndoStepDrawsAndMakesAWorksheetEasiestFirst) {
    // The comma scope makes the samples' halves, the fresh worksheet layout and difficultyOf read
    // one separator.
    const DecimalSeparatorScope comma(u',');
    TForm1& f = open();
    // Each sample replaces this known text, so the undo below can be checked against it.
    f.Memo1->setMemoText(u"1;1");
    const Difficulty expected[] = {
        {{1}, false, 1},           // Ёлочка: whole numbers, one stroke, the first quadrant
        {{1}, false, 4},           // Ракета: several strokes and a circle
        {{1, 2, 3, 4}, false, 2},  // Рыбка: all four quadrants
        {{1, 2, 3, 4}, false, 7},  // Котик
        {{1, 2, 3, 4}, false, 17}, // Кораблик
        {{1, 2}, true, 5},         // Домик: halves
        {{1, 2, 3, 4}, true, 7},   // Бабочка: halves in all four quadrants
    };
    // The expected rows follow kSampleLists in order, so both lengths must agree.
    ASSERT_EQ(std::size(kSampleLists), std::size(expected));
    const QList<QAction*> items = f.sampleLists().menu().actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(kSampleLists)));
    for (std::size_t i = 0; i < std::size(kSampleLists); ++i) {
        const SampleList& sample = kSampleLists[i];
        SCOPED_TRACE(std::string(sample.file));
        EXPECT_EQ(items[static_cast<qsizetype>(i)]->text().toStdU16String(), sample.title);
        const std::u16string before = f.Memo1->memoText();
        items[static_cast<qsizetype>(i)]->trigger();
        const std::u16string opened = f.Memo1->memoText();
        // The opened text must equal the sample file in the source tree's samples folder, decoded
        // as a list file is.
        EXPECT_EQ(opened, decodeCoordinateList(sourceFile("samples/" + std::string(sample.file))));
        EXPECT_EQ(difficultyOf(opened), expected[i]);

        // Drawn at once: the figures' red is on the picture without a Draw.
        const QImage picture = f.surfaceImage();
        bool red = false;
        for (int y = 0; y < picture.height() && !red; ++y)
            for (int x = 0; x < picture.width() && !red; ++x) red = (picture.pixel(x, y) & 0xFFFFFF) == kRed;
        EXPECT_TRUE(red);
        EXPECT_TRUE(presenter.texts.isEmpty()) << presenter.texts.join(u'\n').toStdString();
        // The sample must also lay out as a worksheet with its title, unit 5 and a comma separator
        // without throwing.
        EXPECT_NO_THROW(measuredWorksheetLayout(CoordinateList(opened), WorksheetRequest{std::u16string(sample.title), 5, u','}));

        f.Memo1->SendScintilla(QsciScintillaBase::SCI_UNDO);
        EXPECT_EQ(f.Memo1->memoText(), before) << "one undo step";
        // The sample is opened again, so the next iteration's "before" is this sample's text.
        items[static_cast<qsizetype>(i)]->trigger();
    }
}

TEST_F(WindowTest, ASampleWithHalvesOpensWithTheLocalesSeparatorAndDraws) {
    const DecimalSeparatorScope stop(u'.');
    TForm1& f = open();
    // The index is checked against the file name next, so a reordered kSampleLists fails here
    // rather than testing another sample.
    const SampleList& house = kSampleLists[5];
    ASSERT_EQ(house.file, "house.txt");
    f.sampleLists().open(house);
    const std::u16string text = f.Memo1->memoText();
    // The half appears with the locale's full stop and never with a comma.
    EXPECT_NE(text.find(u"6.5;4"), std::u16string::npos);
    EXPECT_EQ(text.find(u"6,5"), std::u16string::npos);
    EXPECT_TRUE(presenter.texts.isEmpty()) << presenter.texts.join(u'\n').toStdString();
}

TEST_F(WindowTest, AListNamedOnTheCommandLineOpensAsOpenListDoes) {
    folder.write("koord.txt", "1;1\r\n2;2");
    folder.write("named.txt", "\xC4\xEE\xEC\r\n3;3\r\n4;4"); // "Дом" in windows-1251
    TForm1& f = open();
    f.listFiles().openGuarded(folder.path("named.txt"));
    EXPECT_EQ(f.Memo1->memoText(), u"Дом\n3;3\n4;4");
    // One undo brings back koord.txt's text, so the open was a single undoable step.
    f.Memo1->SendScintilla(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;2");
    // A missing file shows one failure box and leaves the box's text as it was.
    f.listFiles().openGuarded(folder.path("missing.txt"));
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_TRUE(presenter.texts[0].startsWith(QStringLiteral("Cannot open file \"") +
                                              QString::fromStdString(folder.path("missing.txt"))));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;2");
}

// An unset exit code means the program goes on with the request; 2 refuses the arguments and 0
// follows --version. Qt's own options are consumed with their values, and "--" makes the next
// argument a list name even when it starts with "-".
TEST(CommandLine, OneListQtsOwnOptionsAndNothingElse) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<int> exitCode;
        std::optional<std::string> list;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"list.txt"}, std::nullopt, "list.txt"},
        {{"-platform", "offscreen", "list.txt"}, std::nullopt, "list.txt"},
        {{"--platform", "xcb", "-style=Fusion", "-reverse", "list.txt"}, std::nullopt, "list.txt"},
        {{"-display", ":1"}, std::nullopt, std::nullopt},
        {{"--", "-odd name.txt"}, std::nullopt, "-odd name.txt"},
        {{"-v"}, 2, std::nullopt},
        {{"--foo"}, 2, std::nullopt},
        {{"list.txt", "--verbose"}, 2, std::nullopt},
        {{"-reverse=1"}, 2, std::nullopt},
        {{"a.txt", "b.txt"}, 2, std::nullopt},
        {{"list.txt", "--version"}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case is traced by its printed arguments.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineRequest request = readCommandLine(c.arguments);
        EXPECT_EQ(request.exitCode, c.exitCode);
        EXPECT_EQ(request.list, c.list);
    }
}

// Each failure must give exactly one line, with the package to install where the plugin is known.
TEST(DisplayFailure, NamesTheMissingPlatformPluginAndItsPackage) {
    const struct {
        DisplayFailure failure;
        const char* line;
    } cases[] = {
        {{},
         "skribel: needs a graphical display; start it in a desktop session, or without one as 'xvfb-run "
         "skribel'\n"},
        {{"wayland", false},
         "skribel: the display's platform plugin \"wayland\" is not installed: install the package qt6-wayland "
         "(apt install qt6-wayland)\n"},
        // A Wayland session without its plugin: Qt tried X alone and said nothing of Wayland.
        {{"", true},
         "skribel: the display's platform plugin \"wayland\" is not installed: install the package qt6-wayland "
         "(apt install qt6-wayland)\n"},
        {{"xcb", false},
         "skribel: the display's platform plugin \"xcb\" is not installed: install the package libqt6gui6 (apt "
         "install libqt6gui6)\n"},
        {{"nosuch", false}, "skribel: the display's platform plugin \"nosuch\" is not installed\n"},
    };
    for (const auto& c : cases) {
        // Each case is traced by the plugin name it reports as missing.
        SCOPED_TRACE(c.failure.missingPlugin);
        EXPECT_EQ(displayFailureLine(c.failure), c.line);
    }
}

} // namespace
} // namespace skribel
