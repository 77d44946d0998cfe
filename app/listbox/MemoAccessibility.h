#pragma once
// The list box's accessible. The component's own one works out the cursor's offset from the start
// of the text at every move of the cursor, and the toolkit makes an accessible for every widget it
// shows, screen reader or not: at the end of a million lines that took a tenth of a second a key.
// So while no screen reader listens the box has a plain editable-text accessible, and the
// component's own one from the moment a screen reader starts listening.

#include <functional>

class QWidget;

namespace skribel {

// For `box`, a widget on Scintilla's editing component, whose own accessibility is installed.
// `whenHeard` runs each time a screen reader starts listening, after the box's accessible has been
// replaced by the component's own.
void keepAccessibleQuietWhileUnheard(QWidget& box, std::function<void()> whenHeard);

// What the toolkit's news that a screen reader listens sets off: from then on every such box has the
// component's own accessible, and its whenHeard has run.
void screenReaderListens();
// Whether a screen reader listens, or has listened during this run.
bool screenReaderHeard();

} // namespace skribel
