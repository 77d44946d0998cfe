#include "app/CoordinateMemo.h"

#include <QKeyEvent>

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
    if (filtered == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The same key press with the filtered text, so it is inserted as typing inserts it.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), filtered, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

} // namespace skribel
