#pragma once
// The window's status bar as its writers share it: a passing word that goes after five seconds, a
// word that stays until the next, and an owner's word (the coordinates under the pointer, the marked
// line) that only its owner takes back, and only while the bar still shows it.

#include <QString>

#include <map>

class QStatusBar;
class QWidget;

namespace skribel {

class StatusLine {
public:
    explicit StatusLine(QStatusBar& bar) : bar_(bar) {}

    // Shown for five seconds, unless another word replaces it first.
    void showPassing(const QString& text);
    // Shown until another word replaces it.
    void show(const QString& text);
    // owner's word, shown until another replaces it or owner clears it.
    void showFor(const void* owner, const QString& text);
    // Clears the bar when it still shows owner's last word; another's word stays.
    void clearFor(const void* owner);
    // A widget kept at the bar's right, beside every word (a count).
    void addPermanent(QWidget& widget);

private:
    QStatusBar& bar_;
    std::map<const void*, QString> shown_; // each owner's last word
};

} // namespace skribel
