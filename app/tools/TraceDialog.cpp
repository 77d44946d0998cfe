#include "app/tools/TraceDialog.h"

#include "app/listbox/CoordinateMemo.h"
#include "plot/FirstQuadrant.h"
#include "trace/TracePreview.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace skribel {

namespace {

constexpr int kPreviewSide = 480;

} // namespace

bool putTracedList(CoordinateMemo& memo, const std::u16string& list, bool append) {
    if (!append) {
        memo.replaceTextUndoably(list); // refused whole beyond the capacity
        return list.size() <= memo.capacity();
    }
    // An empty line lifts the pen between the box's last figure and the traced list.
    const std::u16string text = memo.memoText();
    std::u16string lift;
    if (!text.empty() && !text.ends_with(u"\n\n")) lift = text.ends_with(u'\n') ? u"\n" : u"\n\n";
    memo.moveCursorToEnd();
    return memo.insertText(QString::fromStdU16String(lift + list));
}

TraceDialog::TraceDialog(QWidget* parent, const GreyImage& picture)
    : QDialog(parent), picture_(picture), trace_(tracePicture(picture)),
      previewImage_(kPreviewSide, kPreviewSide, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("Список из картинки"));
    const GridFit defaults;
    points.setRange(static_cast<int>(GridFit::kFewestPoints), static_cast<int>(GridFit::kMostPoints));
    points.setValue(static_cast<int>(defaults.points));
    width.setRange(GridFit::kNarrowest, GridFit::kWidest);
    width.setValue(defaults.width);
    replace.setChecked(true);
    preview.setFixedSize(kPreviewSide, kPreviewSide);
    summary.setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&points, &QSpinBox::valueChanged, this, [this, buttons] {
        redraw();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!outlines_.empty());
    });
    connect(&width, &QSpinBox::valueChanged, &points, [this] { emit points.valueChanged(points.value()); });
    connect(&halves, &QCheckBox::toggled, &points, [this] { emit points.valueChanged(points.value()); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Точек не больше:"), &points);
    form->addRow(QStringLiteral("Ширина картинки, клеток:"), &width);
    form->addRow(&halves);
    form->addRow(&firstQuadrant);
    form->addRow(&replace);
    form->addRow(&append);
    form->addRow(&summary);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(&preview);
    layout->addLayout(side);
    redraw();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!outlines_.empty());
}

GridFit TraceDialog::fit() const {
    return {static_cast<std::size_t>(points.value()), width.value(),
            halves.isChecked() ? GridStep::Half : GridStep::Whole};
}

std::u16string TraceDialog::listText(char16_t decimalSeparator) const {
    const std::u16string list = listTextOf(outlines_, decimalSeparator);
    return firstQuadrant.isChecked() ? movedToFirstQuadrant(list, decimalSeparator) : list;
}

void TraceDialog::redraw() {
    const GridFit asked = fit();
    if (!traceServes(trace_, asked)) trace_ = tracePicture(picture_, {}, asked);
    outlines_ = fitTrace(trace_, asked);
    drawTracePreview(picture_, trace_.box, asked.width, outlines_, reinterpret_cast<std::uint32_t*>(previewImage_.bits()),
                     previewImage_.width(), previewImage_.height(), previewImage_.bytesPerLine() / 4);
    preview.setPixmap(QPixmap::fromImage(previewImage_));
    summary.setText(outlines_.empty()
                        ? QStringLiteral("Все фигуры меньше клетки: сделайте картинку шире.")
                        : QStringLiteral("Точек в списке: %1, контуров: %2.")
                              .arg(outlines_.pointCount())
                              .arg(outlines_.outlines.size()));
}

} // namespace skribel
