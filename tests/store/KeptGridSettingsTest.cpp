#include "store/StoredGridSettings.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

using namespace std::string_literals;

// The settings file of a front end without the window's controls: restored once, then saved at
// every change as the window's close saves it, keeping the file's other sections and its encoding.
TEST(KeptGridSettings, RestoresThenSavesEachChangeAsTheWindowsCloseDoes) {
    TempFolder folder;
    folder.write("settings.ini", "[Other]\r\nkey=1\r\n\r\n[Form1]\r\nleCX_Text=7\r\nCheckBoxCnt_Checked=TRUE\r\n");
    KeptGridSettings kept(folder.path("settings.ini"));
    const RestoredGridSettings restored = kept.restore();
    EXPECT_EQ(restored.settings, (GridSettings{u"7", u"400", u"20", true}));
    EXPECT_FALSE(restored.failure);

    EXPECT_FALSE(kept.save(GridSettings{u"1,5", u"-3", u"Привет", false}));
    EXPECT_EQ(folder.read("settings.ini"),
              "[Other]\r\nkey=1\r\n\r\n[Form1]\r\nleCX_Text=1,5\r\nCheckBoxCnt_Checked=FALSE\r\n"
              "FormVersion=0\r\nleCY_Text=-3\r\nleP1_Text=\xCF\xF0\xE8\xE2\xE5\xF2\r\n\r\n"s);
    EXPECT_FALSE(kept.save(GridSettings{u"2", u"-3", u"20", true}));
    EXPECT_EQ(restoreGridSettings(folder.path("settings.ini")).settings, (GridSettings{u"2", u"-3", u"20", true}));
}

// Without a file the layout's values stand, and the first save makes the file.
TEST(KeptGridSettings, WithoutAFileStartsFromTheLayoutAndTheFirstSaveMakesIt) {
    TempFolder folder;
    KeptGridSettings kept(folder.path("settings.ini"));
    EXPECT_EQ(kept.restore().settings, GridSettings{});
    EXPECT_FALSE(kept.save(GridSettings{u"1", u"2", u"3", false}));
    EXPECT_EQ(
        folder.read("settings.ini"),
        "[Form1]\r\nFormVersion=0\r\nleCX_Text=1\r\nleCY_Text=2\r\nleP1_Text=3\r\nCheckBoxCnt_Checked=FALSE\r\n\r\n");
}

// A file that cannot be read (here one beyond the store's size bound) is reported, and no save puts
// the layout's values over it.
TEST(KeptGridSettings, AnUnreadableFileIsReportedAndNeverOverwritten) {
    TempFolder folder;
    const std::string tooLarge = "[Form1]\r\nleCX_Text=9\r\n" + std::string(IniFileStorage::SizeBound, ';');
    folder.write("settings.ini", tooLarge);
    const std::string path = folder.path("settings.ini");
    KeptGridSettings kept(path);
    const RestoredGridSettings restored = kept.restore();
    EXPECT_EQ(restored.settings, GridSettings{});
    EXPECT_EQ(restored.failure,
              u"Cannot open file \"" + std::u16string(path.begin(), path.end()) + u"\". File too large");
    EXPECT_EQ(kept.save(GridSettings{u"1", u"2", u"3", false}), restored.failure);
    EXPECT_EQ(folder.read("settings.ini"), tooLarge);
}

} // namespace
} // namespace skribel
