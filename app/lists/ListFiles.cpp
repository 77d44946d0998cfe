#include "app/lists/ListFiles.h"

#include "app/listbox/CoordinateMemo.h"
#include "store/CoordinateListFile.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace skribel {

namespace {

const QString kListFilter = QStringLiteral("Списки координат (*.txt);;Все файлы (*)");

std::string systemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The first local file among dragged URLs, or an empty text when there is none.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

} // namespace

QString askForList(QWidget* parent, const QString& title, const QString& folder, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, folder, kListFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(QStringLiteral("список.txt"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

ListFiles::ListFiles(QWidget& window, CoordinateMemo& memo, ActionGuard guard)
    : QObject(&window), window_(window), memo_(memo), guard_(std::move(guard)) {
    auto* openAction = new QAction(QStringLiteral("Открыть список…"), this);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openAction, &QAction::triggered, this, [this] { askAndOpen(); });
    auto* saveAsAction = new QAction(QStringLiteral("Сохранить список как…"), this);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAsAction, &QAction::triggered, this, [this] { askAndSaveAs(); });
    window.addActions({openAction, saveAsAction});
    memo.addContextAction(openAction);
    memo.addContextAction(saveAsAction);
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    memo.viewport()->installEventFilter(this);
}

// A dragged file is taken before the box would take it as text. The box also follows a drag as it
// moves; the window only needs to take it on entering.
bool ListFiles::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool taken =
        type == QEvent::DragEnter || type == QEvent::Drop || (type == QEvent::DragMove && watched != &window_);
    if (!taken) return false;
    auto* drop = static_cast<QDropEvent*>(event); // the drag's entering and moving events are drop events too
    const QString file = droppedFile(drop->mimeData());
    if (file.isEmpty()) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) openGuarded(file);
    return true;
}

void ListFiles::open(const std::string& path) {
    // A reader of its own: the end-of-run save's guard of an unreadable "koord.txt" stays as it is.
    CoordinateListFile file;
    memo_.replaceBytesUndoably(file.loadListBytesFrom(path, CoordinateListFile::WhenMissing::Fails));
}

void ListFiles::saveAs(const std::string& path) const { CoordinateListFile().saveAs(path, memo_.memoText()); }

void ListFiles::openGuarded(const QString& path) {
    remember(path);
    guard_([this, &path] { open(systemPath(path)); });
}

void ListFiles::askAndOpen() {
    const QString path = askForList(&window_, QStringLiteral("Открыть список"), folder(), QFileDialog::AcceptOpen);
    if (!path.isEmpty()) openGuarded(path);
}

void ListFiles::askAndSaveAs() {
    const QString path =
        askForList(&window_, QStringLiteral("Сохранить список как"), folder(), QFileDialog::AcceptSave);
    if (path.isEmpty()) return;
    remember(path);
    guard_([this, &path] { saveAs(systemPath(path)); });
}

QString ListFiles::folder() const { return lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_; }

void ListFiles::remember(const QString& path) { lastFolder_ = QFileInfo(path).absolutePath(); }

} // namespace skribel
