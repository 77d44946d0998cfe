/*
 * Holds the trace dialog and the step that puts its list into the box. Every control change is
 * routed into the points box's valueChanged slot, which calls refit. refit calls redraw and, when
 * that throws, sets the size controls back to shown_ and writes the failure into the summary.
 * redraw traces the picture again only when the current trace cannot serve the asked fit or
 * figure, then fits and draws the preview aside and takes the outlines, the image and shown_
 * together. listText makes text of outlines_.
 */
#include "app/tools/TraceDialog.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/FailureBox.h"
#include "plot/FirstQuadrant.h"
#include "text/Failure.h"
#include "trace/TracePreview.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace skribel {

namespace {

// Side in pixels of both the preview image and the label that shows it.
constexpr int kPreviewSide = 480;

} // namespace

bool putTracedList(CoordinateMemo& memo, const std::u16string& list, bool append) {
    if (!append) {
        memo.replaceTextUndoably(list); // refused whole beyond the capacity
        // Success is judged by length, since the replace is refused whole: with a capacity of
        // 1000, a list of 1200 characters leaves the box unchanged and gives false.
        return list.size() <= memo.capacity();
    }
    // An empty line lifts the pen between the box's last figure and the traced list.
    const std::u16string text = memo.memoText();
    std::u16string lift;
    // The text "a" gets "\n\n", "a\n" gets "\n", and "a\n\n" or an empty box get nothing.
    if (!text.empty() && !text.ends_with(u"\n\n")) lift = text.ends_with(u'\n') ? u"\n" : u"\n\n";
    // insertText puts the text at the cursor, so the cursor goes to the end first.
    memo.moveCursorToEnd();
    return memo.insertText(QString::fromStdU16String(lift + list));
}

// Traces on the calling thread before the dialog is built.
TraceDialog::TraceDialog(QWidget* parent, const GreyImage& picture)
    : TraceDialog(parent, picture, tracePicture(picture)) {}

TraceDialog::TraceDialog(QWidget* parent, const GreyImage& picture, PictureTrace trace)
    : QDialog(parent), picture_(picture), trace_(std::move(trace)),
      previewImage_(kPreviewSide, kPreviewSide, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("Список из картинки"));
    // A default GridFit supplies the first number of points and width.
    const GridFit defaults;
    points.setRange(static_cast<int>(GridFit::kFewestPoints), static_cast<int>(GridFit::kMostPoints));
    points.setValue(static_cast<int>(defaults.points));
    // Without a figure the width may go up to kWidest; with one, to what its box allows, never
    // below kNarrowest.
    width.setRange(GridFit::kNarrowest, trace_.hasFigure ? std::max(GridFit::kNarrowest, widestWidthFor(trace_.box.width, trace_.box.height))
                                                         : GridFit::kWidest);
    width.setValue(defaults.width);
    lines.addItems({QStringLiteral("тонкие — по середине, толстые — контуром"), QStringLiteral("всё контурами"),
                    QStringLiteral("всё по середине")});
    figure.addItems({QStringLiteral("всё, что отличается от фона по краю картинки"),
                     QStringLiteral("тёмная на светлом"), QStringLiteral("светлая на тёмном")});
    // -1 is the "авто" value, which figureAsk turns into no threshold.
    threshold.setRange(-1, 255);
    threshold.setSpecialValueText(QStringLiteral("авто"));
    threshold.setValue(-1);
    pointsHint.setText(QStringLiteral("Больше точек — ближе к картинке там, где у неё есть подробности."));
    pointsHint.setWordWrap(true);
    replace.setChecked(true);
    preview.setFixedSize(kPreviewSide, kPreviewSide);
    summary.setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is enabled only while the fit has outlines, since an empty list would put nothing into
    // the box.
    connect(&points, &QSpinBox::valueChanged, this, [this, buttons] {
        refit();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!outlines_.empty());
    });
    // Each other control re-emits the points signal, so every change takes the one path through
    // refit and the OK check.
    connect(&width, &QSpinBox::valueChanged, &points, [this] { emit points.valueChanged(points.value()); });
    connect(&halves, &QCheckBox::toggled, &points, [this] { emit points.valueChanged(points.value()); });
    connect(&lines, &QComboBox::currentIndexChanged, &points, [this] { emit points.valueChanged(points.value()); });
    connect(&figure, &QComboBox::currentIndexChanged, &points, [this] { emit points.valueChanged(points.value()); });
    connect(&threshold, &QSpinBox::valueChanged, &points, [this] { emit points.valueChanged(points.value()); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Точек не больше:"), &points);
    form->addRow(&pointsHint);
    form->addRow(QStringLiteral("Ширина картинки, клеток:"), &width);
    form->addRow(&halves);
    form->addRow(QStringLiteral("Линии:"), &lines);
    form->addRow(QStringLiteral("Фигура:"), &figure);
    form->addRow(QStringLiteral("Порог серого:"), &threshold);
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
    // Called directly, not through refit, so a failure of the first fit leaves the constructor and
    // reaches its caller.
    redraw();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!outlines_.empty());
}

