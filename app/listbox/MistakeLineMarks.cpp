#include "app/listbox/MistakeLineMarks.h"

#include <QColor>

#include <algorithm>

namespace skribel {

namespace {

using Sci = QsciScintillaBase;

// The component's marker that draws the marks; the failing line's mark is an indicator, so the two
// show together on a failing line.
constexpr int kMistakeMarker = 20;

} // namespace

MistakeLineMarks::MistakeLineMarks(QsciScintillaBase& box) : box_(box) {}

void MistakeLineMarks::mark(const std::vector<std::size_t>& lines) {
    remove();
    box_.SendScintilla(Sci::SCI_MARKERDEFINE, kMistakeMarker, Sci::SC_MARK_BACKGROUND);
    // The comparison's orange, lightened so that the text stays readable on it.
    box_.SendScintilla(Sci::SCI_MARKERSETBACK, kMistakeMarker, QColor(0xF7, 0xDB, 0x99));
    const auto last = static_cast<std::size_t>(std::max(0L, box_.SendScintilla(Sci::SCI_GETLINECOUNT) - 1));
    for (const std::size_t line : lines)
        box_.SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(std::min(line, last)), kMistakeMarker);
}

void MistakeLineMarks::remove() { box_.SendScintilla(Sci::SCI_MARKERDELETEALL, kMistakeMarker); }

bool MistakeLineMarks::marked(std::size_t index) const {
    return (box_.SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(index)) & (1L << kMistakeMarker)) != 0;
}

} // namespace skribel
