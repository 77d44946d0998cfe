#include "app/Unit1.h"

#include "app/export/PictureExport.h"
#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ClipboardPoints.h"
#include "app/lists/ListFiles.h"
#include "app/lists/ListRecovery.h"
#include "app/pointing/KeyboardPointer.h"
#include "app/pointing/PictureDescription.h"
#include "app/pointing/PictureView.h"
#include "app/pointing/PlanePointer.h"
#include "app/tools/AnswerCheck.h"
#include "app/tools/PictureTracing.h"
#include "app/widgets/ExposeRepaint.h"
#include "app/widgets/FrameExtents.h"
#include "app/widgets/LabeledEdit.h"
#include "app/widgets/MenuKeys.h"
#include "app/widgets/PushButton.h"
#include "plot/GridSettings.h"
#include "plot/ListBytes.h"
#include "plot/NumberText.h"
#include "plot/WindowLayout.h"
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
#include <QWindow>

#include <algorithm>
#include <utility>

namespace skribel {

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

// Tahoma at these sizes is drawn as the classic desktop draws it, without anti-aliasing and by the
// font's own hinting: only so does the bold get its two-pixel stems, where smoothed outlines come out
// with the regular's one-pixel ones. A scaled screen (crisp false) has the pixels for smooth text.
QFont tahoma(int pixelHeight, bool crisp, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(crisp ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setHintingPreference(crisp ? QFont::PreferFullHinting : QFont::PreferDefaultHinting);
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
      presenter_(presenter), guard_(*this, presenter, [this](std::size_t index) { showFailingLine(index); }),
      drawNow_([this] { guard_.atOnce([this] { Button1Click(Button1); }); }) {
    buildLayout();
    try {
        JvFormStorage1.attach();
    } catch (const Failure&) {
        // Nothing can show it yet. The store reads the file again at the first show, before the
        // window becomes visible, and reports the failure there if it persists: one box, not two.
    }
    guard_.atOnce([this] { FormCreate(this); });
    recovery_ = new ListRecovery(
        Memo1, programFolder, presenter_, [this](const QString& text) { StatusBar1->showMessage(text); }, this);
}

TForm1::~TForm1() {
    JvFormStorage1.onDestroy();
    guard_.atOnce([this] { FormDestroy(this); });
    JvAppIniFileStorage1.dispose();
}

void TForm1::buildLayout() {
    setWindowTitle(QStringLiteral("Skribel"));
    applyFonts(); // the labels are sized by the window's font
    setBackgroundRole(QPalette::Button);
    // The window paints its own drawing area; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->addWidget(new QLabel(QString::fromUtf16(kCredits), StatusBar1), 1);

    Panel1 = raisedPanel(this);
    Memo1 = new CoordinateMemo(Panel1, [this](char16_t& key) { Memo1KeyPress(Memo1, key); });
    Memo1->setAccessibleName(QStringLiteral("Список координат"));
    Memo1->setAccessibleDescription(
        QStringLiteral("По строке на точку: x;y, например 12;10. Пустая строка переносит перо. "
                       "Окружность: x;y;радиус, например 12;10;5"));
    connect(Memo1, &CoordinateMemo::insertionRefused, this, [this] {
        StatusBar1->showMessage(
            QStringLiteral("Текст не вставлен: в списке не может быть больше %1 знаков")
                .arg(QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Memo1->capacity()))),
            kStatusMessageMs);
    });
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

    // The fields are named by their labels, the button and the check box by their texts.
    const GridSettings layout;
    leCX = new LabeledEdit(QStringLiteral("Центр X"), Panel2);
    leCX->place(13, 48, 56, 24);
    leCX->setText(QString::fromStdU16String(layout.centreX));
    leCX->setAccessibleDescription(QStringLiteral("Начало координат по горизонтали, в пикселях"));
    leCY = new LabeledEdit(QStringLiteral("Центр Y"), Panel2);
    leCY->place(81, 48, 56, 24);
    leCY->setText(QString::fromStdU16String(layout.centreY));
    leCY->setAccessibleDescription(QStringLiteral("Начало координат по вертикали, в пикселях"));
    leP1 = new LabeledEdit(QStringLiteral("Пикселей на  единицу координаты"), Panel2);
    leP1->place(13, 93, 71, 24);
    leP1->setText(QString::fromStdU16String(layout.scale));
    leP1->setAccessibleDescription(QStringLiteral("Сколько пикселей в одной единице координат"));

    Button1 = new PushButton(QStringLiteral("Нарисовать"), Panel2);
    Button1->setGeometry(77, 137, 127, 25);
    applyFonts();
    Button1->setAccessibleDescription(QStringLiteral("Рисует сетку и фигуры списка заново"));
    connect(Button1, &QPushButton::clicked, this, drawNow_);

    CheckBoxCnt = new QCheckBox(QStringLiteral("Автоцентровка"), Panel2);
    CheckBoxCnt->setGeometry(152, 52, 114, 17);
    CheckBoxCnt->setChecked(layout.autoCentre);
    CheckBoxCnt->setAccessibleDescription(
        QStringLiteral("Начало координат в середине рисунка; поля центра тогда не действуют"));
    connect(CheckBoxCnt, &QCheckBox::toggled, this,
            [this] { guard_.atOnce([this] { CheckBoxCntClick(CheckBoxCnt); }); });
    drawing_ = std::make_unique<WindowDrawing>(*Memo1);
    followGridFields();

    pictureExport_ = new PictureExport(*this, *drawing_, guard_.actionGuard());
    const auto showStatus = [this](const QString& text) { StatusBar1->showMessage(text, kStatusMessageMs); };
    clipboardPoints_ = new ClipboardPoints(*this, *Memo1, showStatus, guard_.actionGuard());
    listFiles_ = new ListFiles(*this, *Memo1, guard_.actionGuard());
    pictureTracing_ = new PictureTracing(*this, *Memo1, showStatus, drawNow_, guard_.actionGuard());
    answerCheck_ = new AnswerCheck(*this, *Memo1, *drawing_, *StatusBar1, drawNow_, guard_.actionGuard());
    planePointer_ = new PlanePointer(*this, *StatusBar1, *drawing_, {Panel1, StatusBar1});
    connect(planePointer_, &PlanePointer::pointClicked, this, &TForm1::addPoint);
    pictureView_ = new PictureView(*this, [this] {
        const QString picture =
            QString::fromStdU16String(pictureDescription(drawing_->lastPlane(), drawing_->list(), Memo1->markedLine()));
        const QString cross = keyboardPointer_->crossText();
        return cross.isEmpty() ? picture : QStringLiteral("Крест: %1. %2").arg(cross, picture);
    });
    keyboardPointer_ = new KeyboardPointer(*this, *pictureView_, *StatusBar1, *drawing_, [this](const QRect& part) {
        surface_.copyToScreen([this, &part] { repaint(part & drawingArea()); });
    });
    connect(keyboardPointer_, &KeyboardPointer::pointChosen, this, &TForm1::addPoint);
    // Clicking points stays the menu's last item.
    pictureExport_->addMenuAction(keyboardPointer_->toggleAction());
    pictureExport_->addMenuAction(planePointer_->clickAction());
    openContextMenusByKeyboard(*this);
    // The status bar's accessible name is its message, and the toolkit tells a listening screen
    // reader of each change itself.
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
    pictureView_->setGeometry(drawingArea());
}

void TForm1::followGridFields() {
    drawing_->grid = {leCX->text().toStdU16String(), leCY->text().toStdU16String(), leP1->text().toStdU16String(),
                      CheckBoxCnt->isChecked()};
    const auto follow = [this](LabeledEdit* field, std::u16string GridSettings::*text) {
        connect(field, &QLineEdit::textChanged, this,
                [this, text](const QString& now) { drawing_->grid.*text = now.toStdU16String(); });
    };
    follow(leCX, &GridSettings::centreX);
    follow(leCY, &GridSettings::centreY);
    follow(leP1, &GridSettings::scale);
}

void TForm1::showFirstTime() {
    // The native window exists from here on, still unmapped: its exposes can be watched, and the
    // window manager can be asked for its frame before the placement.
    create();
    new ExposeRepaint(*this);
    // Another screen may have another device pixel ratio, which the picture is drawn for.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        applyFonts();
        update(drawingArea());
    });
    JvFormStorage1.onShow();
    // Closed while the restore's failure box was open (the session ended): the run ends unseen.
    if (JvFormStorage1.closeGranted()) return;
    placeOnFirstShow();
    show();
    activateWindow();
    Memo1->setFocus(Qt::ActiveWindowFocusReason);
    recovery_->offer();
}

