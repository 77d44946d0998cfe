// Lists by name: a list file opened into the box as "koord.txt" is read, as one undo step; the box
// saved as another file as "koord.txt" is written; a dropped file opened alike; and what cannot be
// read or written says why and changes nothing.

#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ListFiles.h"
#include "store/CoordinateListFile.h"
#include "tests/FailureTesting.h"
#include "tests/app/WindowFixture.h"
#include "text/Utf8.h"

#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace skribel {
namespace {

using namespace std::string_literals;

TEST_F(WindowTest, AListOpensAndSavesAsByNameInEveryEncodingAsKoordTxtDoes) {
    TForm1& f = open();
    QTest::keyClicks(f.Memo1, "9;9");
    const std::string files[] = {
        "1,5;2\r\n\xCF\xF0\xE8\r\n3;4"s,               // windows-1251, no mark
        "\xEF\xBB\xBF"s + "1,5;2\n\xD0\x9F\r3;4\r\n",  // UTF-8 with its mark; LF, CR and CR LF
        "\xFF\xFE"s + "1\0;\0-\0002\0\r\0\n\0\0\xD8"s, // UTF-16 LE, ending in a lone surrogate
        "\xFE\xFF"s + "\0\x31\0;\0\x32\0\xA0\0\n"s,    // UTF-16 BE with a no-break space
    };
    std::u16string before = f.Memo1->memoText();
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        folder.write("list.txt", bytes);
        f.listFiles().open(folder.path("list.txt"));
        const std::u16string text = decodeCoordinateList(bytes);
        EXPECT_EQ(f.Memo1->memoText(), text);
        f.listFiles().saveAs(folder.path("saved.txt"));
        EXPECT_EQ(folder.read("saved.txt"), encodeCoordinateList(text));
        // One undo takes the whole list back to what it replaced, and redo brings it again.
        QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.Memo1->memoText(), before);
        QTest::keyClick(f.Memo1, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(f.Memo1->memoText(), text);
        before = text;
    }
    // A name relative to the current folder, as "koord.txt" is; the end-of-run save is the usual one.
    f.listFiles().saveAs("relative.txt");
    EXPECT_EQ(folder.read("relative.txt"), encodeCoordinateList(before));
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), encodeCoordinateList(before));
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(WindowTest, AListThatCannotBeOpenedOrSavedSaysWhyAndChangesNothing) {
    TForm1& f = open();
    QTest::keyClicks(f.Memo1, "1;1");
    const std::string missing = folder.path("missing.txt");
    EXPECT_FAILURE(f.listFiles().open(missing),
                   u"Cannot open file \"" + decodeUtf8Lenient(missing) + u"\". No such file or directory");
    folder.makeFolder("folder.txt");
    EXPECT_FAILURE(f.listFiles().open(folder.path("folder.txt")),
                   u"Cannot open file \"" + decodeUtf8Lenient(folder.path("folder.txt")) + u"\". Is a directory");
    EXPECT_EQ(f.Memo1->memoText(), u"1;1");
    // A read-only file is not replaced, also not by root.
    folder.write("kept.txt", "old list");
    ::chmod(folder.path("kept.txt").c_str(), 0444);
    EXPECT_FAILURE(f.listFiles().saveAs(folder.path("kept.txt")),
                   u"Cannot create file \"" + decodeUtf8Lenient(folder.path("kept.txt")) + u"\". Permission denied");
    EXPECT_EQ(folder.read("kept.txt"), "old list");
}

// Drops the local file at path on target, as a file manager's drag does.
void drop(QWidget* target, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
}

TEST_F(WindowTest, AListFileDroppedOnThePictureOrTheBoxOpensAsOpenedByName) {
    TForm1& f = open();
    folder.write("first.txt", "1;1\r\n2;2");
    folder.write("second.txt", "3;3");
    drop(&f, folder.path("first.txt"));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;2");
    drop(f.Memo1->viewport(), folder.path("second.txt"));
    EXPECT_EQ(f.Memo1->memoText(), u"3;3");
    // A file that cannot be read shows its box, as the menu's item does.
    drop(&f, folder.path("none.txt"));
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                                               .arg(QString::fromStdString(folder.path("none.txt")))});
    EXPECT_EQ(f.Memo1->memoText(), u"3;3");
}

TEST_F(WindowTest, AListFileLongerThanTheCapacityAllowsIsRefusedAtStartOpenedOrDroppedAndKept) {
    constexpr std::int64_t kSize = std::int64_t{1} << 36; // 64 GiB, all a hole: more than any memory here
    for (const char* name : {"koord.txt", "huge.txt"}) {
        folder.write(name, "");
        ASSERT_EQ(::truncate(folder.path(name).c_str(), kSize), 0);
    }
    const QString refused = QStringLiteral("Text exceeds memo capacity.");
    TForm1& f = open();
    EXPECT_EQ(presenter.texts, QStringList{refused});
    QTest::keyClicks(f.Memo1, "1;1");
    EXPECT_FAILURE(f.listFiles().open(folder.path("huge.txt")), u"Text exceeds memo capacity");
    drop(f.Memo1->viewport(), folder.path("huge.txt"));
    EXPECT_EQ(presenter.texts, (QStringList{refused, refused}));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1");
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    form.reset(); // the box is empty again: the unloaded file is kept without a word
    EXPECT_EQ(presenter.texts.size(), 2);
    EXPECT_EQ(std::filesystem::file_size(folder.path("koord.txt")), static_cast<std::uintmax_t>(kSize));
}

} // namespace
} // namespace skribel