GridFit TraceDialog::fit() const {
    // The line choice is the combo index, so the order of the items above must match LineChoice.
    return {static_cast<std::size_t>(points.value()), width.value(), halves.isChecked() ? GridStep::Half : GridStep::Whole,
            static_cast<LineChoice>(lines.currentIndex())};
}

FigureAsk TraceDialog::figureAsk() const {
    // 0 to 255 is a fixed threshold; -1 gives nullopt.
    return {static_cast<FigureChoice>(figure.currentIndex()),
            threshold.value() < 0 ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(threshold.value()))};
}

std::u16string TraceDialog::listText(char16_t decimalSeparator) const {
    const std::u16string list = listTextOf(outlines_, decimalSeparator);
    return firstQuadrant.isChecked() ? movedToFirstQuadrant(list, decimalSeparator) : list;
}

void TraceDialog::refit() {
    QString word;
    // redraw changes nothing it shows before its last steps, so on failure only the controls need
    // setting back.
    try {
        redraw();
        return;
    } catch (const std::bad_alloc&) {
        word = QStringLiteral("Не хватает памяти для такой ширины.");
    } catch (const Failure& failure) {
        word = failureBoxText(failure);
    } catch (...) {
        word = failureBoxText(unexpectedFailureText(std::current_exception()));
    }
    // Signals are blocked so that setting the controls back to shown_ does not start another
    // refit.
    const QSignalBlocker blockPoints(points), blockWidth(width), blockHalves(halves);
    points.setValue(static_cast<int>(shown_.points));
    width.setValue(shown_.width);
    halves.setChecked(shown_.step == GridStep::Half);
    summary.setText(word);
}

void TraceDialog::redraw() {
    const GridFit asked = fit();
    const FigureAsk ask = figureAsk();
    // The trace is kept while it serves the asked fit and the figure choice and threshold are
    // those it was traced for.
    if (!traceServes(trace_, asked) || ask.choice != traced_.choice || ask.threshold != traced_.threshold) {
        trace_ = tracePicture(picture_, ask, asked);
        traced_ = ask;
        if (trace_.hasFigure) {
            // Lowering the maximum can clamp the width; blocked so that this does not re-enter the
            // slot.
            const QSignalBlocker quiet(width);
            width.setMaximum(std::max(GridFit::kNarrowest, widestWidthFor(trace_.box.width, trace_.box.height)));
        }
    }
    // Made aside and taken only when whole, so that a fit that fails leaves what is shown.
    GridOutlines outlines = fitting(trace_, asked);
    // A new image, so that a failing draw leaves previewImage_ whole.
    QImage image(previewImage_.size(), previewImage_.format());
    // The stride is given in 32-bit pixels: RGB32 has four bytes per pixel.
    drawTracePreview(picture_, trace_.box, asked.width, outlines, reinterpret_cast<std::uint32_t*>(image.bits()),
                     image.width(), image.height(), image.bytesPerLine() / 4);
    // Taken only after the fit and the drawing succeeded, keeping outlines_, the preview and
    // shown_ in step.
    outlines_ = std::move(outlines);
    previewImage_ = std::move(image);
    shown_ = asked;
    preview.setPixmap(QPixmap::fromImage(previewImage_));
    // No figure at this threshold, a figure whose parts are all smaller than a cell, or the
    // counts.
    summary.setText(!trace_.hasFigure ? QStringLiteral("На картинке нет фигуры на этом пороге.")
                    : outlines_.empty()
                        ? QStringLiteral("Все фигуры меньше клетки: сделайте картинку шире.")
                        : QStringLiteral("Точек в списке: %1, контуров: %2, линий: %3.")
                              .arg(outlines_.pointCount())
                              .arg(outlines_.outlines.size())
                              .arg(outlines_.strokes.size()));
}

} // namespace skribel
