#include "plot/CoordinateList.h"

#include "plot/MemoLines.h"
#include "plot/NumberText.h"
#include "text/Failure.h"

#include <algorithm>
#include <cmath>

namespace skribel {

namespace {

std::u16string_view trimmed(std::u16string_view line) {
    while (!line.empty() && line.front() <= u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() <= u' ') line.remove_suffix(1);
    return line;
}

// A piece's value as a double; a value that converts but lies beyond the double range fails here.
double pieceValue(std::u16string_view piece) {
    const double value = static_cast<double>(ParseDecimalText(piece));
    if (std::isinf(value)) throw Failure(u"Floating point overflow");
    return value;
}

} // namespace

CoordinateList::CoordinateList(std::u16string_view memoText) : decimalSeparator_(DecimalSeparator) {
    // Room for a figure a line, so that a list of a million lines is not copied while it grows; a
    // figure takes at least four units ("1;1" and a break), which bounds it for a text of empty lines.
    const std::size_t lineCount = static_cast<std::size_t>(std::count(memoText.begin(), memoText.end(), u'\n')) + 1;
    figures_.reserve(std::min(lineCount, memoText.size() / 4 + 1));
    MemoLines lines(memoText);
    bool penUp = true;
    std::u16string_view line;
    try {
        while (lines.next(line)) {
            line = trimmed(line);
            if (line.empty()) {
                penUp = true;
                continue;
            }
            const std::size_t firstSemicolon = line.find(u';');
            if (firstSemicolon == std::u16string_view::npos) continue;
            const std::u16string_view a = line.substr(0, firstSemicolon);
            const std::u16string_view rest = line.substr(firstSemicolon + 1);
            const std::size_t secondSemicolon = rest.find(u';');
            if (secondSemicolon == std::u16string_view::npos) {
                const double x = pieceValue(a);
                const double y = pieceValue(rest);
                figures_.push_back({penUp ? Figure::Kind::MoveTo : Figure::Kind::LineTo, x, y, 0.0});
                penUp = false;
            } else {
                const double x = pieceValue(a);
                const double y = pieceValue(rest.substr(0, secondSemicolon));
                const double r = pieceValue(rest.substr(secondSemicolon + 1));
                figures_.push_back({Figure::Kind::Circle, x, y, r});
            }
        }
    } catch (const Failure& failure) {
        failure_ = failure.message();
    }
}

void CoordinateListCache::setText(std::u16string memoText) {
    text_ = std::move(memoText);
    list_.reset();
}

const CoordinateList& CoordinateListCache::parsed() {
    if (!list_ || list_->decimalSeparator() != DecimalSeparator) list_.emplace(text_);
    return *list_;
}

} // namespace skribel
