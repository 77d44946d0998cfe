#pragma once
// The picture as a widget of its own, for the keyboard and for screen readers: it stands over the
// drawing area, paints nothing (the window paints the picture beneath it) and lets the mouse through
// to the window. Tab never reaches it; keyboard pointing gives it the focus. Its accessible is a
// graphic named "Рисунок" whose description says what the picture shows, asked for when read.

#include <QString>
#include <QWidget>

#include <functional>

namespace skribel {

class PictureView final : public QWidget {
    Q_OBJECT
public:
    // describe: the picture's description as it stands now.
    PictureView(QWidget& window, std::function<QString()> describe);

    QString description() const { return describe_(); }
    // Tells a listening screen reader that the description may have changed (the picture was drawn
    // anew, the cross moved).
    void descriptionChanged();

protected:
    // The window's paint shows the picture; a focus change must not repaint it.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    std::function<QString()> describe_;
};

} // namespace skribel
