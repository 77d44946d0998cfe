#pragma once
// The dialog of "Список из картинки…": the traced list on the plane over a faint copy of the picture,
// redrawn as the number of points, the width and the step change, and whether the list replaces the
// box's list or follows it after a pen lift.

#include "trace/GreyImage.h"
#include "trace/TracedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <string>

namespace skribel {

class CoordinateMemo;

// Puts a traced list into the box in one step that one undo takes back: in place of its text, or
// after it with an empty line between them. False when the box's capacity refused it.
bool putTracedList(CoordinateMemo& memo, const std::u16string& list, bool append);

class TraceDialog final : public QDialog {
public:
    // Traces `picture`; the controls then fit the trace again, and trace it anew where the width,
    // the step, the lines, the figure or the threshold ask for another trace.
    TraceDialog(QWidget* parent, const GreyImage& picture);
    // The same with the picture's trace made already (on another thread, as the window makes it).
    TraceDialog(QWidget* parent, const GreyImage& picture, PictureTrace trace);

    // What the controls ask for now, and the list it gives with decimalSeparator.
    GridFit fit() const;
    FigureAsk figureAsk() const;
    const GridOutlines& outlines() const { return outlines_; }
    std::u16string listText(char16_t decimalSeparator) const;
    bool appends() const { return append.isChecked(); }
    // The preview as it is drawn now.
    const QImage& previewImage() const { return previewImage_; }

    QSpinBox points, width;
    QCheckBox halves{QStringLiteral("Половинки клетки (шаг 0,5)")};
    QComboBox lines, figure;
    QSpinBox threshold; // its least value, -1, is "авто": Otsu's
    QLabel pointsHint;
    // The list moved to x >= 0 and y >= 0 (the preview keeps the picture's centre at the origin).
    QCheckBox firstQuadrant{QStringLiteral("Только первая четверть: x ≥ 0 и y ≥ 0")};
    QRadioButton replace{QStringLiteral("Заменить список")};
    QRadioButton append{QStringLiteral("Добавить после списка, через пустую строку")};
    QLabel preview, summary;
    // How the controls' fit is made of the trace; a test puts in one that fails.
    std::function<GridOutlines(const PictureTrace&, const GridFit&)> fitting = fitTrace;

private:
    // Fits and draws what the controls ask for. A fit that fails (too wide for the memory) leaves the
    // controls, the list and the preview as they were, with a word in the summary: a failure must not
    // leave a slot, where nothing could catch it and the program would end.
    void refit();
    void redraw();

    GreyImage picture_;
    FigureAsk traced_; // what trace_ was traced for
    PictureTrace trace_;
    GridOutlines outlines_;
    GridFit shown_;   // what outlines_ and the preview were made for
    QImage previewImage_;
};

} // namespace skribel
