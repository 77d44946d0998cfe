#pragma once
// The dialog of "Список из картинки…": the traced list on the plane over a faint copy of the picture,
// redrawn as the number of points, the width and the step change, and whether the list replaces the
// box's list or follows it after a pen lift.

#include "trace/GreyImage.h"
#include "trace/TracedList.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <string>

namespace skribel {

class CoordinateMemo;

// Puts a traced list into the box in one step that one undo takes back: in place of its text, or
// after it with an empty line between them. False when the box's capacity refused it.
bool putTracedList(CoordinateMemo& memo, const std::u16string& list, bool append);

class TraceDialog final : public QDialog {
public:
    // Traces `picture` once; the controls then only fit the trace again.
    TraceDialog(QWidget* parent, const GreyImage& picture);

    // What the controls ask for now, and the list it gives with decimalSeparator.
    GridFit fit() const;
    const GridOutlines& outlines() const { return outlines_; }
    std::u16string listText(char16_t decimalSeparator) const;
    bool appends() const { return append.isChecked(); }
    // The preview as it is drawn now.
    const QImage& previewImage() const { return previewImage_; }

    QSpinBox points, width;
    QCheckBox halves{QStringLiteral("Половинки клетки (шаг 0,5)")};
    // The list moved to x >= 0 and y >= 0 (the preview keeps the picture's centre at the origin).
    QCheckBox firstQuadrant{QStringLiteral("Только первая четверть: x ≥ 0 и y ≥ 0")};
    QRadioButton replace{QStringLiteral("Заменить список")};
    QRadioButton append{QStringLiteral("Добавить после списка, через пустую строку")};
    QLabel preview, summary;

private:
    void redraw();

    GreyImage picture_;
    PictureTrace trace_;
    GridOutlines outlines_;
    QImage previewImage_;
};

} // namespace skribel
