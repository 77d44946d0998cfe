#pragma once
// The form unit: the main window TForm1 with every control of its layout, and its handlers.
// The handlers only wire controls to the core; the picture, the files and the settings live there.

#include "app/export/PictureExport.h"
#include "app/picture/WindowDrawing.h"
#include "app/picture/WindowSurface.h"
#include "app/widgets/FailureBox.h"
#include "app/widgets/HandlerGuard.h"
#include "store/FormStorage.h"
#include "store/IniFileStorage.h"
#include "store/ListLoad.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skribel {

class AnswerCheck;
class ClipboardPoints;
class CoordinateMemo;
class KeyboardPointer;
class LabeledEdit;
class ListFiles;
class PictureTracing;
class ListRecovery;
class PictureView;
class PlanePointer;

class TForm1 : public QWidget, private StoredForm {
public:
    // programFolder ends with "/": where the program's two files are read (and settings written). It
    // is the system's bytes, which need not be UTF-8, so it never passes through QString. listLoad:
    // the load of that folder's list, started before the window; without it the window starts one.
    TForm1(std::string programFolder, FailurePresenter& presenter, std::unique_ptr<ListLoad> listLoad = nullptr);
    ~TForm1() override;

    // The show of Start: restore, placement on the available screen, visible and active, Memo1
    // focused; the first paint follows.
    void showFirstTime();

    // Controls, in the layout's declaration order. The window owns them.
    QStatusBar* StatusBar1;
    QFrame* Panel1;
    CoordinateMemo* Memo1 = nullptr;
    QFrame* Panel2;
    QFrame* Panel3;
    QLabel* Label1;
    QLabel* Label2;
    LabeledEdit* leCX;
    LabeledEdit* leCY;
    LabeledEdit* leP1;
    FormStorage JvFormStorage1;
    IniFileStorage JvAppIniFileStorage1;
    QPushButton* Button1 = nullptr;
    QCheckBox* CheckBoxCnt;

    void FormDestroy(QObject* Sender);
    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Memo1KeyPress(QObject* Sender, char16_t& Key);
    void CheckBoxCntClick(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormPaint(QObject* Sender);

    // The picture as it stands on the window's persistent surface (the drawing area).
    const QImage& surfaceImage() const { return surface_.image(); }

    // The picture's way out of the window: its context menu, saving and copying.
    const PictureExport& pictureExport() const { return *pictureExport_; }
    // Memo1's import of the points that the clipboard's text holds.
    ClipboardPoints& clipboardPoints() const { return *clipboardPoints_; }
    // Lists opened and saved by name, and dropped list files.
    ListFiles& listFiles() const { return *listFiles_; }
    // "Список из картинки…" of Memo1's context menu.
    PictureTracing& pictureTracing() const { return *pictureTracing_; }
    // "Сравнить с ответом…" of Memo1's context menu.
    AnswerCheck& answerCheck() const { return *answerCheck_; }
    // "Ставить точки щелчком" of the picture's context menu.
    QAction* clickToAddPoints() const;
    // The picture for the keyboard and screen readers, and pointing at it from the keyboard (F6).
    PictureView* pictureView() const { return pictureView_; }
    KeyboardPointer& keyboardPointer() const { return *keyboardPointer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the settings store reads and sets.
    std::u16string formName() const override;
    std::u16string fieldText(StoredField field) const override;
    void setFieldText(StoredField field, std::u16string text) override;
    bool autoCentreChecked() const override;
    void setAutoCentreByProgram(bool checked) override;
    LabeledEdit* storedEdit(StoredField field) const;

    void buildLayout();
    // Keeps drawing_'s grid in step with the three fields (the check box's handler keeps its own).
    void followGridFields();
    void layOutDocked();
    QRect drawingArea() const { return drawingAreaOf(size()); }
    // Tahoma for the window, Memo1 and Button1 (those that exist yet), crisp at device pixel ratio 1.
    void applyFonts();
    // Sizes the picture's buffer to the drawing area at the window's device pixel ratio.
    void resizeSurface();
    void placeOnFirstShow();
    // A clicked point as Memo1's last line, then drawn.
    void addPoint(const std::u16string& line, bool afterEmptyLine);
    // After the failure box of list line `index` (from 0) closed: the line marked and in view.
    void showFailingLine(std::size_t index);

    std::unique_ptr<ListLoad> listLoad_; // the list file: read at the start, written at the end
    FailurePresenter& presenter_;
    HandlerGuard guard_;
    // Draw's click: the picture drawn now, a failure shown at once. Made once, for every control
    // and collaborator that draws.
    const std::function<void()> drawNow_;
    ListRecovery* recovery_ = nullptr; // made once the list is loaded
    WindowSurface surface_;
    // The repainted rectangle while a paint runs the drawing routine.
    std::optional<QRect> paintClip_;
    // What Draw draws from, Memo1's list among it, and what the last drawing left.
    std::unique_ptr<WindowDrawing> drawing_;
    PictureExport* pictureExport_;
    ClipboardPoints* clipboardPoints_;
    ListFiles* listFiles_;
    PictureTracing* pictureTracing_;
    AnswerCheck* answerCheck_;
    PlanePointer* planePointer_;
    PictureView* pictureView_ = nullptr;
    KeyboardPointer* keyboardPointer_ = nullptr;
    QString failingLineShown_; // the status bar's word of the marked line
};

} // namespace skribel
