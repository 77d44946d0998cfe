/*
 * The window's settings store is tested through whole program runs over a settings.ini in a
 * temporary program folder. FakeForm plays the window and logs each change the store makes to it.
 * ProgramRun wires that form, an IniFileStorage on the folder and a FormStorage that collects
 * reported failures, and replays start and stop as the window lifecycle. Each test then checks the
 * exact bytes of the saved file, the form's log and the reports. The cases cover restore order,
 * state words, the stored version, encodings, read-only or unreadable files and failed reads or
 * writes.
 */
#include "store/FormStorage.h"

#include "store/TextCodec.h"
#include "tests/TempFolder.h"
#include "tests/store/TestDisk.h"
#include "text/Utf8.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>

namespace skribel {
namespace {

using namespace std::string_literals;

// The window as the store sees it, with the layout's values. Every change the store makes is logged.
class FakeForm : public StoredForm {
public:
    GridSettings grid;         // the layout's values
    bool drawingFails = false; // the drawing inside CheckBoxCntClick raises a failure
    std::vector<std::u16string> log;

    std::u16string formName() const override { return std::u16string(kFormName); }
    // storedText(field).value is a pointer to the GridSettings member for that field, used here
    // with .* to read it.
    std::u16string fieldText(StoredField field) const override { return grid.*storedText(field).value; }
    void setFieldText(StoredField field, std::u16string text) override {
        // The log names the field by its enumerator value, so kNames must list the names in
        // StoredField's order.
        log.push_back(std::u16string(kNames[static_cast<size_t>(field)]) + u"=" + text);
        grid.*storedText(field).value = std::move(text);
    }
    bool autoCentreChecked() const override { return grid.autoCentre; }
    void setAutoCentreByProgram(bool state) override {
        log.push_back(state ? u"CheckBoxCntClick on" : u"CheckBoxCntClick off");
        // The box is set before the throw below, so a failing drawing still leaves the new state
        // in place.
        grid.autoCentre = state; // the box changes before CheckBoxCntClick draws
        if (drawingFails) throw Failure(u"''x'' is not a valid integer value");
    }

private:
    static constexpr std::array<std::u16string_view, 3> kNames{u"leCX", u"leCY", u"leP1"};
};

// The three texts as the user types them, the box left as it is.
void setTexts(GridSettings& grid, const std::array<std::u16string, 3>& texts) {
    grid.centreX = texts[0];
    grid.centreY = texts[1];
    grid.scale = texts[2];
}

// One run of the program as far as the store takes part in it, in a program folder.
class ProgramRun {
public:
    // The storage reads through the given disk, so tests can count reads and writes or make them
    // fail.
    explicit ProgramRun(const TempFolder& programFolder, const FileSystem& disk = FileSystem::real())
        : storage(programFolder.path(), disk),
          store(form, storage, [this](const Failure& failure) { reports.push_back(failure.message()); }) {}

    // The window is built and shown. A failure of the first reading is reported like the others.
    void start() {
        try {
            // A failure in attach is reported, and onShow still runs afterwards.
            store.attach();
        } catch (const Failure& failure) {
            reports.push_back(failure.message());
        }
        store.onShow();
    }
    // The user closes the window; it is destroyed; its components go.
    void stop() {
        // The order follows the window: closing is granted, the window is destroyed, then the
        // storage is disposed, which makes the final write.
        store.onCloseGranted();
        store.onDestroy();
        storage.dispose();
    }

