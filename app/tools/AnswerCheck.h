#pragma once
// "Сравнить с ответом…" of the list box's context menu: the list checked against an answer list read
// as "koord.txt" is read. Until the check is closed (Escape, or the menu item again) the picture
// shows the answer's figures that the list lacks and the list's that the answer lacks over the
// normal picture, the box marks the lines with mistakes, and the status bar shows the count and the
// mistake of the cursor's line. It follows the list as it is edited and drawn. Nothing of it goes
// into the list file or the settings.

#include "app/listbox/MistakeLineMarks.h"
#include "app/widgets/FailureBox.h"
#include "check/ListComparison.h"
#include "plot/CoordinateList.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QShortcut;
class QStatusBar;
class QWidget;

namespace skribel {

class CoordinateMemo;
class WindowDrawing;

class AnswerCheck final : public QObject {
public:
    // Adds the item to the box's context menu; redraw draws the picture anew. window owns this.
    AnswerCheck(QWidget& window, CoordinateMemo& memo, WindowDrawing& drawing, QStatusBar& statusBar,
                std::function<void()> redraw, ActionGuard guard);

    // Checks the list against the answer list file at path (the system's bytes) from now on; throws
    // the read's Failure, or the answer's own when it fails or draws nothing, and leaves the window
    // as it was.
    void open(const std::string& path);
    // Gives back the picture, the box and the status bar without the check.
    void close();
    bool isOpen() const { return answer_.has_value(); }

    // The comparison of the last drawing, while the check is open and the list has been drawn.
    const ListComparison* comparison() const { return comparison_ ? &*comparison_ : nullptr; }
    // The status bar's words of the check.
    QString statusText() const;
    QAction* action() const { return action_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The comparison at scale s, made again once the list, the separator or the scale changed.
    const ListComparison& comparisonAt(std::int32_t s);
    void askAndOpen();
    void showCount();

    QWidget& window_;
    CoordinateMemo& memo_;
    WindowDrawing& drawing_;
    std::function<void()> redraw_;
    ActionGuard guard_;
    QAction* action_;
    QShortcut* escape_;
    QLabel* count_;
    MistakeLineMarks marks_;
    QString lastFolder_;

    std::string answerBytes_; // parsed again when the decimal separator changes
    std::optional<CoordinateList> answer_;
    std::optional<ListComparison> comparison_;
    std::int32_t comparedScale_ = 0;
    bool listChanged_ = true;
};

} // namespace skribel
