/*
 * Draws the failing line's mark as an indicator over that line's text and keeps the line's index
 * in line_, which follow() shifts as settled edits report their line spans. mark() removes any
 * older mark first, so at most one line carries it. remove() calls removed_ only when a mark
 * existed.
 */
#include "app/listbox/FailingLineMark.h"

#include <QColor>

#include <utility>

namespace skribel {

namespace {

using Sci = QsciScintillaBase;

// The component's indicator that draws the mark.
constexpr int kFailingLineIndicator = 8;

} // namespace

FailingLineMark::FailingLineMark(QsciScintillaBase& box, std::function<void()> removed)
    : box_(box), removed_(std::move(removed)) {}

void FailingLineMark::mark(std::size_t index) {
    remove();
    const auto line = static_cast<unsigned long>(index);
    const long start = box_.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long end = box_.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    box_.SendScintilla(Sci::SCI_INDICSETSTYLE, kFailingLineIndicator, Sci::INDIC_STRAIGHTBOX);
    box_.SendScintilla(Sci::SCI_INDICSETFORE, kFailingLineIndicator, QColor(Qt::red));
    box_.SendScintilla(Sci::SCI_INDICSETALPHA, kFailingLineIndicator, 70L);
    box_.SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, kFailingLineIndicator, 200L);
    box_.SendScintilla(Sci::SCI_INDICSETUNDER, kFailingLineIndicator, 1L);
    box_.SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFailingLineIndicator);
    // Fills from the line's start to its end, without the line ending, so an empty line gets a
    // fill of length zero.
    box_.SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
    line_ = index;
}

void FailingLineMark::remove() {
    if (!line_) return;
    line_.reset();
    box_.SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFailingLineIndicator);
    // Clears the indicator from the whole text, so the mark's current position need not be known.
    box_.SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, box_.SendScintilla(Sci::SCI_GETLENGTH));
    removed_();
}

void FailingLineMark::follow(std::size_t first, std::size_t removed, std::size_t added) {
    if (!line_ || *line_ < first) return;
    if (*line_ < first + removed) {
        remove();
        return;
    }
    *line_ = *line_ + added - removed;
}

} // namespace skribel
