#include "app/tools/AnswerCheck.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ListFiles.h"
#include "app/widgets/LongWork.h"
#include "app/picture/WindowDrawing.h"
#include "check/MistakeWording.h"
#include "plot/ListBytesParse.h"
#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "store/CoordinateListFile.h"
#include "text/Failure.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace skribel {

AnswerCheck::AnswerCheck(QWidget& window, CoordinateMemo& memo, WindowDrawing& drawing, StatusLine& status,
                         std::function<void()> redraw, ActionGuard guard)
    : QObject(&window), window_(window), memo_(memo), drawing_(drawing), redraw_(std::move(redraw)),
      guard_(std::move(guard)), marks_(memo) {
    action_ = new QAction(QStringLiteral("Сравнить с ответом…"), this);
    action_->setCheckable(true);
    connect(action_, &QAction::triggered, this, [this] {
        if (isOpen()) {
            close();
        } else {
            askAndOpen();
        }
        action_->setChecked(isOpen());
    });
    memo.addContextAction(action_);

    // The box takes Escape for itself, so it is watched there; the shortcut serves the rest of the window.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window, [this] { close(); });
    escape_->setEnabled(false);
    memo.installEventFilter(this);

    count_ = new QLabel(&window);
    status.addPermanent(*count_);
    count_->hide();

    const auto changed = [this] { listChanged_ = true; };
    connect(&memo, &CoordinateMemo::textReplaced, this, changed);
    connect(&memo, &CoordinateMemo::linesChanged, this, changed);
    connect(&memo, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (comparison_) count_->setText(statusText());
    });
}

void AnswerCheck::open(const std::string& path) {
    const std::int32_t s = drawing_.lastPlane() ? drawing_.lastPlane()->s : ParseIntegerText(drawing_.grid.scale);
    // An answer of a million lines takes seconds to read, parse and compare: that is done on another
    // thread, as a save of a worksheet is, with the list as it is now, so the window goes on painting
    // and the first drawing of the check finds the comparison made.
    struct Opened {
        std::string bytes;
        CoordinateList answer;
        std::optional<ListComparison> comparison;
    };
    auto list = std::make_shared<const CoordinateList>(drawing_.list());
    std::optional<Opened> opened =
        longWorkResult<Opened>(window_, QStringLiteral("Список сравнивается с ответом…"), [path, list, s] {
            CoordinateListFile file; // a reader of its own, as an opened list has
            std::string bytes = file.loadListBytesFrom(path, CoordinateListFile::WhenMissing::Fails);
            CoordinateList answer = parseListBytes(bytes);
            // The answer must be usable before anything changes: one that fails or draws nothing is refused.
            compareLists(answer, CoordinateList(), s);
            std::optional<ListComparison> comparison;
            try {
                comparison = compareLists(answer, *list, s);
            } catch (const Failure&) {
                // The list's own failure: the drawing shows it, as it would without the check.
            }
            return Opened{std::move(bytes), std::move(answer), std::move(comparison)};
        });
    if (!opened) return;
    answerBytes_ = std::move(opened->bytes);
    answer_ = std::move(opened->answer);
    comparison_.reset();
    if (opened->comparison && list->decimalSeparator() == answer_->decimalSeparator()) {
        takeComparison(std::move(*opened->comparison), s);
    }
    drawing_.comparison = [this](std::int32_t scale) -> const ListComparison& { return comparisonAt(scale); };
    escape_->setEnabled(true);
    action_->setChecked(true);
    redraw_();
}

void AnswerCheck::close() {
    if (!isOpen()) return;
    drawing_.comparison = nullptr;
    answer_.reset();
    answerBytes_.clear();
    comparison_.reset();
    marks_.remove();
    count_->hide();
    count_->clear();
    escape_->setEnabled(false);
    action_->setChecked(false);
    redraw_();
}

const ListComparison& AnswerCheck::comparisonAt(std::int32_t s) {
    if (answer_->decimalSeparator() != DecimalSeparator) answer_ = parseListBytes(answerBytes_);
    const CoordinateList& list = drawing_.list();
    if (comparison_ && !listChanged_ && s == comparedScale_ && list.decimalSeparator() == answer_->decimalSeparator())
        return *comparison_;
    takeComparison(compareLists(*answer_, list, s,
                                [this](std::size_t line) { return memo_.lineText(line, ListLines::kLineLimit); }),
                   s);
    return *comparison_;
}

void AnswerCheck::takeComparison(ListComparison comparison, std::int32_t s) {
    comparison_ = std::move(comparison);
    comparedScale_ = s;
    listChanged_ = false;
    std::vector<std::size_t> lines;
    for (const Mistake& mistake : comparison_->mistakes)
        if (lines.empty() || lines.back() != mistake.line) lines.push_back(mistake.line);
    marks_.mark(lines);
    showCount();
}

QString AnswerCheck::statusText() const {
    if (!comparison_) return {};
    QString text = QString::fromStdU16String(summaryText(comparison_->right, comparison_->total, comparison_->extra));
    const auto line = static_cast<std::size_t>(memo_.SendScintilla(
        QsciScintillaBase::SCI_LINEFROMPOSITION, memo_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    const auto [first, last] =
        std::equal_range(comparison_->mistakes.begin(), comparison_->mistakes.end(), Mistake{line, {}, {}},
                         [](const Mistake& a, const Mistake& b) { return a.line < b.line; });
    // A line may hold hundreds of thousands of mistakes; the bar, laid out at every cursor move, shows
    // the first few and how many more there are.
    const auto shown = std::min<std::ptrdiff_t>(last - first, kMistakesShown);
    for (auto mistake = first; mistake != first + shown; ++mistake)
        text += (mistake == first ? QStringLiteral(" · строка %1: ").arg(line + 1) : QStringLiteral("; ")) +
                QString::fromStdU16String(mistake->text);
    if (last - first > shown) text += QStringLiteral(" и ещё %1").arg(last - first - shown);
    return text;
}

void AnswerCheck::showCount() {
    count_->setText(statusText());
    count_->show();
}

void AnswerCheck::askAndOpen() {
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path = askForList(&window_, QStringLiteral("Сравнить с ответом"), folder, QFileDialog::AcceptOpen);
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    guard_([this, &path] { open(QFile::encodeName(path).toStdString()); });
}

bool AnswerCheck::eventFilter(QObject* watched, QEvent* event) {
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
    if (!escape || !isOpen()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) close();
    event->accept();
    return true;
}

} // namespace skribel
