#include "sheetimport/WorksheetImport.h"

#include "sheetimport/CopiedNumber.h"
#include "text/TextCase.h"

#include <algorithm>
#include <array>
#include <optional>

namespace skribel {

namespace {

constexpr std::array<std::u16string_view, 2> kStopWords = {u"stop", u"стоп"};

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

// The marks that join two points of one stroke on a printed sheet: dashes ("-", "–", "—", the minus
// sign) and arrows ("->", "=>", "→", "⇒", "⟶").
bool isJoiner(char16_t c) {
    return c == u'-' || c == u'>' || (c >= u'\u2010' && c <= u'\u2015') || c == u'\u2212' || c == u'\u2192' ||
           c == u'\u21D2' || c == u'\u27F6';
}

bool holdsJoiner(std::u16string_view text) { return std::any_of(text.begin(), text.end(), isJoiner); }

bool isLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'\u0400' && c <= u'\u04FF');
}

// What the text says, in order: a point to go to, or a pen lift.
struct Mark {
    std::optional<std::u16string> point; // "x;y"; none for a pen lift
};

class MarkCollector {
public:
    explicit MarkCollector(char16_t decimalSeparator) : separator_(decimalSeparator) {}

    void readLine(std::u16string_view line);
    std::vector<Mark>& marks() { return marks_; }

private:
    // The pair that left and right give when both are numbers, blanks at their ends dropped.
    std::optional<std::u16string> pairOf(std::u16string_view left, std::u16string_view right) const;
    std::optional<std::u16string> pairSplitAt(std::u16string_view text, std::size_t at, std::size_t length) const;
    std::optional<std::u16string> pairInParentheses(std::u16string_view content) const;
    std::optional<std::u16string> pairOnPlainLine(std::u16string_view line) const;

    // Lifts the pen around a row that is a stroke of its own (see the header).
    void liftAroundStroke(std::size_t marksBefore, bool joined, bool endsInJoiner);

    char16_t separator_;
    std::vector<Mark> marks_;
    bool strokeGoesOn_ = false; // the previous row with points ended in a joiner
};

std::optional<std::u16string> MarkCollector::pairOf(std::u16string_view left, std::u16string_view right) const {
    const std::optional<std::u16string> x = listNumberOf(trimWorksheetBlanks(left), separator_);
    if (!x) return std::nullopt;
    const std::optional<std::u16string> y = listNumberOf(trimWorksheetBlanks(right), separator_);
    if (!y) return std::nullopt;
    return *x + u';' + *y;
}

std::optional<std::u16string> MarkCollector::pairSplitAt(std::u16string_view text, std::size_t at,
                                                         std::size_t length) const {
    return pairOf(text.substr(0, at), text.substr(at + length));
}

std::optional<std::u16string> MarkCollector::pairInParentheses(std::u16string_view content) const {
    content = trimWorksheetBlanks(content);
    const auto semicolons = std::count(content.begin(), content.end(), u';');
    if (semicolons == 1) return pairSplitAt(content, content.find(u';'), 1);
    if (semicolons > 1) return std::nullopt;

    // Every comma and every run of blanks is a place where the pair may split. Two numbers hold at most
    // two decimal commas and no blank, so a content with more places than a pair can have is none.
    struct Place {
        std::size_t at, length;
    };
    std::vector<Place> places;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == u',') {
            places.push_back({i, 1});
        } else if (isWorksheetBlank(content[i])) {
            std::size_t end = i;
            while (end < content.size() && isWorksheetBlank(content[end])) ++end;
            places.push_back({i, end - i});
            i = end - 1;
        }
        if (places.size() > 5) return std::nullopt; // "2,5 , 3,5" is the most a pair has
    }
    std::optional<std::u16string> pair;
    for (const Place& place : places) {
        std::optional<std::u16string> split = pairSplitAt(content, place.at, place.length);
        if (!split) continue;
        if (pair) return std::nullopt; // two readings: no pair
        pair = std::move(split);
    }
    return pair;
}

