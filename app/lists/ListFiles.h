#pragma once
// Lists by name: "Открыть список…" (Ctrl+O) puts a chosen list file's text into the list box as one
// step that Ctrl+Z takes back, read as "koord.txt" is read; "Сохранить список как…" (Ctrl+Shift+S)
// writes the box's text to a chosen file as "koord.txt" is written. A local file dropped on the
// window or the box opens as one opened by name; dropped text goes into the box as text. The
// end-of-run save to "koord.txt" does not change.

#include "app/widgets/FailureBox.h"

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace skribel {

class CoordinateMemo;

// The path of a list file chosen in Qt's own dialog, in Russian like the rest of the window whatever
// the desktop's dialogs speak, to open or to save as "список.txt"; empty when none was chosen.
QString askForList(QWidget* parent, const QString& title, const QString& folder, QFileDialog::AcceptMode mode);

class ListFiles final : public QObject {
public:
    // Adds the two actions to window (its shortcuts) and to the box's context menu, and takes the
    // files dropped on either; window owns this.
    ListFiles(QWidget& window, CoordinateMemo& memo, ActionGuard guard);

    // The list file at path (the system's bytes) in place of the box's text; throws the read's
    // Failure and leaves the box as it was.
    void open(const std::string& path);
    // The box's text into the list file at path; throws the save's Failure.
    void saveAs(const std::string& path) const;
    // open(), from a path that Qt gives (a dialog's, a drop's), at the event's edge.
    void openGuarded(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askAndOpen();
    void askAndSaveAs();
    // Where the next dialog opens: the folder of the last list opened or saved, else home.
    QString folder() const;
    void remember(const QString& path);

    QWidget& window_;
    CoordinateMemo& memo_;
    ActionGuard guard_;
    QString lastFolder_;
};

} // namespace skribel
