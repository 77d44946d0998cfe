#pragma once
// The coordinate list's text box, on Scintilla's editing component (made for large documents) and
// dressed as a plain text box: no margin, no wrap, both scroll bars, the keys of a plain box only,
// Enter inserts CR LF, Tab moves the focus on, and every typed character passes the window's key
// filter before it is inserted. Pasted text passes none. It keeps the list's text as generalised
// UTF-8 (plot/ListBytes.h), so what goes in comes out unit for unit.

#include "app/listbox/CapacityGuard.h"
#include "app/listbox/EditTracker.h"
#include "app/listbox/FailingLineMark.h"

#include <Qsci/qsciscintillabase.h>

#include <QString>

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

class CoordinateMemo final : public QsciScintillaBase {
    Q_OBJECT
public:
    // keyFilter sees each typed UTF-16 unit and may change it (the window's Memo1KeyPress).
    CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter);

    // The whole text as the list's text (lines separated by '\n'), exactly.
    std::u16string memoText();
    // Replaces the whole text; it cannot be undone. memoText() gives it back unit for unit.
    void setMemoText(std::u16string_view memoText);
    // Replaces the whole text in one edit, which one undo takes back; refused (insertionRefused) when
    // it is longer than the capacity.
    void replaceTextUndoably(std::u16string_view memoText);
    // The same with the box's bytes of a text that the caller has found within the capacity.
    void replaceBytesUndoably(std::string_view memoBytes);
    // Replaces the whole text by the box's bytes (see plot/ListBytes.h), in a document made without style
    // bytes and without collecting undo steps for the load.
    void setMemoBytes(std::string_view memoBytes);
    // The same, but the box shows the bytes only once something needs its text. Until then it shows
    // nothing, and a picture drawn from a parse of the same bytes need not wait for it.
    void setMemoBytesWhenNeeded(std::shared_ptr<const std::string> memoBytes);
    // The one way the bytes that setMemoBytesWhenNeeded() gave come into the box, if they have not
    // come yet. Every reading and edit through this class and every input into the box passes here
    // first, so none of them sees the box without its text.
    void takeArrivingText();
    bool textArriving() const { return arriving_ != nullptr; }
    // The box's bytes, valid until the next edit.
    std::string_view memoBytes();
    // Whether the text has been edited since the last setMemoBytes(), as its undo history says: undoing
    // every edit makes it the loaded text again, and no copy of that text is needed to tell.
    bool differsFromLoad();

    // The component's lines: one more than there are line breaks.
    std::size_t lineCount();
    // Line `index` as at most its first `limit` UTF-16 units, without its line break.
    std::u16string lineText(std::size_t index, std::size_t limit);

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

    // The most UTF-16 units the list may hold (kMemoCapacity unless set): typing, pasting or an
    // import that would take it past them is refused (see CapacityGuard).
    void setCapacity(std::size_t units) { capacityGuard_.setCapacity(units); }
    std::size_t capacity() const { return capacityGuard_.capacity(); }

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
        return failingLineMark_.line();
    }

    // Takes in the edit that the component made last, if that is not done yet: linesChanged and the
    // failing line's mark follow it. It is done at the next edit or once the event loop runs; a
    // reader of the lines calls it first.
    void settleEdit() { editTracker_.settle(); }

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

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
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
    void onEditSettled(const SettledEdit& edit);
    // The typed text as the window's key filter makes it, unit by unit.
    QString filteredTyping(QString typed) const;
    long lineOf(long position) const;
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
    CapacityGuard capacityGuard_;
    EditTracker editTracker_;
    FailingLineMark failingLineMark_;
    long blinkPeriod_ = 0; // the component's caret period, in ms
    long layoutCache_ = -1; // the component's layout cache, as chooseLayoutCache set it
    std::shared_ptr<const std::string> arriving_; // the text that setMemoBytesWhenNeeded() gave
};

} // namespace skribel