std::optional<std::u16string> MarkCollector::pairOnPlainLine(std::u16string_view line) const {
    line = trimWorksheetBlanks(line);
    const std::size_t semicolon = line.find(u';');
    if (semicolon != std::u16string_view::npos) {
        if (line.find(u';', semicolon + 1) != std::u16string_view::npos) return std::nullopt;
        return pairSplitAt(line, semicolon, 1);
    }
    const auto blank = std::find_if(line.begin(), line.end(), isWorksheetBlank);
    if (blank == line.end()) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(blank - line.begin());
    std::size_t end = at;
    while (end < line.size() && isWorksheetBlank(line[end])) ++end;
    return pairSplitAt(line, at, end - at); // a second run of blanks leaves a number with a blank in it: none
}

void MarkCollector::liftAroundStroke(std::size_t marksBefore, bool joined, bool endsInJoiner) {
    const bool stroke = joined || strokeGoesOn_;
    if (stroke && !strokeGoesOn_) marks_.insert(marks_.begin() + static_cast<std::ptrdiff_t>(marksBefore), Mark{});
    if (stroke && !endsInJoiner) marks_.push_back({});
    strokeGoesOn_ = endsInJoiner;
}

void MarkCollector::readLine(std::u16string_view line) {
    if (trimWorksheetBlanks(line).empty()) {
        marks_.push_back({});
        strokeGoesOn_ = false;
        return;
    }
    const std::size_t marksBefore = marks_.size();
    std::size_t afterLastPoint = std::u16string_view::npos;
    bool joined = false; // two points of the row are joined by a dash or an arrow
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == u'(') {
            // The group reaches to the next parenthesis when that one closes it; an inner "(" starts anew.
            const std::size_t next = line.find_first_of(u"()", i + 1);
            if (next != std::u16string_view::npos && line[next] == u')') {
                if (std::optional<std::u16string> pair = pairInParentheses(line.substr(i + 1, next - i - 1))) {
                    if (afterLastPoint != std::u16string_view::npos &&
                        holdsJoiner(line.substr(afterLastPoint, i - afterLastPoint))) {
                        joined = true;
                    }
                    marks_.push_back({std::move(pair)});
                    i = next + 1;
                    afterLastPoint = i;
                    continue;
                }
            }
        } else if (isLetter(line[i])) {
            std::size_t end = i;
            while (end < line.size() && isLetter(line[end])) ++end;
            const std::u16string_view word = line.substr(i, end - i);
            if (std::any_of(kStopWords.begin(), kStopWords.end(),
                            [&](std::u16string_view stop) { return equalIgnoringCase(word, stop); })) {
                marks_.push_back({});
            }
            i = end;
            continue;
        }
        ++i;
    }
    if (afterLastPoint != std::u16string_view::npos) {
        liftAroundStroke(marksBefore, joined, holdsJoiner(line.substr(afterLastPoint)));
        return;
    }
    if (marks_.size() != marksBefore) return;
    if (std::optional<std::u16string> pair = pairOnPlainLine(line)) {
        marks_.push_back({std::move(pair)});
        liftAroundStroke(marksBefore, false, false);
    }
}

} // namespace

std::vector<std::u16string> worksheetListLines(std::u16string_view text, char16_t decimalSeparator) {
    MarkCollector collector(decimalSeparator);
    while (!text.empty()) {
        const auto lineEnd = std::find_if(text.begin(), text.end(), isLineBreak);
        const std::size_t length = static_cast<std::size_t>(lineEnd - text.begin());
        collector.readLine(text.substr(0, length));
        if (length == text.size()) break;
        const bool crLf = text[length] == u'\r' && length + 1 < text.size() && text[length + 1] == u'\n';
        text.remove_prefix(length + (crLf ? 2 : 1));
    }

    std::vector<std::u16string> lines;
    bool liftPending = false;
    for (Mark& mark : collector.marks()) {
        if (!mark.point) {
            liftPending = !lines.empty();
            continue;
        }
        if (liftPending) lines.emplace_back();
        liftPending = false;
        lines.push_back(std::move(*mark.point));
    }
    return lines;
}

std::u16string worksheetListText(std::u16string_view text, char16_t decimalSeparator) {
    const std::vector<std::u16string> lines = worksheetListLines(text, decimalSeparator);
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += u'\n';
        joined += lines[i];
    }
    return joined;
}

std::size_t pointCountOf(std::u16string_view listText) {
    std::size_t points = 0;
    bool inLine = false;
    for (const char16_t c : listText) {
        if (c == u'\n') {
            inLine = false;
        } else if (!inLine) {
            inLine = true;
            ++points;
        }
    }
    return points;
}

} // namespace skribel
