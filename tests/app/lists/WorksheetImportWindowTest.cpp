// Worksheet import from Memo1's menu: the clipboard's points land at the cursor as list lines.

#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ClipboardPoints.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <QClipboard>
#include <QGuiApplication>

namespace skribel {
namespace {

TEST_F(WindowTest, ImportedPointsAreInsertedAtTheCursorAsLinesOfTheirOwn) {
    // The comma scope is why the clipboard's 2.5 lands in the list as "2,5", as the first case
    // expects.
    const DecimalSeparatorScope comma(u',');
    // In the first case the line "СТОП" holds no pair and becomes an empty line between the points
    // around it.
    const struct {
        const char* name;
        QString before;
        int cursor;
        QString clipboard;
        QString after;
        QString status;
    } cases[] = {
        {"after a line", QStringLiteral("1;1"), 3, QStringLiteral("A(2.5; 3), B(-1; 4)\nСТОП\n(0, 0)"),
         QStringLiteral("1;1\n2,5;3\n-1;4\n\n0;0"), QStringLiteral("Вставлено точек: 3")},
        {"before a line", QStringLiteral("9;9"), 0, QStringLiteral("1\t2\n3\t4"), QStringLiteral("1;2\n3;4\n9;9"),
         QStringLiteral("Вставлено точек: 2")},
        {"no pairs", QStringLiteral("9;9"), 1, QStringLiteral("Нарисуй кота"), QStringLiteral("9;9"),
         QStringLiteral("В буфере обмена нет пар координат")},
    };
    TForm1& f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Memo1->setMemoText(c.before.toStdU16String());
        // Cursor 3 is the end of "1;1", so the points follow it on new lines; cursor 0 puts them
        // before "9;9", which keeps a line of its own.
        f.Memo1->setCursorPosition(static_cast<std::size_t>(c.cursor));
        QGuiApplication::clipboard()->setText(c.clipboard);
        f.clipboardPoints().importPoints();
        EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), c.after);
        // The status counts pairs, not clipboard lines: the first case reads three pairs from two
        // lines with pairs in them, and when no pair is found the list stays as it was.
        EXPECT_EQ(f.StatusBar1->currentMessage(), c.status);
    }
}

} // namespace
} // namespace skribel
