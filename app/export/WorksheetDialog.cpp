/*
 * Collects the worksheet's settings in a dialog as a WorksheetChoice and turns that choice into
 * PDF bytes. chosenWorksheetPdf builds the PDF and writeChosenWorksheet writes it. The split lets
 * the bytes be made as long work and written afterwards; saveChosenWorksheet does both in one
 * call. A choice gives either a blank coordinate plane over a range or the list's worksheet. The
 * list is parsed afresh from listText when that is set.
 */
#include "app/export/WorksheetDialog.h"

#include "app/export/PaperExport.h"
#include "app/export/PictureFile.h"
#include "paper/WorksheetPdf.h"
#include "plot/NumberText.h"
#include "text/Failure.h"
#include "worksheet/WorksheetList.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <span>

namespace skribel {

namespace {

// blankRangeOf throws Failure for lists it cannot range; the dialog then starts from a
// default-constructed BlankRange.
BlankRange rangeOrDefault(const CoordinateList& list) {
    try {
        return blankRangeOf(list);
    } catch (const Failure&) {
        return {}; // the worksheet of such a list fails on saving, with its message
    }
}

} // namespace

QByteArray chosenWorksheetPdf(const CoordinateList& list, const WorksheetChoice& choice, char16_t decimalSeparator) {
    // The name without folder or last suffix: "/home/u/plan.pdf" and "plan" both give "plan", and
    // "a.b.pdf" gives "a.b".
    const std::u16string fileName = QFileInfo(withPdfSuffix(choice.path)).completeBaseName().toStdU16String();
    const std::u16string asked = choice.title.toStdU16String();
    // An empty title is passed as null, so worksheetTitles makes the titles from fileName.
    const WorksheetTitles titles = worksheetTitles(choice.title.isEmpty() ? nullptr : &asked, fileName);
    WorksheetRequest request{titles.task, choice.unitMm, decimalSeparator, choice.nameLine};
    request.answerTitle = titles.answer;
    request.directions = choice.directions.toStdU16String();
    request.firstQuadrant = choice.firstQuadrant;
    // choice.pages is still passed for a blank sheet, although the dialog disables that control
    // while blank is checked.
    if (choice.blank) {
        // A blank sheet is named by its file unless titled, and has no directions for a list.
        request.title = choice.title.isEmpty() ? fileName : asked;
        request.directions.clear();
        // A blank sheet has no list, so its sheet carries nullptr.
        const PrintedSheet sheet{measuredBlankLayout(choice.range, request), nullptr};
        return worksheetPdf(std::span(&sheet, 1), choice.pages, request.title);
    }
    // The parsed list must stay alive while printed refers into it, which own does until the
    // function returns.
    const std::optional<WorksheetList> own =
        choice.listText
            ? std::optional<WorksheetList>(std::in_place, *choice.listText, choice.firstQuadrant, decimalSeparator)
            : std::nullopt;
    const CoordinateList& printed = own ? own->list() : list;
    // Line text exists only for a list parsed from text; otherwise the request keeps its default.
    if (own) request.lineText = own->lineText();
    const PrintedSheet sheet{measuredWorksheetLayout(printed, request), &printed};
    return worksheetPdf(std::span(&sheet, 1), choice.pages, request.title);
}

void writeChosenWorksheet(const QByteArray& pdf, const WorksheetChoice& choice) {
    // The suffix is added here as well, so the written file has the name whose base gave the
    // titles.
    writePictureFile(pdf.toStdString(), withPdfSuffix(choice.path), QStringLiteral("лист-задание"));
}

void saveChosenWorksheet(const CoordinateList& list, const WorksheetChoice& choice) {
    writeChosenWorksheet(chosenWorksheetPdf(list, choice, DecimalSeparator), choice);
}

WorksheetDialog::WorksheetDialog(QWidget* parent, const CoordinateList& list) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Сохранить лист-задание"));
    // Each item stores its WorksheetPages as int data, which choice() reads back through
    // currentData.
    pages.addItem(QStringLiteral("задание и ответ"), static_cast<int>(WorksheetPages::Both));
    pages.addItem(QStringLiteral("только задание"), static_cast<int>(WorksheetPages::Task));
    pages.addItem(QStringLiteral("только ответ"), static_cast<int>(WorksheetPages::Answer));
    nameLine.setChecked(true);
    unitMm.setRange(1, 50);
    unitMm.setDecimals(1);
    unitMm.setValue(5);
    unitMm.setSuffix(QStringLiteral(" мм"));
    title.setPlaceholderText(QStringLiteral("«Рисунок по координатам», в ответе — имя файла"));
    directions.setText(QString::fromStdU16String(std::u16string(kDefaultDirections)));
    directions.setPlaceholderText(QStringLiteral("без указаний"));
    directions.setCursorPosition(0);
    // QSpinBox clamps, so with the ranges set first, a list range beyond ±kFarthestSheetUnit
    // starts at the limit. The static_cast to int drops any fraction.
    const BlankRange range = rangeOrDefault(list);
    for (QSpinBox* bound : {&rangeMin, &rangeMax}) {
        bound->setRange(static_cast<int>(-kFarthestSheetUnit), static_cast<int>(kFarthestSheetUnit));
        // The bounds start disabled because blank starts unchecked; the toggled handler below is
        // what enables them.
        bound->setEnabled(false);
    }
    rangeMin.setValue(static_cast<int>(range.min));
    rangeMax.setValue(static_cast<int>(range.max));
    connect(&blank, &QCheckBox::toggled, this, [this](bool on) {
        rangeMin.setEnabled(on);
        rangeMax.setEnabled(on);
        pages.setEnabled(!on); // a blank sheet is one page
        firstQuadrant.setEnabled(!on);
    });
    path.setText(QDir::home().filePath(QStringLiteral("лист-задание.pdf")));

