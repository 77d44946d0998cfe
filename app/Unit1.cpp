#include "app/Unit1.h"

#include "app/ClipboardPoints.h"
#include "app/CoordinateMemo.h"
#include "app/ExposeRepaint.h"
#include "app/FrameExtents.h"
#include "app/LabeledEdit.h"
#include "app/ListFiles.h"
#include "app/ListRecovery.h"
#include "app/PictureExport.h"
#include "app/PlanePointer.h"
#include "app/PushButton.h"
#include "plot/GridSettings.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/WindowLayout.h"
#include "store/MemoBytes.h"
#include "text/Failure.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace skribel {

TForm1* Form1 = nullptr;

namespace {

constexpr int kPanel3Height = 94;
constexpr int kPanel2Height = 178;
constexpr int kBevel = 1;
constexpr int kStatusMessageMs = 5000;

const char16_t* const kLabel1Text = u"Координаты разделенные ; Пример: 12;10\n"
                                    u"Если надо не рисовать, а перенести перо,\n"
                                    u"то вставьте пустую строку\n"
                                    u"Для окружности укажите так: 12;10;5\n"
                                    u"где 5 будет радиус окружности";
const char16_t* const kCredits = u"Skribel — рисование фигур по координатам";

QFont tahoma(int pixelHeight, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFrame* raisedPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(kBevel);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Button);
    return panel;
}

} // namespace

TForm1::TForm1(std::string programFolder, FailurePresenter& presenter, std::unique_ptr<ListLoad> listLoad)
    : JvFormStorage1(*this, JvAppIniFileStorage1,
                     [this](const Failure& failure) { presenter_.present(failureBoxText(failure)); }),
      JvAppIniFileStorage1(programFolder),
      listLoad_(listLoad ? std::move(listLoad) : std::make_unique<ListLoad>(programFolder, DecimalSeparator)),
      programFolder_(std::move(programFolder)), presenter_(presenter) {
    Form1 = this;
    buildLayout();
    try {
        JvFormStorage1.attach();
    } catch (const Failure&) {
        // Nothing can show it yet. The store reads the file again at the first show, before the
        // window becomes visible, and reports the failure there if it persists: one box, not two.
    }
    runGuarded(FailureShown::AtOnce, [this] { FormCreate(this); });
    recovery_ = new ListRecovery(Memo1, programFolder_, presenter_, this);
}