    FakeForm form;
    IniFileStorage storage;
    std::vector<std::u16string> reports;
    // Declared last, so form, storage and reports already exist when the store is built and its
    // callback first runs.
    FormStorage store;
};

// Holds what a first run saves with the layout's values 500, 400, 20 and an unchecked box, with
// CRLF line ends and a blank line closing the section: 97 bytes.
const std::string kWorkedExample =
    "[Form1]\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\nleP1_Text=20\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n";

// Builds the same section with chosen texts and state, in the store's key order.
std::string storedFile(const char* cx, const char* cy, const char* p1, const char* checked) {
    return "[Form1]\r\nFormVersion=0\r\nleCX_Text="s + cx + "\r\nleCY_Text=" + cy + "\r\nleP1_Text=" + p1 +
           "\r\nCheckBoxCnt_Checked=" + checked + "\r\n\r\n";
}

TEST(FormStorage, AFirstRunWithoutAFileWritesTheWorkedExample) {
    TempFolder folder;
    ProgramRun run(folder);
    run.start();
    // Without a file nothing is restored, so the form is never touched.
    EXPECT_TRUE(run.form.log.empty());
    run.stop();
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(folder.read("settings.ini"), kWorkedExample);
    EXPECT_EQ(kWorkedExample.size(), 97u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.ini"});
}

TEST(FormStorage, ValuesSurviveARestartTextsBeforeTheBox) {
    TempFolder folder;
    {
        ProgramRun first(folder);
        first.start();
        setTexts(first.form.grid, {u"300", u"250", u"15"});
        first.form.grid.autoCentre = true;
        first.stop();
    }
    EXPECT_EQ(folder.read("settings.ini"), storedFile("300", "250", "15", "TRUE"));

    ProgramRun second(folder);
    second.start();
    // The three texts are restored first and the box last, so the box handler runs with the
    // restored texts in place.
    const std::vector<std::u16string> restored = {u"leCX=300", u"leCY=250", u"leP1=15", u"CheckBoxCntClick on"};
    EXPECT_EQ(second.form.log, restored);
    EXPECT_TRUE(second.form.grid.autoCentre);
    EXPECT_TRUE(second.reports.empty());
}

TEST(FormStorage, RestoringTheUncheckedStateRunsNoHandler) {
    TempFolder folder;
    folder.write("settings.ini", kWorkedExample);
    ProgramRun run(folder);
    run.start();
    const std::vector<std::u16string> restored = {u"leCX=500", u"leCY=400", u"leP1=20"};
    // The box was already unchecked, so restoring FALSE changes nothing and no handler runs.
    EXPECT_EQ(run.form.log, restored);
}

TEST(FormStorage, AHandWrittenFileIsRestoredAndWrittenBackInTheStoresSpelling) {
    TempFolder folder;
    // Section and key match without regard to case, and blanks around key and value are dropped.
    folder.write("settings.ini", "[form1]\r\n  LECX_TEXT  =  300  \r\n");
    ProgramRun run(folder);
    run.start();
    EXPECT_EQ(run.form.grid.centreX, u"300");
    run.stop();
    // The file's own "[form1]" spelling stays, the found key is rewritten in place, and the
    // missing keys follow it in the store's order.
    EXPECT_EQ(folder.read("settings.ini"), "[form1]\r\nleCX_Text=300\r\nFormVersion=0\r\nleCY_Text=400\r\n"
                                           "leP1_Text=20\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n");
}

TEST(FormStorage, StateWords) {
    enum class Box { Checked, Unchecked, Unchanged };
    const struct {
        const char* word;
        Box box;
    } cases[] = {
        {"yes", Box::Checked},     {"Y", Box::Checked},     {"true", Box::Checked}, {"1", Box::Checked},
        {"-1", Box::Checked},      {"$1", Box::Checked},    {"no", Box::Unchecked}, {"n", Box::Unchecked},
        {"false", Box::Unchecked}, {"0", Box::Unchecked},   {"", Box::Unchecked},   {"on", Box::Unchanged},
        {"t", Box::Unchanged},     {"1.0", Box::Unchanged},
    };
    for (const auto& c : cases) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.word) + (before ? " from checked" : " from unchecked"));
            TempFolder folder;
            folder.write("settings.ini", "[Form1]\r\nCheckBoxCnt_Checked="s + c.word + "\r\n");
            ProgramRun run(folder);
            run.form.grid.autoCentre = before;
            run.start();
            // Words like yes, y and true, and nonzero integers such as -1 or hex $1, check the
            // box; no, n, false, 0 and empty uncheck it; anything else fails to parse and leaves
            // the box as it was.
            EXPECT_EQ(run.form.grid.autoCentre, c.box == Box::Unchanged ? before : c.box == Box::Checked);
            // The handler runs only when the box actually changes.
            EXPECT_EQ(run.form.log.size(), run.form.grid.autoCentre != before ? 1u : 0u);
            // A word that fails to parse is dropped quietly, not reported.
            EXPECT_TRUE(run.reports.empty());
        }
    }
}

