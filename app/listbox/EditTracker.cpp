/*
 * Records, before the component edits, where the edit goes and which lines it spans. After the
 * edit it compares line counts to tell settled_ which lines changed. expect() fills pending_ and
 * starts a zero-interval single-shot timer. settle() runs from that timer or from an earlier
 * caller, and it reports each expected edit at most once.
 */
#include "app/listbox/EditTracker.h"

#include <cassert>
#include <utility>

namespace skribel {

EditTracker::EditTracker(QsciScintillaBase& box, std::function<void(const SettledEdit&)> settled)
    : box_(box), settled_(std::move(settled)) {
    settleSoon_.setSingleShot(true);
    // With a zero interval the timer fires once the event loop runs again, which is after the
    // component has made the edit.
    settleSoon_.setInterval(0);
    QObject::connect(&settleSoon_, &QTimer::timeout, &box, [this] { settle(); });
}

long EditTracker::lineOf(long position) const {
    return box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

void EditTracker::expect(long position, long length, bool insertion) {
    assert(!pending_);
    const long firstLine = lineOf(position);
    // A deletion's last line is read now, while its bytes still exist.
    pending_ = PendingEdit{position,
                           length,
                           insertion,
                           firstLine,
                           insertion ? firstLine : lineOf(position + length),
                           box_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)};
    settleSoon_.start();
}

void EditTracker::settle() {
    if (!pending_) return;
    const PendingEdit edit = *std::exchange(pending_, std::nullopt);
    const long removed = edit.lastLine - edit.firstLine + 1;
    const long added = removed + box_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - edit.lineCountBefore;
    settled_({static_cast<std::size_t>(edit.position), static_cast<std::size_t>(edit.length), edit.insertion,
              static_cast<std::size_t>(edit.firstLine), static_cast<std::size_t>(removed),
              static_cast<std::size_t>(added)});
}

} // namespace skribel
