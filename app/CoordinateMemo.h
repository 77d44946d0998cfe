#pragma once
// The coordinate list's text box: no wrap, both scroll bars, Tab moves the focus on, and every
// typed character passes the window's key filter before it is inserted. Pasted text passes none.

#include <QPlainTextEdit>

#include <cstddef>
#include <functional>
#include <vector>

namespace skribel {

class CoordinateMemo final : public QPlainTextEdit {
public:
    // keyFilter sees each typed UTF-16 unit and may change it (the window's Memo1KeyPress).
    CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter);

    // Inserts lines at the cursor as lines of their own: a line break goes before them when the
    // cursor is inside a line and after them when text follows the cursor on its line.
    void insertLines(const QString& lines);

    // Inserts, as insertLines does, the list lines of the points that a copied worksheet text holds
    // (see worksheetListText); returns how many points they are, 0 when it holds none and nothing is
    // inserted.
    std::size_t insertWorksheetPoints(const QString& worksheetText, char16_t decimalSeparator);

    // The item added to the text box's own context menu (the window's worksheet import).
    void addContextAction(QAction* action) { contextActions_.push_back(action); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void(char16_t&)> keyFilter_;
    std::vector<QAction*> contextActions_;
};

} // namespace skribel