TEST(FormStorage, TheStoredVersionDecidesWhetherValuesAreRestoredAndSaved) {
    const struct {
        const char* version;
        std::vector<std::u16string> reports;
        const char* leftCentreX; // after the start
        std::string file;        // after the run
    } cases[] = {
        {"0", {}, "300", storedFile("300", "250", "15", "TRUE")},
        {"", {}, "300", storedFile("300", "250", "15", "TRUE")}, // empty reads as 0
        {"-1", {}, "500", storedFile("500", "400", "20", "FALSE")},
        {"abc", {u"''abc'' is not a valid integer value"}, "500", storedFile("300", "250", "15", "TRUE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TempFolder folder;
        std::string file = storedFile("300", "250", "15", "TRUE");
        // FormVersion is the first key, so the first "=0" in the file is its value.
        file.replace(file.find("=0"), 2, "="s + c.version);
        folder.write("settings.ini", file);
        ProgramRun run(folder);
        run.start();
        EXPECT_EQ(run.form.grid.centreX, decodeUtf8Lenient(c.leftCentreX));
        run.stop();
        EXPECT_EQ(run.reports, c.reports);
        EXPECT_EQ(folder.read("settings.ini"), c.file);
    }
}

TEST(FormStorage, CommentsAndStrayLinesGoOtherSectionsStayInOrder) {
    TempFolder folder;
    // Comments and key lines before any section are dropped, blanks around "a = b" are trimmed,
    // the empty line goes, and a line without '=' stays.
    folder.write("settings.ini", "; made by hand\r\nstray=1\r\n[Other]\r\n; c\r\n a = b \r\n\r\nplain line\r\n"
                                 "[Form1]\r\nleCX_Text=300\r\n[Last]\r\nx=y");
    ProgramRun run(folder);
    run.start();
    run.stop();
    // Sections keep their order, each ends with a blank line, and the last one gets its missing
    // line end.
    EXPECT_EQ(folder.read("settings.ini"),
              "[Other]\r\na=b\r\nplain line\r\n\r\n"
              "[Form1]\r\nleCX_Text=300\r\nFormVersion=0\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
              "CheckBoxCnt_Checked=FALSE\r\n\r\n"
              "[Last]\r\nx=y\r\n\r\n");
}

TEST(FormStorage, OfAKeyTwiceTheSecondIsRestoredAndReplaced) {
    TempFolder folder;
    folder.write("settings.ini", "[Form1]\r\nleCX_Text=1\r\nleCX_Text=2\r\n");
    ProgramRun run(folder);
    run.start();
    EXPECT_EQ(run.form.grid.centreX, u"2");
    run.form.grid.centreX = u"7";
    run.stop();
    // The first of two equal keys stays untouched, while the second is both the one read and the
    // one replaced.
    EXPECT_EQ(folder.read("settings.ini"), "[Form1]\r\nleCX_Text=1\r\nleCX_Text=7\r\nFormVersion=0\r\nleCY_Text=400\r\n"
                                           "leP1_Text=20\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n");
}

TEST(FormStorage, AReadOnlyFileIsRestoredAndLeftAlone) {
    TempFolder folder;
    const std::string file = storedFile("300", "250", "15", "TRUE");
    folder.write("settings.ini", file);
    const std::string path = folder.path("settings.ini");
    // A time far in the past, so any rewrite would change the modification time.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}}; // so that any rewrite shows in the time
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0); // the tests run as root: only the owner-write bit says no

    TestDisk disk;
    ProgramRun run(folder, disk);
    run.start();
    EXPECT_EQ(run.form.grid.centreX, u"300");
    EXPECT_TRUE(run.form.grid.autoCentre);
    run.form.grid.centreX = u"1";
    run.stop();

    EXPECT_TRUE(run.reports.empty());
    // No write is even tried, although the user changed a value before closing.
    EXPECT_EQ(disk.writes, 0);
    EXPECT_EQ(folder.read("settings.ini"), file);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, past[1].tv_nsec);
}