void TForm1::placeOnFirstShow() {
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
    Memo1->setMemoBytesWhenNeeded(listLoad_->listBytes());
    drawing_->memoList().adoptWhenReady(listLoad_->parse());
}

void TForm1::FormDestroy(QObject*) {
    // Unless the list reaches its file, its recovery copy stays, with the latest text.
    recovery_->saveAtEnd([this] { listLoad_->file().save(Memo1->memoText()); });
}

void TForm1::Button1Click(QObject*) {
    // During a paint the repainted part, which the paint copies to the screen; otherwise the whole
    // drawing area while it can be seen, which goes to the screen here, also what was drawn before a
    // failure.
    const bool inPaint = paintClip_.has_value();
    const QRect clip = inPaint ? *paintClip_ : (isVisible() ? drawingArea() : QRect());
    resizeSurface();
    RasterCanvas canvas = surface_.canvas(clip);
    // Outside a paint what was drawn goes to the screen at once, also what came before a failure.
    const auto showDrawn = qScopeGuard([this, inPaint, &clip] {
        if (!inPaint && !clip.isEmpty()) surface_.copyToScreen([this, &clip] { repaint(clip); });
        pictureView_->descriptionChanged();
    });
    drawing_->draw(canvas, size());
}

void TForm1::addPoint(const std::u16string& line, bool afterEmptyLine) {
    Memo1->appendLine(line, afterEmptyLine);
    drawNow_();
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
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From a control without a menu of its own, or from the picture: at the cross if there is one.
        pictureExport_->showMenu(mapToGlobal(keyboardPointer_->crossPosition().value_or(drawingArea().center())));
        return;
    }
    if (!drawingArea().contains(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    pictureExport_->showMenu(event->globalPos());
}

void TForm1::Memo1KeyPress(QObject*, char16_t& Key) {
    if (Key == u'.') Key = u',';
}

void TForm1::CheckBoxCntClick(QObject*) {
    drawing_->grid.autoCentre = CheckBoxCnt->isChecked();
    const bool enabled = !CheckBoxCnt->isChecked();
    leCX->setEnabled(enabled);
    leCY->setEnabled(enabled);
    Button1Click(Button1);
}

void TForm1::FormResize(QObject*) {
    resizeSurface();
    repaint();
}

void TForm1::FormPaint(QObject*) { Button1Click(Button1); }

void TForm1::applyFonts() {
    const bool crisp = devicePixelRatioF() <= 1;
    setFont(tahoma(13, crisp));
    if (Memo1 != nullptr) Memo1->setFont(tahoma(17, crisp));
    if (Button1 != nullptr) Button1->setFont(tahoma(13, crisp, true));
}

void TForm1::resizeSurface() {
    // A new device pixel ratio (the window moved to another screen) starts the buffer anew, so all
    // of it is drawn again, whatever part the paint at hand covers.
    const qreal ratio = pictureRatioOf(devicePixelRatioF());
    if (surface_.ratio() != ratio && !surface_.image().isNull()) update(drawingArea());
    surface_.resize(drawingArea().size(), ratio);
}

// --- events ----------------------------------------------------------------------------------------

void TForm1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().button());
    if (surface_.copying()) {
        surface_.paint(painter, event->rect());
        keyboardPointer_->paintCross(painter);
        return;
    }
    // The status bar paints no background of its own, so its repaints reach the window too; only a
    // paint that touches the drawing area draws.
    if (!event->region().intersects(drawingArea())) return;
    {
        const QScopedValueRollback clipOfPaint(paintClip_, std::optional(event->rect() & drawingArea()));
        guard_.afterEvent([this] {
            // Only the first picture goes before the box's text: a later one (the window manager's
            // map repaints it at once) would otherwise keep its scaled values while the box's bytes
            // still wait, one on top of the other.
            if (drawing_->hasDrawn()) Memo1->takeArrivingText();
            FormPaint(this);
        });
    }
    surface_.paint(painter, event->rect() & drawingArea());
    keyboardPointer_->paintCross(painter);
    // The box's text comes once this picture has reached the screen.
    if (Memo1->textArriving())
        QTimer::singleShot(0, this, [this] { guard_.atOnce([this] { Memo1->takeArrivingText(); }); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutDocked();
    guard_.afterEvent([this] { FormResize(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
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
        guard_.afterEvent([this] { FormResize(this); });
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

} // namespace skribel
