/*
 * Keyboard pointing, switched by F6: while it is on, node_ holds a grid node in plane coordinates,
 * placed on the picture through the last drawing's plane (origin cx, cy and scale s). Event
 * filters on the picture and the window move the node with the arrow keys or a click, send Enter
 * as a list line through pointChosen, and end pointing on Escape, Tab, a lasting loss of focus or
 * a click off the picture. Each move shows the node's text in the status bar and has the old and
 * new cross rectangles shown again through showAgain_. start needs a drawn plane with a nonzero
 * scale, and every later step reads that plane anew.
 */
#include "app/pointing/KeyboardPointer.h"

#include "app/picture/WindowSurface.h"
#include "app/pointing/PictureView.h"
#include "plot/NumberText.h"
#include "plot/PlanePoint.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QWidget>

#include <cmath>
#include <limits>
#include <utility>

namespace skribel {

namespace {

// Ctrl with an arrow moves five nodes, or as many as still keep the cross in view.
constexpr int kCtrlSteps = 5;
constexpr int kArm = 9; // from the centre to an arm's end
constexpr int kGap = 3; // the node itself stays visible between the arms
// Only the refusal in start times out; the node's own text stays until leave clears it.
constexpr int kStatusMessageMs = 5000;
const QColor kCrossColour(0, 0, 255); // none of the picture's four

// The node nearest to a plane value, or nothing for one beyond the grid's reach.
std::optional<std::int64_t> nearestNode(double value) {
    // Below 1e15 a double still holds whole numbers exactly and llround stays within int64;
    // anything larger or non-finite is out of reach.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return std::nullopt;
    return std::llround(value);
}

} // namespace

KeyboardPointer::KeyboardPointer(QWidget& window, PictureView& picture, QStatusBar& statusBar, WindowDrawing& drawing,
                                 std::function<void(const QRect&)> showAgain)
    : QObject(&window), window_(window), picture_(picture), statusBar_(statusBar), drawing_(drawing),
      showAgain_(std::move(showAgain)) {
    toggleAction_ = new QAction(QStringLiteral("Указывать с клавиатуры"), this);
    toggleAction_->setCheckable(true);
    toggleAction_->setShortcut(QKeySequence(Qt::Key_F6));
    // start and leave both set the checked state themselves, so it matches pointing() even when
    // start refuses.
    connect(toggleAction_, &QAction::triggered, this, [this] { pointing() ? leave(true) : start(); });
    window.addAction(toggleAction_);
    picture.installEventFilter(this);
    window.installEventFilter(this);
}

void KeyboardPointer::start() {
    const std::optional<PlaneValues> plane = drawing_.lastPlane();
    // A zero scale would divide by zero when a pixel is turned into a node and would put every
    // node on one pixel.
    if (!plane || plane->s == 0) {
        toggleAction_->setChecked(false);
        statusBar_.showMessage(QStringLiteral("Указывать нечего: сетка не нарисована"), kStatusMessageMs);
        return;
    }
    node_ = startNode(*plane);
    toggleAction_->setChecked(true);
    QWidget* focused = QApplication::focusWidget();
    // The focus is remembered only when it is inside this window, so that leave can give it back.
    focusBefore_ = focused != nullptr && window_.isAncestorOf(focused) ? focused : nullptr;
    picture_.setFocus(Qt::OtherFocusReason);
    // nullopt because there is no earlier cross to erase.
    nodeChanged(std::nullopt);
}

void KeyboardPointer::leave(bool focusBack) {
    if (!pointing()) return;
    // Taken before node_ is reset, since crossRect needs the node.
    const std::optional<QRect> before = crossRect();
    node_.reset();
    toggleAction_->setChecked(false);
    // The status bar is cleared only while it still shows the node's text, so any message shown
    // since then stays.
    if (!shown_.isEmpty() && statusBar_.currentMessage() == shown_) statusBar_.clearMessage();
    shown_.clear();
    picture_.descriptionChanged();
    if (before) showAgain_(*before);
    // After a FocusOut (focusBack false), or when the picture no longer has the focus, the focus
    // has already gone elsewhere and is left there.
    if (!focusBack || !picture_.hasFocus()) return;
    if (focusBefore_ && focusBefore_->isEnabled() && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::OtherFocusReason);
    else
        picture_.clearFocus();
}

bool KeyboardPointer::eventFilter(QObject* watched, QEvent* event) {
    // While not pointing the filter lets every event through.
    if (!pointing()) return false;
    if (watched == &picture_) {
        if (event->type() == QEvent::KeyPress) return handleKey(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) {
            // A menu or another window takes the focus only for a while.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) leave(false);
        }
        return false;
    }
    if (watched == &window_ && event->type() == QEvent::MouseButtonPress) {
        const QPoint at =
            pictureLogicalPixel(static_cast<QMouseEvent*>(event)->position(), window_.devicePixelRatioF());
        const std::optional<PlaneValues> plane = drawing_.lastPlane();
        // A click off the drawing area ends pointing, and the click still goes on to its widget.
        if (!drawingAreaOf(window_.size()).contains(at) || !plane || plane->s == 0) {
            leave(true);
            return false;
        }
        // On the picture the cross follows the click.
        const auto x = nearestNode(static_cast<double>(at.x() - plane->cx) / plane->s);
        const auto y = nearestNode(static_cast<double>(plane->cy - at.y()) / plane->s);
        // A click whose node is out of reach leaves the cross where it was.
        if (x && y) {
            const std::optional<QRect> before = crossRect();
            node_ = Node{*x, *y};
            nodeChanged(before);
        }
    }
    return false;
}

bool KeyboardPointer::handleKey(const QKeyEvent& key) {
    // The keypad flag is dropped, so Ctrl with a keypad arrow also moves five nodes; any other set
    // of modifiers moves one node.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const int steps = modifiers == Qt::ControlModifier ? kCtrlSteps : 1;
    switch (key.key()) {
    case Qt::Key_Left: move(-1, 0, steps); return true;
    case Qt::Key_Right: move(1, 0, steps); return true;
    case Qt::Key_Up: move(0, -1, steps); return true;
    case Qt::Key_Down: move(0, 1, steps); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // node_ is set here, for the filter only handles keys while pointing; Shift with Enter
        // sets pointChosen's second argument.
        emit pointChosen(listLineOf(PlanePoint{node_->x, node_->y, 1}, DecimalSeparator),
                         modifiers == Qt::ShiftModifier);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    // Tab is consumed, and the focus goes back to the widget it came from rather than along the
    // tab chain.
    case Qt::Key_Backtab: leave(true); return true;
    default: return false;
    }
}

void KeyboardPointer::move(int dx, int dy, int steps) {
    const std::optional<PlaneValues> plane = drawing_.lastPlane();
    if (!plane || plane->s == 0) return;
    // With a negative scale the plane runs the other way on screen; the sign keeps each arrow
    // moving the cross in its own direction on screen.
    const int sign = plane->s > 0 ? 1 : -1;
    const QRect area = drawingAreaOf(window_.size());
    // The farthest step whose pixel lies in the drawing area wins: at three nodes from the edge,
    // Ctrl+Right moves three. When no step fits, the cross stays.
    for (int n = steps; n > 0; --n) {
        const Node next{node_->x + sign * dx * n, node_->y - sign * dy * n};
        const std::optional<QPoint> at = pixelOf(next);
        if (!at || !area.contains(*at)) continue;
        const std::optional<QRect> before = crossRect();
        node_ = next;
        nodeChanged(before);
        return;
    }
}

KeyboardPointer::Node KeyboardPointer::startNode(const PlaneValues& plane) {
    const QRect area = drawingAreaOf(window_.size());
    const CoordinateList& list = drawing_.list();
    // Only the lines before the first failing one are read, from the last backwards; lines that
    // are not points are skipped.
    for (std::size_t line = list.firstFailingLine(); line-- > 0;) {
        if (list.kind(line) != LineKind::Point) continue;
        const double* values = list.values(line);
        const auto x = nearestNode(values[0]);
        const auto y = nearestNode(values[1]);
        if (x && y) {
            const std::optional<QPoint> at = pixelOf({*x, *y});
            if (at && area.contains(*at)) return {*x, *y};
        }
        // Only the last point line is tried: if its node is out of reach or out of view, the
        // search goes on to the origin.
        break; // only the last point counts
    }
    const std::optional<QPoint> origin = pixelOf({0, 0});
    if (origin && area.contains(*origin)) return {0, 0};
    // The origin out of view: the node nearest the middle of the picture.
    const QPoint middle = area.center();
    // value_or(0) gives 0 for a middle whose node is out of reach.
    return {nearestNode(static_cast<double>(middle.x() - plane.cx) / plane.s).value_or(0),
            nearestNode(static_cast<double>(plane.cy - middle.y()) / plane.s).value_or(0)};
}

std::optional<QPoint> KeyboardPointer::pixelOf(const Node& node) const {
    const std::optional<PlaneValues> plane = drawing_.lastPlane();
    if (!plane) return std::nullopt;
    const double x = plane->cx + static_cast<double>(node.x) * plane->s;
    const double y = plane->cy - static_cast<double>(node.y) * plane->s;
    // Half of int's range leaves room for the cross's arms around the pixel and keeps the cast to
    // int defined.
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    if (std::fabs(x) > limit || std::fabs(y) > limit) return std::nullopt;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

std::optional<QPoint> KeyboardPointer::crossPosition() const {
    if (!node_) return std::nullopt;
    const std::optional<QPoint> at = pixelOf(*node_);
    // A node off the drawing area, for instance after the window shrinks, has no cross to paint or
    // to show again.
    if (!at || !drawingAreaOf(window_.size()).contains(*at)) return std::nullopt;
    return at;
}

std::optional<QRect> KeyboardPointer::crossRect() const {
    const std::optional<QPoint> at = crossPosition();
    if (!at) return std::nullopt;
    // A square of 2 × 9 + 1 = 19 pixels centred on the node, covering all four arms.
    return QRect(*at - QPoint(kArm, kArm), QSize(2 * kArm + 1, 2 * kArm + 1));
}

QString KeyboardPointer::crossText() const {
    if (!node_) return {};
    return QString::fromStdU16String(pointerText(PlanePoint{node_->x, node_->y, 1}, DecimalSeparator));
}

void KeyboardPointer::nodeChanged(const std::optional<QRect>& before) {
    shown_ = crossText();
    statusBar_.showMessage(shown_);
    picture_.descriptionChanged();
    const std::optional<QRect> after = crossRect();
    // A null QRect adds nothing to the union, so a cross that appears or vanishes shows only the
    // rectangle it has.
    const QRect changed = before.value_or(QRect()) | after.value_or(QRect());
    if (!changed.isEmpty()) showAgain_(changed);
}

void KeyboardPointer::paintCross(QPainter& painter) const {
    const std::optional<QPoint> at = crossPosition();
    if (!at) return;
    // In device pixels, as the picture draws its grid: each arm one pen thick, lying on the device
    // pixels of the node's grid line, so at a fractional ratio the cross is neither thicker than the
    // grid nor beside it.
    const double ratio = pictureRatioOf(painter.device()->devicePixelRatioF());
    // Takes device-pixel edges and divides them by the ratio into the painter's logical
    // coordinates.
    const auto fill = [&](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        painter.fillRect(QRectF(static_cast<qreal>(left) / ratio, static_cast<qreal>(top) / ratio,
                                static_cast<qreal>(right - left) / ratio, static_cast<qreal>(bottom - top) / ratio),
                         kCrossColour);
    };
    const auto edge = [ratio](std::int64_t x) { return deviceLength(x, ratio); };
    const std::int64_t thickness = penThickness(ratio);
    const int x = at->x();
    const int y = at->y();
    const std::int64_t column = penStart(x, ratio);
    const std::int64_t row = penStart(y, ratio);
    painter.save();
    // Antialiasing is off so that the fractional logical rectangles fill whole device pixels
    // without blending.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With kArm 9 and kGap 3 the left arm covers x - 9 to x - 3 and the right arm x + 3 to x + 9,
    // leaving x - 2 to x + 2 open around the node; the vertical arms do the same.
    fill(edge(x - kArm), row, edge(x - kGap + 1), row + thickness);
    fill(edge(x + kGap), row, edge(x + kArm + 1), row + thickness);
    fill(column, edge(y - kArm), column + thickness, edge(y - kGap + 1));
    fill(column, edge(y + kGap), column + thickness, edge(y + kArm + 1));
    painter.restore();
}

} // namespace skribel
