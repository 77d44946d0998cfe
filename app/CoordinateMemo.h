#pragma once
// The coordinate list's text box, on Scintilla's editing component (made for large documents) and
// dressed as a plain text box: no margin, no wrap, both scroll bars, the keys of a plain box only,
// Enter inserts CR LF, Tab moves the focus on, and every typed character passes the window's key
// filter before it is inserted. Pasted text passes none. It keeps the list's text as generalised
// UTF-8 (plot/ListBytes.h), so what goes in comes out unit for unit.

#include <Qsci/qsciscintillabase.h>

#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMimeData;

namespace skribel {

// The first local file among dragged URLs, or an empty text when there is none.
QString droppedFile(const QMimeData* data);

class CoordinateMemo final : public QsciScintillaBase {
    Q_OBJECT
public:
    // keyFilter sees each typed UTF-16 unit and may change it (the window's Memo1KeyPress).
    CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter);

    // The whole text as the list's text (lines separated by '\n'), exactly.
    std::u16string memoText() const;
    // Replaces the whole text; it cannot be undone. memoText() gives it back unit for unit.
    void setMemoText(std::u16string_view memoText);
    // Replaces the whole text in one edit, which one undo takes back; refused (insertionRefused) when
    // it is longer than the capacity.
    void replaceTextUndoably(std::u16string_view memoText);
    // The same with the box's bytes of a text that the caller has found within the capacity.
    void replaceBytesUndoably(std::string_view memoBytes);
    // Replaces the whole text by the box's bytes (see MemoBytes.h), in a document made without style
    // bytes and without collecting undo steps for the load.
    void setMemoBytes(std::string_view memoBytes);
    // The same, but the box shows the bytes only once something needs its text: a reading or an edit
    // through this class, input into the box, or takeArrivingText(). Until then it shows nothing,
    // and a picture drawn from a parse of the same bytes need not wait for it.
    void setMemoBytesWhenNeeded(std::shared_ptr<const std::string> memoBytes);
    void takeArrivingText() const;
    bool textArriving() const { return arriving_ != nullptr; }
    // The box's bytes, valid until the next edit.
    std::string_view memoBytes() const;
    // Whether the text has been edited since the last setMemoBytes(), as its undo history says: undoing
    // every edit makes it the loaded text again, and no copy of that text is needed to tell.
    bool differsFromLoad() const;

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

    // Appends `line` as the list's last line, in one edit that one undo takes back; when
    // afterEmptyLine is set an empty line comes before it unless the list is empty or ends with one.
    // The cursor goes to its end, scrolled into view.
    void appendLine(std::u16string_view line, bool afterEmptyLine);

    // Marks line `index` as the one that failed (a red box behind it), puts the cursor at its start
    // and scrolls it into view. An edit of that line, or a new text, takes the mark away; edits of
    // other lines move it with its line.
    void markFailingLine(std::size_t index);
    std::optional<std::size_t> markedLine() {
        settleEdit();
        return markedLine_;
    }

    // Takes in the edit that the component made last, if that is not done yet: linesChanged and the
    // failing line's mark follow it. It is done at the next edit or once the event loop runs; a
    // reader of the lines calls it first.
    void settleEdit();

    // The items added to the text box's own context menu, after its editing items (the window's
    // worksheet import and its list files).
    void addContextAction(QAction* action) { contextActions_.push_back(action); }

signals:
    // The whole text was replaced (setMemoText, setMemoBytes).
    void textReplaced();
    // An edit: the lines [first, first + removed) before it are the lines [first, first + added) now.
    void linesChanged(std::size_t first, std::size_t removed, std::size_t added);
    // An insertion was refused because the list would have grown past its capacity.
    void insertionRefused();
    // The failing line's mark went with an edit of its line or a new text.
    void markRemoved();
    // A local file was dropped on the box (which takes dropped text as text).
    void fileDropped(const QString& path);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The clipboard, the primary selection and dragged text, converted unit for unit both ways.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    // setMemoBytes() but for the signal; `copied` hears of each piece of memoBytes the box has taken.
    void loadDocument(std::string_view memoBytes, const std::function<void(std::string_view)>& copied);
    void setUpDocument();
    void dressAsPlainTextBox();
    void bindPlainTextBoxKeys();
    void applyFontAndColours();
    void onModified(int position, int modificationType, int length);
    // Whether inserting any `insertedBytes` bytes at `position` keeps the text within the capacity.
    bool fitsCapacity(std::size_t position, std::size_t insertedBytes);
    long lineOf(long position) const;
    // Moves the failing line's mark along an edit of lines [first, first + removed) that are now
    // `added` lines, or takes it away when the edit touched its line.
    void followMark(std::size_t first, std::size_t removed, std::size_t added);
    void removeMark();
    // Replaces the bytes [start, end) by `bytes`, in one undo step.
    void replaceRange(long start, long end, std::string_view bytes);
    void copySelection() const;
    void cutSelection();
    void paste();
    void blinkUnlessOnALongLine();
    // Sets the layout cache for a text of `lines` lines and `bytes` bytes (see the definition).
    void chooseLayoutCache(long lines, long bytes);
    void chooseLayoutCache();

    std::function<void(char16_t&)> keyFilter_;
    std::vector<QAction*> contextActions_;
    std::size_t capacity_;
    // The text's length in UTF-16 units, kept from the first time an insertion came near the
    // capacity (below it in bytes, the text is below it in units too, as no unit takes less than a byte).
    std::optional<std::size_t> textLength_;
    bool refused_ = false;          // since insertText began
    bool insertionVouched_ = false; // while an insertion the caller checked is made
    std::optional<std::size_t> markedLine_;
    long blinkPeriod_ = 0; // the component's caret period, in ms
    long layoutCache_ = -1; // the component's layout cache, as chooseLayoutCache set it
    // An edit the component is about to make: where, which lines it touches, and the line count
    // before it.
    struct PendingEdit {
        long position, length;
        bool insertion;
        long firstLine, lastLine;
        long lineCountBefore;
    };
    std::optional<PendingEdit> pendingEdit_;
    QTimer settleSoon_;
    std::shared_ptr<const std::string> arriving_; // the text that setMemoBytesWhenNeeded() gave
};

} // namespace skribel