TEST(FormStorage, MarkedFilesGoBackInTheirEncodingUnmarkedOnesInWindows1251) {
    const std::u16string text = u"[Form1]\r\nleCX_Text=Ж300\r\n[Другое]\r\nключ=значение\r\n";
    const std::u16string saved = u"[Form1]\r\nleCX_Text=Ж300\r\nFormVersion=0\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
                                 u"CheckBoxCnt_Checked=FALSE\r\n\r\n[Другое]\r\nключ=значение\r\n\r\n";
    for (const auto encoding :
         {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian, TextEncoding::Ansi}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        // Each encoding is written with its own mark in front, and the saved file must keep the
        // same mark and encoding.
        const std::string mark(markOf(encoding));
        TempFolder folder;
        folder.write("settings.ini", mark + encodeText(text, encoding));
        ProgramRun run(folder);
        run.start();
        EXPECT_EQ(run.form.grid.centreX, u"Ж300");
        run.stop();
        EXPECT_EQ(folder.read("settings.ini"), mark + encodeText(saved, encoding));
    }
    TempFolder folder;
    // An unmarked file is read as windows-1251, so this single byte becomes Ж.
    folder.write("settings.ini", "[Form1]\r\nleCX_Text=\xC6\r\n");
    ProgramRun run(folder);
    run.start();
    EXPECT_EQ(run.form.grid.centreX, u"Ж");
    run.form.grid.centreY = u"Я€";
    run.stop();
    // New text in an unmarked file is written back in windows-1251, one byte per character.
    EXPECT_EQ(folder.read("settings.ini"), "[Form1]\r\nleCX_Text=\xC6\r\nFormVersion=0\r\nleCY_Text=\xDF\x88\r\n"
                                           "leP1_Text=20\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n");
}

TEST(FormStorage, BadUtf8AfterTheMarkKeepsTheOtherSections) {
    TempFolder folder;
    // The byte \xFF is no valid UTF-8, yet the file is not rejected: Form1 is still found and the
    // other section is kept.
    folder.write("settings.ini", "\xEF\xBB\xBF[Other]\r\nname=\xFF\xC3\r\n[Form1]\r\nleCX_Text=300\r\n");
    ProgramRun run(folder);
    run.start();
    EXPECT_EQ(run.form.grid.centreX, u"300");
    run.stop();
    // Each byte that starts no valid sequence came through windows-1251: я and Г, now in UTF-8.
    EXPECT_EQ(folder.read("settings.ini"),
              "\xEF\xBB\xBF[Other]\r\nname=\xD1\x8F\xD0\x93\r\n\r\n"
              "[Form1]\r\nleCX_Text=300\r\nFormVersion=0\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
              "CheckBoxCnt_Checked=FALSE\r\n\r\n");
}

TEST(FormStorage, TheFileLiesInTheProgramFolderWhateverTheCurrentFolder) {
    TempFolder programFolder, currentFolder;
    std::string byDefault;
    {
        // Switches the current folder to another temporary folder for this block only.
        const CurrentFolder inside(currentFolder);
        ProgramRun run(programFolder);
        run.start();
        run.stop();
        // A storage built without a folder lies beside the running executable, at an absolute
        // path.
        byDefault = IniFileStorage().fullPath();
    }

    EXPECT_EQ(programFolder.read("settings.ini"), kWorkedExample);
    // Nothing was written in the current folder.
    EXPECT_TRUE(currentFolder.entries().empty());
    EXPECT_EQ(byDefault, folderOf(executablePath()) + "settings.ini");
    EXPECT_EQ(byDefault.front(), '/');
}

