#pragma once
// "Вставить точки из буфера обмена" of the list box's context menu: the points of a copied
// worksheet (see worksheetListText) go in at the box's cursor as list lines, one "x;y" a line.

#include "app/widgets/FailureBox.h"

#include <QObject>
#include <QString>

#include <functional>

namespace skribel {

class CoordinateMemo;

class ClipboardPoints final : public QObject {
public:
    // Adds the action to the box's context menu. say shows a line in the status bar; owner owns this.
    ClipboardPoints(QObject& owner, CoordinateMemo& memo, std::function<void(const QString&)> say, ActionGuard guard);

    // Inserts at the box's cursor, as lines of their own, the points that the clipboard's text
    // holds, and says how many, or that there were none. When the capacity refuses them, the
    // refusal is what the status bar says.
    void importPoints();

private:
    CoordinateMemo& memo_;
    std::function<void(const QString&)> say_;
};

} // namespace skribel
