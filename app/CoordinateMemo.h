#pragma once
// The coordinate list's text box: no wrap, both scroll bars, Tab moves the focus on, and every
// typed character passes the window's key filter before it is inserted. Pasted text passes none.

#include <QPlainTextEdit>

#include <functional>

namespace skribel {

class CoordinateMemo final : public QPlainTextEdit {
public:
    // keyFilter sees each typed UTF-16 unit and may change it (the window's Memo1KeyPress).
    CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(char16_t&)> keyFilter_;
};

} // namespace skribel
