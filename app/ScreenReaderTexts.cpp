#include "app/ScreenReaderTexts.h"

#include "app/Unit1.h"
#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/LabeledEdit.h"

namespace skribel {

void describeForScreenReaders(TForm1& form) {
    form.Memo1->setAccessibleName(QStringLiteral("Список координат"));
    form.Memo1->setAccessibleDescription(
        QStringLiteral("По строке на точку: x;y, например 12;10. Пустая строка переносит перо. "
                       "Окружность: x;y;радиус, например 12;10;5"));
    // The fields are named by their labels, the button and the check box by their texts.
    form.leCX->setAccessibleDescription(QStringLiteral("Начало координат по горизонтали, в пикселях"));
    form.leCY->setAccessibleDescription(QStringLiteral("Начало координат по вертикали, в пикселях"));
    form.leP1->setAccessibleDescription(QStringLiteral("Сколько пикселей в одной единице координат"));
    form.Button1->setAccessibleDescription(QStringLiteral("Рисует сетку и фигуры списка заново"));
    form.CheckBoxCnt->setAccessibleDescription(
        QStringLiteral("Начало координат в середине рисунка; поля центра тогда не действуют"));
    // The status bar's accessible name is its message, and the toolkit tells a listening screen
    // reader of each change itself.
}

} // namespace skribel
