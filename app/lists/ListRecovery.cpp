#include "app/lists/ListRecovery.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/FailureBox.h"
#include "plot/ListBytes.h"
#include "store/FileError.h"
#include "store/FileSystem.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace skribel {

namespace {

// The number of lines of a list's text: none for an empty one.
std::size_t lineCount(std::u16string_view text) {
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

QString pathText(const std::string& path) { return QString::fromLocal8Bit(path.data(), qsizetype(path.size())); }

std::string listFileOf(const std::string& folder) { return folder + kCoordinateListFileName; }

} // namespace

QString recoveryQuestion(std::size_t lines, const QDateTime& madeAt) {
    // "из 1 строки", "из 21 строки", but "из 11 строк", "из 5 строк".
    const bool singular = lines % 10 == 1 && lines % 100 != 11;
    const QString made = madeAt.isValid()
                             ? QStringLiteral(", сохранённый %1").arg(madeAt.toString(QStringLiteral("dd.MM.yyyy в HH:mm:ss")))
                             : QString();
    return QStringLiteral("Прошлый запуск программы завершился без сохранения. Восстановить его список из %1 %2%3?")
        .arg(lines)
        .arg(singular ? QStringLiteral("строки") : QStringLiteral("строк"))
        .arg(made);
}

ListRecovery::ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter, Tell tell,
                           QObject* parent)
    : QObject(parent), memo_(memo), programFolder_(programFolder),
      run_(std::move(programFolder), listSourceOf(listFileOf(programFolder_))),
      fileAtLoad_(listSourceOf(kCoordinateListFileName)), presenter_(presenter), tell_(std::move(tell)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] { keepNow(); });
    const auto typed = [this] {
        copyBehind_ = true;
        pause_.start();
    };
    connect(memo_, &CoordinateMemo::linesChanged, this, typed);
    connect(memo_, &CoordinateMemo::textReplaced, this, typed);
}

void ListRecovery::offer() {
    StartFindings found = run_.lookAtStart(listSourceOf(listFileOf(programFolder_)));
    QStringList words;
    if (found.otherRuns > 0) {
        words << QStringLiteral("Этот список уже открыт в другом окне программы: сохранится то, что закроют последним.");
    }
    for (const std::string& path : found.tooLarge) {
        words << QStringLiteral("Копия списка больше, чем вмещает список, и отложена: %1.").arg(pathText(path));
    }
    for (const std::string& path : found.otherSource) {
        words << QStringLiteral("Копия списка сделана с прежнего koord.txt и не предложена, она отложена: %1.")
                     .arg(pathText(path));
    }
    for (const auto& [path, reason] : found.unreadable) {
        words << QStringLiteral("Копию списка %1 не прочитать (%2), она оставлена как есть.")
                     .arg(pathText(path), QString::fromStdU16String(reason));
    }
    if (!words.isEmpty()) tell_(words.join(u' '));

    // Only a copy needs the box's text: without one the box need not take its bytes before the first
    // picture, and a copy is compared with the bytes as they stand, not with a text made of them.
    for (LeftCopy& left : found.offers) {
        const std::u16string& text = left.content.text;
        if (holdsListText(memo_->memoBytes(), text)) {
            left.remove();
            continue;
        }
        const std::optional<bool> restore = presenter_.confirm(
            recoveryQuestion(lineCount(text), QDateTime::fromMSecsSinceEpoch(left.content.madeAtMs)));
        if (!restore) return; // the session ended before the answer: ask again next time
        if (*restore) {
            memo_->replaceTextUndoably(text);
            restored_.push_back(std::move(left));
            return; // the older copies wait for the next start
        }
        left.remove();
    }
}

void ListRecovery::keepNow() {
    pause_.stop();
    copyBehind_ = false;
    if (memo_->differsFromLoad()) {
        tellKeeping(run_.keep(memo_->memoText()));
    } else {
        run_.copy().remove();
    }
}

void ListRecovery::saveAtEnd(const std::function<void()>& save) {
    // The pause's timer cannot fire while a long save runs: a kill then must find the latest typing.
    if (copyBehind_) keepNow();
    pause_.stop();
    // Another run saved the file since this one read it: what that run saved is kept, not lost.
    std::optional<std::u16string> replaced;
    if (const ListSource now = listSourceOf(kCoordinateListFileName); now.exists && now != fileAtLoad_) {
        try {
            replaced = decodeCoordinateList(FileSystem::real().readAll(kCoordinateListFileName));
        } catch (const FileError&) {
        }
    }
    save();
    if (replaced && *replaced != memo_->memoText()) {
        run_.keepForNextStart(*replaced, listSourceOf(listFileOf(programFolder_)));
    }
    run_.copy().remove();
    for (const LeftCopy& left : restored_) left.remove();
}

void ListRecovery::tellKeeping(const KeepOutcome& outcome) {
    if (keeping_ == outcome.kept) return;
    const bool first = !keeping_.has_value();
    keeping_ = outcome.kept;
    if (outcome.kept) {
        if (!first) tell_(QStringLiteral("Копия набранного списка снова сохраняется."));
        return;
    }
    const QString reason = outcome.reason.empty()
                               ? QStringLiteral("нет папки для неё: не заданы HOME и XDG_STATE_HOME")
                               : QString::fromStdU16String(outcome.reason);
    tell_(QStringLiteral("Набранное не защищено: копию списка не сохранить в папке состояния (%1).").arg(reason));
}

} // namespace skribel