    auto* browseButton = new QPushButton(QStringLiteral("Обзор…"), this);
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    auto* file = new QHBoxLayout;
    file->addWidget(&path);
    file->addWidget(browseButton);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(&rangeMin);
    rangeRow->addWidget(&rangeMax);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The path is set non-empty above, so Save starts enabled; this only reacts to later edits,
    // such as a cleared field.
    connect(&path, &QLineEdit::textChanged, this, [this, buttons](const QString& text) {
        buttons->button(QDialogButtonBox::Save)->setEnabled(!text.trimmed().isEmpty());
    });

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Заголовок:"), &title);
    form->addRow(QStringLiteral("Указания:"), &directions);
    form->addRow(&firstQuadrant);
    form->addRow(QStringLiteral("Страницы:"), &pages);
    form->addRow(QStringLiteral("Единичный отрезок:"), &unitMm);
    form->addRow(&nameLine);
    form->addRow(&blank);
    form->addRow(QStringLiteral("Единицы по осям, от и до:"), rangeRow);
    form->addRow(QStringLiteral("Файл:"), file);
    form->addRow(buttons);
}

WorksheetChoice WorksheetDialog::choice() const {
    WorksheetChoice choice;
    choice.path = path.text().trimmed();
    choice.title = title.text().trimmed();
    choice.directions = directions.text().trimmed();
    choice.firstQuadrant = firstQuadrant.isChecked();
    choice.unitMm = unitMm.value();
    choice.pages = static_cast<WorksheetPages>(pages.currentData().toInt());
    choice.nameLine = nameLine.isChecked();
    choice.blank = blank.isChecked();
    // The bounds in either order; equal ones give the sheet's own refusal.
    choice.range = {std::min(rangeMin.value(), rangeMax.value()), std::max(rangeMin.value(), rangeMax.value())};
    return choice;
}

std::optional<WorksheetChoice> WorksheetDialog::ask(QWidget* parent, const CoordinateList& list) {
    WorksheetDialog dialog(parent, list);
    // exec is modal, so choice() reads the controls as they were when Save was pressed.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

// The file dialog starts at the current path; cancelling returns an empty name, and then the path
// stays as it was.
void WorksheetDialog::browse() {
    const QString chosen =
        QFileDialog::getSaveFileName(this, windowTitle(), path.text(), QStringLiteral("Документ PDF (*.pdf)"));
    if (!chosen.isEmpty()) path.setText(chosen);
}

} // namespace skribel
