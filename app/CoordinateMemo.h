#pragma once
// The coordinate list's text box, on Scintilla's editing component (made for large documents) and
// dressed as a plain text box: no margin, no wrap, both scroll bars, the keys of a plain box only,
// Enter inserts CR LF, Tab moves the focus on, and every typed character passes the window's key
// filter before it is inserted. Pasted text passes none. It keeps the list's text as generalised
// UTF-8 (store/MemoBytes.h), so what goes in comes out unit for unit.

#include <Qsci/qsciscintillabase.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;

namespace skribel {

class CoordinateMemo final : public QsciScintillaBase {
    Q_OBJECT
public:
    // keyFilter sees each typed UTF-16 unit and may change it (the window's Memo1KeyPress).
    CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter);

    // The whole text as the list's text (lines separated by '\n'), exactly.
    std::u16string memoText() const;
    // Replaces the whole text; it cannot be undone. memoText() gives it back unit for unit.
    void setMemoText(std::u16string_view memoText);
    // Replaces the whole text in one edit, which one undo takes back.
    void replaceTextUndoably(std::u16string_view memoText);
    // Replaces the whole text by the box's bytes (see MemoBytes.h), in a document made without style
    // bytes and without collecting undo steps for the load.
    void setMemoBytes(std::string_view memoBytes);
    // The box's bytes, valid until the next edit.
    std::string_view memoBytes() const;

    // The component's lines: one more than there are line breaks.
    std::size_t lineCount() const;
    // Line `index` as at most its first `limit` UTF-16 units, without its line break.
    std::u16string lineText(std::size_t index, std::size_t limit) const;

    // Inserts lines (separated by '\n') at the cursor as lines of their own: a line break goes before
    // them when the cursor is inside a line and after them when text follows the cursor on its line.
    // Returns false when the capacity refused them.
    bool insertLines(const QString& lines);
    // Inserts text at the cursor as a paste does: no key filter, its line breaks as CR LF. Returns
    // false when the capacity refused it.
    bool insertText(const QString& text);
    // Puts the cursor at the end of the text, or before the box's byte `position`.
    void moveCursorToEnd();
    void setCursorPosition(std::size_t position);

    // Inserts, as insertLines does, the list lines of the points that a copied worksheet text holds
    // (see worksheetListText); returns how many points they are, 0 when it holds none and nothing is
    // inserted, and nothing when the capacity refused them.
    std::optional<std::size_t> insertWorksheetPoints(const QString& worksheetText, char16_t decimalSeparator);

    // The most UTF-16 units the list may hold (kMemoCapacity unless set): typing, pasting or an
    // import that would take it past them is refused, so that a saved list always loads again. The
    // check sees how many bytes come, not which, so next to the limit a character of several bytes
    // may be refused a unit or two early.
    void setCapacity(std::size_t units) { capacity_ = units; }
    std::size_t capacity() const { return capacity_; }

    // The item added to the text box's own context menu (the window's worksheet import).
    void addContextAction(QAction* action) { contextActions_.push_back(action); }

signals:
    // The whole text was replaced (setMemoText, setMemoBytes).
    void textReplaced();
    // An edit: the lines [first, first + removed) before it are the lines [first, first + added) now.
    void linesChanged(std::size_t first, std::size_t removed, std::size_t added);
    // An insertion was refused because the list would have grown past its capacity.
    void insertionRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setUpDocument();
    void dressAsPlainTextBox();
    void bindPlainTextBoxKeys();
    void applyFontAndColours();
    void onModified(int position, int modificationType, int length, int linesAdded);
    // Whether inserting any `insertedBytes` bytes at `position` keeps the text within the capacity.
    bool fitsCapacity(std::size_t position, std::size_t insertedBytes);
    long lineOf(long position) const;

    std::function<void(char16_t&)> keyFilter_;
    std::vector<QAction*> contextActions_;
    std::size_t capacity_;
    // The text's length in UTF-16 units, kept from the first time an insertion came near the
    // capacity (below it in bytes, the text is below it in units too, as no unit takes less than a byte).
    std::optional<std::size_t> textLength_;
    bool refused_ = false; // since insertText began
    // The lines an edit is about to touch, from the notification before it.
    long editFirstLine_ = 0;
    long editLastLine_ = 0;
};

} // namespace skribel
