// The window with its two files: what a run reads at start and leaves on disk at the end.

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"

#include <sys/stat.h>

namespace skribel {
namespace {

using namespace std::string_literals;

// The settings file a run writes when it found none: the three fields 500, 400 and 20, the box
// unticked, and a blank line after the section.
const std::string kWorkedExample =
    "[Form1]\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\nleP1_Text=20\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n";

// Neither file exists, so the run starts from the defaults, writes both files at its end, and
// reports nothing.
TEST_F(WindowTest, AFirstRunLeavesTheWorkedExampleAndAnEmptyList) {
    open();
    form->close();
    form.reset();
    EXPECT_EQ(folder.read("settings.ini"), kWorkedExample);
    EXPECT_EQ(folder.read("koord.txt"), "");
    EXPECT_TRUE(presenter.texts.isEmpty());
}

// The stored box is ticked, which disables the first field and the label of the second; the
// picture follows the stored unit of 15 pixels.
TEST_F(WindowTest, RestoredSettingsComeBeforeTheFirstPicture) {
    folder.write("settings.ini",
                 "[Form1]\r\nleCX_Text=300\r\nleCY_Text=250\r\nleP1_Text=15\r\nCheckBoxCnt_Checked=TRUE\r\n");
    // The window is built but not shown yet, so the stored values are not applied at construction.
    TForm1& f = open(false);
    EXPECT_FALSE(f.CheckBoxCnt->isChecked()) << "restored before the show";
    f.showFirstTime();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.leCX->text(), QStringLiteral("300"));
    EXPECT_EQ(f.leP1->text(), QStringLiteral("15"));
    EXPECT_TRUE(f.CheckBoxCnt->isChecked());
    EXPECT_FALSE(f.leCX->isEnabled());
    EXPECT_FALSE(f.leCY->EditLabel()->isEnabled());
    // The axis is drawn where centring puts it, not at the stored 300.
    EXPECT_EQ(pixel(395, 100), kBlack);      // auto-centred y axis
    EXPECT_EQ(pixel(395 + 15, 392), kBlack); // a tick one unit of 15 pixels right of the centre
}

// Records what the stored controls hold when the window receives its show event, the moment before
// it becomes visible.
class AtShow final : public QObject {
public:
    // The filter holds a reference to the form, so the form must outlive this object.
    explicit AtShow(TForm1& form) : form_(form) { form.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Gives one entry per show event, such as "300 x" for a field of 300 and a ticked box.
        if (event->type() == QEvent::Show)
            seen.push_back(form_.leCX->text() + u' ' + (form_.CheckBoxCnt->isChecked() ? u'x' : u'-'));
        // Returning false lets the show event go on to the window.
        return false;
    }
    QStringList seen;

private:
    TForm1& form_;
};

TEST_F(WindowTest, TheSettingsAreRestoredBeforeTheWindowIsShown) {
    folder.write("settings.ini", "[Form1]\r\nleCX_Text=300\r\nCheckBoxCnt_Checked=TRUE\r\n");
    TForm1& f = open(false);
    AtShow atShow(f);
    f.showFirstTime();
    // Exactly one show happened, and the stored values were already in place at that moment.
    EXPECT_EQ(atShow.seen, QStringList{QStringLiteral("300 x")});
}

// 40,000 digits and a trailing "a" make a value that is not an integer. The field still takes the
// whole text, one message names it, and the end writes it back unchanged.
TEST_F(WindowTest, AFieldTakesAStoredTextOfAnyLength) {
    const std::string text(40000, '7');
    folder.write("settings.ini", "[Form1]\r\nleP1_Text=" + text + "a\r\n");
    TForm1& f = open();
    const QString whole = QString::fromStdString(text + "a");
    // Compared as booleans: a failing comparison of 40,000 characters would print them all.
    EXPECT_EQ(f.leP1->text().size(), whole.size());
    EXPECT_TRUE(f.leP1->text() == whole);
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_TRUE(presenter.texts[0] == QStringLiteral("''%1'' is not a valid integer value.").arg(whole));
    f.close();
    form.reset();
    EXPECT_TRUE(folder.read("settings.ini").find("leP1_Text=" + text + "a\r\n") != std::string::npos);
}

// The unreadable FormVersion keeps the file from being applied, so the field stays at 500. At the
// end only FormVersion is rewritten, to 0; the stored leCX_Text=300 survives and no other keys are
// added.
TEST_F(WindowTest, AnUnreadableSettingsValueIsShownBeforeTheWindowAndKeepsTheStoredValues) {
    folder.write("settings.ini", "[Form1]\r\nFormVersion=abc\r\nleCX_Text=300\r\n");
    TForm1& f = open();
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''abc'' is not a valid integer value.")});
    EXPECT_EQ(f.leCX->text(), QStringLiteral("500"));
    f.close();
    form.reset();
    EXPECT_EQ(folder.read("settings.ini"), "[Form1]\r\nFormVersion=0\r\nleCX_Text=300\r\n\r\n");
}

TEST_F(WindowTest, ASettingsFileThatCannotBeReadIsShownOnceAndNeverReplaced) {
    // A FIFO named like the settings file exists but is not a regular file.
    ASSERT_EQ(::mkfifo(folder.path("settings.ini").c_str(), 0644), 0);
    TForm1& f = open();
    // The folder's path ends in a separator, so the file name follows it directly.
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("Cannot open file \"%1settings.ini\". Not a regular file.")
                                               .arg(QString::fromStdString(folder.path()))});
    EXPECT_EQ(f.leCX->text(), QStringLiteral("500"));
    f.close();
    form.reset();
    struct stat st {};
    ASSERT_EQ(::stat(folder.path("settings.ini").c_str(), &st), 0);
    // Still a FIFO after the end: the run did not write settings over it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(WindowTest, TheListIsReadFromTheProgramFolderAndWrittenToTheCurrentOne) {
    // A UTF-16LE list with its byte order mark. The "s" suffix keeps the embedded NUL bytes in the
    // string.
    folder.write("koord.txt", "\xFF\xFE"
                              "1\0;\0"
                              "1\0\n\0"
                              "3\0;\0"
                              "2\0"s);
    TForm1& f = open();
    EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1\n3;2"));
    EXPECT_EQ(pixel(520, 380), kRed); // the segment 1;1 to 3;2
    // The current folder moves to a second temporary folder after the list was read from the
    // program folder.
    TempFolder current;
    const CurrentFolder inCurrent(current);
    f.Memo1->moveCursorToEnd();
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, "0.5;7");
    form.reset();
    // The end writes to the new current folder as 8-bit text with "\r\n" and the decimal comma.
    EXPECT_EQ(current.read("koord.txt"), "1;1\r\n3;2\r\n0,5;7");
    // The list in the program folder still begins with its byte order mark, so it was not
    // rewritten.
    EXPECT_EQ(folder.read("koord.txt").substr(0, 2), "\xFF\xFE");
}

TEST_F(WindowTest, AListThatCannotBeOpenedIsShownAndNeverOverwritten) {
    ASSERT_EQ(::mkfifo(folder.path("koord.txt").c_str(), 0644), 0);
    TForm1& f = open();
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_EQ(presenter.texts[0], QStringLiteral("Cannot open file \"%1koord.txt\". Not a regular file.")
                                      .arg(QString::fromStdString(folder.path())));
    // With the list unreadable, the run starts with an empty text.
    EXPECT_TRUE(QString::fromStdU16String(f.Memo1->memoText()).isEmpty());
    form.reset();
    struct stat st {};
    ASSERT_EQ(::stat(folder.path("koord.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the unreadable list was replaced";
}

TEST_F(WindowTest, ANulInTheListSurvivesTheRun) {
    // The "s" suffix keeps the NUL inside the literal; "\0x" is a NUL followed by "x".
    folder.write("koord.txt", "1;1\r\n\0x\r\n3;2"s);
    TForm1& f = open();
    EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QString::fromStdU16String(u"1;1\n\0x\n3;2"s));
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;1\r\n\0x\r\n3;2"s);
}

} // namespace
} // namespace skribel
