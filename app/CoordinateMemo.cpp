/*
 * A plain text box for the coordinate list, with no wrap, both scroll bars always on, and Tab
 * moving the focus instead of inserting a tab. Each typed printable unit passes keyFilter_ before
 * the editor inserts it, while control keys go through untouched. insertLines and
 * insertWorksheetPoints put text at the cursor as lines of their own, and the context menu shows
 * contextActions_ after the editor's standard items.
 */
#include "app/CoordinateMemo.h"

#include "worksheet/WorksheetImport.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>

namespace skribel {

CoordinateMemo::CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter)
    : QPlainTextEdit(parent), keyFilter_(std::move(keyFilter)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void CoordinateMemo::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys whose text is empty or starts below a space, such as Enter, Backspace and Tab, reach
    // the editor without the filter.
    if (typed.isEmpty() || typed.front().unicode() < u' ') {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QString filtered = typed;
    for (QChar& c : filtered) {
        char16_t key = c.unicode();
        keyFilter_(key);
        c = QChar(key);
    }
    // When the filter changed nothing, the original event is passed on, so no event is rebuilt in
    // the usual case.
    if (filtered == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The same key press with the filtered text, so it is inserted as typing inserts it.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), filtered, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    // The acceptance is copied back so the caller sees whether the replacement event was handled.
    event->setAccepted(replaced.isAccepted());
}

} // namespace skribel

namespace skribel {

void CoordinateMemo::insertLines(const QString& lines) {
    QTextCursor cursor = textCursor();
    const QString block = cursor.block().text();
    const int column = cursor.positionInBlock();
    QString text = lines;
    // Example: with the cursor in "ab|cd" the column is 2, so "x" becomes "\nx\n" and the text
    // turns into the lines "ab", "x" and "cd". On an empty line neither break is added.
    if (column > 0) text.prepend(u'\n');
    if (column < block.size()) text.append(u'\n');
    cursor.insertText(text);
    // The cursor is a copy, so it is set back to leave the visible cursor after the inserted
    // lines.
    setTextCursor(cursor);
}

std::size_t CoordinateMemo::insertWorksheetPoints(const QString& worksheetText, char16_t decimalSeparator) {
    const std::u16string lines = worksheetListText(worksheetText.toStdU16String(), decimalSeparator);
    // A worksheet text that holds no points inserts nothing and counts 0.
    if (lines.empty()) return 0;
    insertLines(QString::fromStdU16String(lines));
    return pointCountOf(lines);
}

void CoordinateMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->addSeparator();
    for (QAction* action : contextActions_) menu->addAction(action);
    menu->exec(event->globalPos());
    // The standard menu belongs to the caller, so it is deleted after exec. The added actions are
    // not deleted with it.
    delete menu;
}

} // namespace skribel