TForm1::~TForm1() {
    JvFormStorage1.onDestroy();
    runGuarded(FailureShown::AtOnce, [this] { FormDestroy(this); });
    JvAppIniFileStorage1.dispose();
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::buildLayout() {
    setWindowTitle(QStringLiteral("Skribel"));
    setFont(tahoma(13));
    setBackgroundRole(QPalette::Button);
    // The window paints its own drawing area; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->addWidget(new QLabel(QString::fromUtf16(kCredits), StatusBar1), 1);

    Panel1 = raisedPanel(this);
    Memo1 = new CoordinateMemo(Panel1, [this](char16_t& key) { Memo1KeyPress(Memo1, key); });
    connect(Memo1, &CoordinateMemo::insertionRefused, this, [this] {
        StatusBar1->showMessage(
            QStringLiteral("Текст не вставлен: в списке не может быть больше %1 знаков")
                .arg(QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Memo1->capacity()))),
            kStatusMessageMs);
    });
    Memo1->setFont(tahoma(17));
    Panel2 = raisedPanel(Panel1);
    Panel3 = raisedPanel(Panel1);

    Label1 = new QLabel(QString::fromUtf16(kLabel1Text), Panel3);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Sized to its text; the layout's 252 x 80 is what "Tahoma" 13 needs, and a wider stand-in font
    // must not cut the instructions off.
    Label1->setGeometry(8, 3, std::max(252, Label1->sizeHint().width()), std::max(80, Label1->sizeHint().height()));
    Label2 = new QLabel(QStringLiteral("Настройки координатной сетки"), Panel2);
    Label2->move(13, 7);
    Label2->resize(Label2->sizeHint().width(), 16);

    const GridSettings layout;
    leCX = new LabeledEdit(QStringLiteral("Центр X"), Panel2);
    leCX->place(13, 48, 56, 24);
    leCX->setText(QString::fromStdU16String(layout.centreX));
    leCY = new LabeledEdit(QStringLiteral("Центр Y"), Panel2);
    leCY->place(81, 48, 56, 24);
    leCY->setText(QString::fromStdU16String(layout.centreY));
    leP1 = new LabeledEdit(QStringLiteral("Пикселей на  единицу координаты"), Panel2);
    leP1->place(13, 93, 71, 24);
    leP1->setText(QString::fromStdU16String(layout.scale));

    Button1 = new PushButton(QStringLiteral("Нарисовать"), Panel2);
    Button1->setGeometry(77, 137, 127, 25);
    Button1->setFont(tahoma(13, true));
    connect(Button1, &QPushButton::clicked, this,
            [this] { runGuarded(FailureShown::AtOnce, [this] { Button1Click(Button1); }); });

    CheckBoxCnt = new QCheckBox(QStringLiteral("Автоцентровка"), Panel2);
    CheckBoxCnt->setGeometry(152, 52, 114, 17);
    CheckBoxCnt->setChecked(layout.autoCentre);
    connect(CheckBoxCnt, &QCheckBox::toggled, this,
            [this] { runGuarded(FailureShown::AtOnce, [this] { CheckBoxCntClick(CheckBoxCnt); }); });
    memoList_.emplace(*Memo1);

    const ActionGuard guard = [this](const std::function<void()>& action) { runGuarded(FailureShown::AtOnce, action); };
    pictureExport_ = new PictureExport(*this,
                                       {[this] { return drawingArea().size(); },
                                        [this](Canvas& canvas) { drawCurrentPicture(canvas); },
                                        [this]() -> const CoordinateList& { return coordinateList(); },
                                        [this](std::size_t line) { failingListLine_ = line; }},
                                       guard);
    clipboardPoints_ = new ClipboardPoints(
        *this, *Memo1, [this](const QString& text) { StatusBar1->showMessage(text, kStatusMessageMs); }, guard);
    listFiles_ = new ListFiles(*this, *Memo1, guard);
    planePointer_ =
        new PlanePointer(*this, *StatusBar1, {[this] { return drawingArea(); }, [this] { return lastPlane_; }},
                         [this](const std::u16string& line, bool afterEmptyLine) { addPoint(line, afterEmptyLine); },
                         {Panel1, StatusBar1});
    pictureExport_->addMenuAction(planePointer_->clickAction());
    connect(Memo1, &CoordinateMemo::markRemoved, this, [this] {
        if (StatusBar1->currentMessage() == failingLineShown_) StatusBar1->clearMessage();
    });

    setTabOrder(Memo1, leCX);
    setTabOrder(leCX, leCY);
    setTabOrder(leCY, leP1);
    setTabOrder(leP1, Button1);
    setTabOrder(Button1, CheckBoxCnt);
    setTabOrder(CheckBoxCnt, Memo1);

    resize(kDesignedClientWidth, kDesignedClientHeight);
    layOutDocked();
}

void TForm1::layOutDocked() {
    const int w = width();
    const int h = height();
    StatusBar1->setGeometry(0, h - kStatusBarHeight, w, kStatusBarHeight);
    const int panelHeight = h - kStatusBarHeight;
    Panel1->setGeometry(w - kPanel1Width, 0, kPanel1Width, panelHeight);
    const int inner = kPanel1Width - 2 * kBevel;
    Panel3->setGeometry(kBevel, kBevel, inner, kPanel3Height);
    Panel2->setGeometry(kBevel, panelHeight - kBevel - kPanel2Height, inner, kPanel2Height);
    Memo1->setGeometry(kBevel, kBevel + kPanel3Height, inner, panelHeight - 2 * kBevel - kPanel3Height - kPanel2Height);
}

QRect TForm1::drawingArea() const {
    return QRect(0, 0, std::max(0, width() - kPanel1Width), std::max(0, height() - kStatusBarHeight));
}

void TForm1::showFirstTime() {
    // The native window exists from here on, still unmapped: its exposes can be watched, and the
    // window manager can be asked for its frame before the placement.
    create();
    new ExposeRepaint(*this);
    JvFormStorage1.onShow();
    // Closed while the restore's failure box was open (the session ended): the run ends unseen.
    if (closed_) return;
    placeOnFirstShow();
    show();
    activateWindow();
    Memo1->setFocus(Qt::ActiveWindowFocusReason);
    recovery_->offer();
}

