/*
 * Wraps one QStatusBar. Passing and plain words go straight to it, while each owner's word is also
 * recorded under its pointer, so clearFor can check what the bar shows.
 */
#include "app/widgets/StatusLine.h"

#include <QStatusBar>

namespace skribel {

namespace {

constexpr int kPassingMs = 5000;

} // namespace

void StatusLine::showPassing(const QString& text) { bar_.showMessage(text, kPassingMs); }

void StatusLine::show(const QString& text) { bar_.showMessage(text); }

void StatusLine::showFor(const void* owner, const QString& text) {
    shown_[owner] = text;
    bar_.showMessage(text);
}

void StatusLine::clearFor(const void* owner) {
    const auto word = shown_.find(owner);
    if (word == shown_.end()) return;
    // An empty recorded word never clears the bar.
    if (!word->second.isEmpty() && bar_.currentMessage() == word->second) bar_.clearMessage();
    shown_.erase(word);
}

void StatusLine::addPermanent(QWidget& widget) { bar_.addPermanentWidget(&widget); }

} // namespace skribel