TEST(FormStorage, TextsComeBackExactlyQuotesAndEmptyIncludedBlanksAroundDropped) {
    TempFolder folder;
    {
        ProgramRun first(folder);
        first.start();
        setTexts(first.form.grid, {u"", u" 5", u"\"20\""});
        first.stop();
    }
    // Each change reads the file again, which strips the blank that the previous change wrote.
    EXPECT_EQ(folder.read("settings.ini"), storedFile("", "5", "\"20\"", "FALSE"));
    ProgramRun second(folder);
    second.start();
    // The second run gets back the empty text, the blank-free 5 and the quoted 20 exactly as
    // saved.
    EXPECT_EQ(second.form.grid, (GridSettings{u"", u"5", u"\"20\"", false}));
}

TEST(FormStorage, AFailedWriteIsDroppedSilentlyAndTheOldFileStays) {
    TempFolder folder;
    folder.write("settings.ini", kWorkedExample);
    TestDisk disk;
    // Every write fails; the reads still work.
    disk.failWrites = true;
    ProgramRun run(folder, disk);
    run.start();
    setTexts(run.form.grid, {u"1", u"2", u"3"});
    run.stop();
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(disk.writes, 6); // five values at close, the final write at disposal
    EXPECT_EQ(folder.read("settings.ini"), kWorkedExample);
    // A failed replace leaves no temporary behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.ini"});
}

TEST(FormStorage, AFailureWhileOneValueIsRestoredIsDroppedAndTheNextRestored) {
    TempFolder folder;
    folder.write("settings.ini", storedFile("300", "250", "15", "TRUE"));
    TestDisk disk;
    // The third read fails, so only leCX_Text goes unrestored.
    disk.failReadNumber = 3; // attach, FormVersion, then the lookup of leCX_Text fails
    ProgramRun run(folder, disk);
    // The box handler also throws; both failures are dropped without a report.
    run.form.drawingFails = true;
    run.start();
    const std::vector<std::u16string> restored = {u"leCY=250", u"leP1=15", u"CheckBoxCntClick on"};
    EXPECT_EQ(run.form.log, restored);
    // The box stays checked because the fake sets it before the drawing throws.
    EXPECT_TRUE(run.form.grid.autoCentre);
    EXPECT_TRUE(run.reports.empty());
    run.stop(); // restored: the save writes the current values
    // leCX was never restored, so the save writes the layout's 500.
    EXPECT_EQ(folder.read("settings.ini"), storedFile("500", "250", "15", "TRUE"));
}

TEST(FormStorage, AFileThatCannotBeReadIsReportedAtEachStepAndNeverReplaced) {
    TempFolder folder;
    folder.write("settings.ini", kWorkedExample);
    TestDisk disk;
    disk.failEveryRead = true;
    ProgramRun run(folder, disk);
    run.start();
    run.form.grid.centreX = u"1";
    run.stop();
    const std::u16string failure =
        u"Cannot open file \"" + decodeUtf8Lenient(folder.path("settings.ini")) + u"\". Permission denied";
    // Building the window, showing it, closing it, and destroying it after the unfinished save.
    EXPECT_EQ(run.reports, std::vector<std::u16string>(4, failure));
    // Nothing could be read, so nothing was restored.
    EXPECT_TRUE(run.form.log.empty());
    EXPECT_EQ(disk.writes, 0);
    EXPECT_EQ(folder.read("settings.ini"), kWorkedExample);
}

TEST(FormStorage, AFolderNamedLikeTheFileCountsAsNoFile) {
    TempFolder folder;
    folder.makeFolder("settings.ini");
    ProgramRun run(folder);
    run.start();
    run.stop();
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(run.form.log.empty());
    // The folder is neither reported nor replaced, and is still there after the run.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("settings.ini")));
}

TEST(FormStorage, TheSectionIsThePathWithTheFormNameForItsPlaceholder) {
    const struct {
        std::u16string_view path, section;
    } cases[] = {
        {u"%FORM_NAME%", u"Form1"},
        {u"%form_Name%", u"Form1"},
        {u"a\\%FORM_NAME%\\%Form_name%", u"a\\Form1\\Form1"},
        {u"%FORM_NAME", u"%FORM_NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // Every occurrence of the placeholder is replaced without regard to case, while a
        // placeholder without its closing percent sign is kept as text.
        EXPECT_EQ(expandStoragePath(c.path, u"Form1"), c.section);
    }
}

} // namespace
} // namespace skribel
