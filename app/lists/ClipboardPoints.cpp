/*
 * Puts a context-menu action on the memo that turns the clipboard's text into list lines, inserts
 * them at the cursor and reports the outcome through say_. The action's trigger runs
 * importPoints() inside guard.
 */
#include "app/lists/ClipboardPoints.h"

#include "app/listbox/CoordinateMemo.h"
#include "plot/NumberText.h"
#include "sheetimport/WorksheetImport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace skribel {

ClipboardPoints::ClipboardPoints(QObject& owner, CoordinateMemo& memo, std::function<void(const QString&)> say,
                                 ActionGuard guard)
    : QObject(&owner), memo_(memo), say_(std::move(say)) {
    auto* importAction = new QAction(QStringLiteral("Вставить точки из буфера обмена"), this);
    connect(importAction, &QAction::triggered, this,
            [this, guard = std::move(guard)] { guard([this] { importPoints(); }); });
    memo.addContextAction(importAction);
}

void ClipboardPoints::importPoints() {
    const std::u16string lines =
        worksheetListText(QGuiApplication::clipboard()->text().toStdU16String(), DecimalSeparator);
    if (lines.empty()) {
        say_(QStringLiteral("В буфере обмена нет пар координат"));
        return;
    }
    // When insertLines returns false, the method ends here without a message of its own.
    if (!memo_.insertLines(QString::fromStdU16String(lines))) return;
    say_(QStringLiteral("Вставлено точек: %1").arg(pointCountOf(lines)));
}

} // namespace skribel