void TForm1::placeOnFirstShow() {
    if (firstShowDone_) return;
    firstShowDone_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect workArea = screen->availableGeometry();
    const QRect desktop = screen->virtualGeometry();
    // Before the mapping Qt's frame geometry is the bare client area; the window manager says what
    // frame it will add.
    const std::optional<QMargins> frame = expectedFrameExtents(*windowHandle());
    const QSize outer = frame ? size().grownBy(*frame) : frameGeometry().size();
    const int left = std::max(workArea.x() + (workArea.width() - outer.width()) / 2, desktop.left());
    const int top = std::max(workArea.y() + (workArea.height() - outer.height()) / 2, desktop.top());
    if (frame) {
        // Placed by the client area, whose place the window manager keeps as given.
        setGeometry(QRect(QPoint(left + frame->left(), top + frame->top()), size()));
    } else {
        move(left, top);
    }
}

// --- handlers --------------------------------------------------------------------------------------

void TForm1::FormCreate(QObject*) {
    // The list is parsed on another core, and the first paint draws that parse, which is the one a
    // parse of the box's text would give; the box takes the same bytes once the picture is up, or
    // before that when anything reads or edits its text.
    Memo1->setMemoBytesWhenNeeded(listLoad_->memoBytes());
    memoList_->adoptWhenReady(listLoad_->parse());
}

void TForm1::FormDestroy(QObject*) {
    // Unless the list reaches its file, its recovery copy stays, with the latest text.
    auto keepCopy = qScopeGuard([this] { recovery_->keepNow(); });
    listLoad_->file().save(Memo1->memoText());
    keepCopy.dismiss();
    recovery_->discard();
}

void TForm1::Button1Click(QObject*) {
    // During a paint the repainted part, which the paint copies to the screen; otherwise the whole
    // drawing area while it can be seen, which goes to the screen here, also what was drawn before a
    // failure.
    const bool inPaint = paintClip_.has_value();
    const QRect clip = inPaint ? *paintClip_ : (isVisible() ? drawingArea() : QRect());
    surface_.resize(drawingArea().size());
    RasterCanvas canvas = surface_.canvas(clip);
    try {
        drawCurrentPicture(canvas);
    } catch (...) {
        if (!inPaint) showDrawn(clip);
        throw;
    }
    if (!inPaint) showDrawn(clip);
}

void TForm1::showDrawn(const QRect& clip) {
    if (clip.isEmpty()) return;
    const QScopedValueRollback copyOnly(blitting_, true);
    repaint(clip);
}

void TForm1::drawCurrentPicture(Canvas& canvas) {
    const GridSettings grid{leCX->text().toStdU16String(), leCY->text().toStdU16String(), leP1->text().toStdU16String(),
                            CheckBoxCnt->isChecked()};
    // The area as the client size gives it, not cut at 0 as drawingArea() is: auto-centring works
    // from the client size, also in a window narrower than the panel.
    DrawingProgress progress;
    const auto noteProgress = [this, &progress] {
        lastPlane_ = progress.planeDrawn ? std::optional(progress.plane) : std::nullopt;
    };
    try {
        drawPicture(planeSettingsFor(grid, width() - kPanel1Width, height() - kStatusBarHeight), coordinateList(),
                    canvas, &progress);
    } catch (const Failure&) {
        noteProgress();
        // Past the plane, what fails is a line of the list (its text, or a value too large to scale).
        if (progress.planeDrawn) failingListLine_ = progress.line;
        throw;
    }
    noteProgress();
}

void TForm1::addPoint(const std::u16string& line, bool afterEmptyLine) {
    Memo1->appendLine(line, afterEmptyLine);
    runGuarded(FailureShown::AtOnce, [this] { Button1Click(Button1); });
}

void TForm1::showFailingLine(std::size_t index) {
    if (index >= Memo1->lineCount()) return;
    Memo1->markFailingLine(index);
    failingLineShown_ = QStringLiteral("Строка %1").arg(index + 1);
    StatusBar1->showMessage(failingLineShown_);
}

QAction* TForm1::clickToAddPoints() const { return planePointer_->clickAction(); }

