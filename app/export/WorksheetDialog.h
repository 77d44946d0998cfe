#pragma once
// The window's worksheet dialog: which sheet to save (the list's worksheet or a blank sheet), its
// pages, the pupil's name line, the unit, the title and the file, as skribel-render's options ask.

#include "plot/CoordinateList.h"
#include "worksheet/WorksheetLayout.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>

#include <optional>
#include <string>

namespace skribel {

struct WorksheetChoice {
    QString path;  // ".pdf" is added when missing
    QString title; // of both pages; empty: the neutral one on the task, the file's name on the answer
    QString directions = QString::fromStdU16String(std::u16string(kDefaultDirections)); // empty: none
    bool firstQuadrant = false;             // the list moved to x >= 0 and y >= 0, and that quadrant's plane alone
    std::optional<std::u16string> listText; // the list's own text, whose digits the entries keep
    double unitMm = 5;
    WorksheetPages pages = WorksheetPages::Both;
    bool nameLine = true;
    bool blank = false; // the plane alone, of `range`, instead of the list's worksheet
    BlankRange range;
};

// The PDF of the sheet that choice describes, of list, with the numbers in decimalSeparator. Throws
// the worksheet's Failure (the list's own among them).
QByteArray chosenWorksheetPdf(const CoordinateList& list, const WorksheetChoice& choice, char16_t decimalSeparator);
// Writes that PDF as choice's file; throws "Не удалось сохранить лист-задание в файл ...".
void writeChosenWorksheet(const QByteArray& pdf, const WorksheetChoice& choice);
// Both, with the numbers in DecimalSeparator: nothing is written when the sheet fails.
void saveChosenWorksheet(const CoordinateList& list, const WorksheetChoice& choice);

class WorksheetDialog final : public QDialog {
public:
    // The blank sheet's range starts as the list's (see blankRangeOf), or the default when the list
    // fails.
    WorksheetDialog(QWidget* parent, const CoordinateList& list);

    // What the controls say now.
    WorksheetChoice choice() const;

    // Opens the dialog and returns the choice, or none when the user cancels.
    static std::optional<WorksheetChoice> ask(QWidget* parent, const CoordinateList& list);

    QComboBox pages;
    QCheckBox nameLine{QStringLiteral("Строка для фамилии, класса и даты")};
    QDoubleSpinBox unitMm;
    QLineEdit title;
    QLineEdit directions;
    QCheckBox firstQuadrant{QStringLiteral("Только первая четверть: x ≥ 0 и y ≥ 0")};
    QCheckBox blank{QStringLiteral("Чистый лист: только координатная плоскость")};
    QSpinBox rangeMin, rangeMax;
    QLineEdit path;

private:
    void browse();
};

} // namespace skribel
