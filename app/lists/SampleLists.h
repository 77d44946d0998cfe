#pragma once
// "Образцы" in the list's context menu: the lesson pictures that ship with the program, easiest
// first, each opened into the list box as one step that Ctrl+Z takes back, as "Открыть список…"
// opens a file, and drawn at once, for a sample is opened to be seen. Their files are samples/, built into the program, so that the menu is whole
// wherever the program runs; the package installs the same files for skribel-render.

#include "app/widgets/FailureBox.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

class QMenu;
class QWidget;

namespace skribel {

class CoordinateMemo;

struct SampleList {
    std::string_view file; // in samples/
    std::u16string_view title;
};

// Easiest first: whole numbers, one stroke, the first quadrant; then several strokes and circles;
// all four quadrants; halves last.
inline constexpr SampleList kSampleLists[] = {
    {"yolochka.txt", u"Ёлочка"}, {"raketa.txt", u"Ракета"}, {"fish.txt", u"Рыбка"},       {"kotik.txt", u"Котик"},
    {"boat.txt", u"Кораблик"},   {"house.txt", u"Домик"},   {"babochka.txt", u"Бабочка"},
};

// The box's bytes of a sample, read as a list file is read, its decimal commas written as the
// process's DecimalSeparator (the samples are written with the comma).
std::string sampleListBytes(const SampleList& sample);

class SampleLists final : public QObject {
public:
    // Adds "Образцы" to the box's context menu; window owns this. draw draws the picture anew.
    SampleLists(QWidget& window, CoordinateMemo& memo, std::function<void()> draw, ActionGuard guard);

    // The submenu, one item a sample in the order of kSampleLists.
    QMenu& menu() const { return *menu_; }
    // The sample in place of the box's text, as one undo step, then drawn.
    void open(const SampleList& sample);

private:
    CoordinateMemo& memo_;
    std::function<void()> draw_;
    ActionGuard guard_;
    QMenu* menu_;
};

} // namespace skribel