// --- the picture's and the list's context menus --------------------------------------------------

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (!drawingArea().contains(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    pictureExport_->showMenu(event->globalPos());
}

const CoordinateList& TForm1::coordinateList() { return memoList_->parsed(); }

void TForm1::Memo1KeyPress(QObject*, char16_t& Key) {
    if (Key == u'.') Key = u',';
}

void TForm1::CheckBoxCntClick(QObject*) {
    const bool enabled = !CheckBoxCnt->isChecked();
    leCX->setEnabled(enabled);
    leCY->setEnabled(enabled);
    Button1Click(Button1);
}

void TForm1::FormResize(QObject*) {
    surface_.resize(drawingArea().size());
    repaint();
}

void TForm1::FormPaint(QObject*) { Button1Click(Button1); }

// --- events ----------------------------------------------------------------------------------------

void TForm1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().button());
    if (blitting_) {
        painter.drawImage(event->rect(), surface_.image(), event->rect());
        return;
    }
    // The status bar paints no background of its own, so its repaints reach the window too; only a
    // paint that touches the drawing area draws.
    if (!event->region().intersects(drawingArea())) return;
    {
        const QScopedValueRollback clipOfPaint(paintClip_, std::optional(event->rect() & drawingArea()));
        runGuarded(FailureShown::LaterOnceUntilItChanges, [this] {
            // Only the first picture goes before the box's text: a later one (the window manager's
            // map repaints it at once) would otherwise keep its scaled values while the box's bytes
            // still wait, one on top of the other.
            if (pictureShown_) Memo1->takeArrivingText();
            FormPaint(this);
        });
    }
    pictureShown_ = true;
    painter.drawImage(event->rect() & drawingArea(), surface_.image(), event->rect() & drawingArea());
    // The box's text comes once this picture has reached the screen.
    if (Memo1->textArriving())
        QTimer::singleShot(0, this, [this] { runGuarded(FailureShown::AtOnce, [this] { Memo1->takeArrivingText(); }); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutDocked();
    runGuarded(FailureShown::LaterOnceUntilItChanges, [this] { FormResize(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    closed_ = true;
    JvFormStorage1.onCloseGranted();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        DecimalSeparator = decimalSeparatorFor(QLocale::system().decimalPoint().toStdU16String());
    QWidget::changeEvent(event);
    // Minimising and restoring count as size changes, so a restored window is drawn anew from the
    // texts as they are then. (Maximising changes the size and comes through resizeEvent.)
    if (event->type() == QEvent::WindowStateChange &&
        (isMinimized() || static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized)))
        runGuarded(FailureShown::LaterOnceUntilItChanges, [this] { FormResize(this); });
}

// --- what the settings store keeps ----------------------------------------------------------------

std::u16string TForm1::formName() const { return std::u16string(kFormName); }

LabeledEdit* TForm1::storedEdit(StoredField field) const {
    switch (field) {
    case StoredField::CentreX: return leCX;
    case StoredField::CentreY: return leCY;
    case StoredField::Scale: break;
    }
    return leP1;
}

std::u16string TForm1::fieldText(StoredField field) const { return storedEdit(field)->text().toStdU16String(); }

void TForm1::setFieldText(StoredField field, std::u16string text) {
    storedEdit(field)->setText(QString::fromStdU16String(text));
}

bool TForm1::autoCentreChecked() const { return CheckBoxCnt->isChecked(); }

void TForm1::setAutoCentreByProgram(bool checked) {
    {
        // The click handler runs below, directly, so that its failure reaches the store.
        const QSignalBlocker quiet(CheckBoxCnt);
        CheckBoxCnt->setChecked(checked);
    }
    CheckBoxCntClick(CheckBoxCnt);
}

// --- failures --------------------------------------------------------------------------------------

void TForm1::runGuarded(FailureShown shown, const std::function<void()>& handler) {
    QString text;
    failingListLine_.reset();
    try {
        handler();
        if (shown == FailureShown::LaterOnceUntilItChanges) lastPaintFailure_.clear();
        return;
    } catch (const Failure& failure) {
        text = failureBoxText(failure);
    } catch (...) {
        // Anything else (out of memory, for one) must not end the program inside Qt's event loop.
        text = failureBoxText(unexpectedFailureText(std::current_exception()));
    }
    const std::optional<std::size_t> line = std::exchange(failingListLine_, std::nullopt);
    const auto present = [this, text, line] {
        presenter_.present(text);
        if (line) showFailingLine(*line);
    };
    if (shown == FailureShown::AtOnce) {
        lastPaintFailure_ = text;
        present();
    } else if (text != lastPaintFailure_) {
        lastPaintFailure_ = text;
        // Not from inside the paint: the box runs an event loop of its own.
        QTimer::singleShot(0, this, present);
    }
}

} // namespace skribel
