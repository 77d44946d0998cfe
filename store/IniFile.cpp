/*
 * Parses, edits and writes ini text held in memory as sections of lines. Parsing strips each line
 * and drops blank lines, ';' comments and anything before the first section header, keeping key
 * lines and keyless lines in order; write gives them back with CR LF ends and a blank line after
 * each section. Lookups take the last section and the last key that match without regard to case,
 * so a duplicate resolves to the later one, and setValue edits that same line or appends a new
 * one.
 */
#include "store/IniFile.h"

#include "text/TextCase.h"

#include <algorithm>

namespace skribel {

namespace {

// Written after every line and every section; lineAt also accepts it as a single line end.
constexpr std::u16string_view kLineEnd = u"\r\n";

// Characters up to U+0020, control characters included, count as blanks at either end.
std::u16string_view stripped(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return text;
}

// The line that begins at from: its text, and where the next one begins (past CR LF, LF or CR).
std::u16string_view lineAt(std::u16string_view text, std::size_t from, std::size_t& next) {
    // With no CR or LF left, find gives npos, clamped to the text's size, so the last line needs
    // no end mark.
    const std::size_t end = std::min(text.find_first_of(u"\r\n", from), text.size());
    next = end;
    // For example "a\r\nb" gives the line "a" with next at 3; a lone CR or LF moves on by 1, so
    // "\n\r" counts as two line ends.
    if (next < text.size()) next += text.compare(next, 2, kLineEnd) == 0 ? 2 : 1;
    return text.substr(from, end - from);
}

// The last element of range for which matches holds, or null.
template <typename Range, typename Predicate>
auto lastMatching(Range& range, Predicate matches) -> decltype(&*range.begin()) {
    const auto found = std::find_if(range.rbegin(), range.rend(), matches);
    // The pointer addresses the element inside the container and holds only until that container
    // changes.
    return found == range.rend() ? nullptr : &*found;
}

template <typename Sections>
auto lastSection(Sections& sections, std::u16string_view name) {
    return lastMatching(sections, [&](const IniSection& s) { return equalIgnoringCase(s.name, name); });
}

template <typename Lines>
auto lastKeyLine(Lines& lines, std::u16string_view key) {
    return lastMatching(lines, [&](const IniLine& l) { return l.key && equalIgnoringCase(*l.key, key); });
}

} // namespace

IniFile IniFile::parse(std::u16string_view text) {
    IniFile file;
    for (std::size_t from = 0, next = 0; from < text.size(); from = next) {
        const std::u16string_view line = stripped(lineAt(text, from, next));
        // Comment lines are dropped here, so write never gives them back.
        if (line.empty() || line.front() == u';') continue;
        // A header needs at least "[]" and its name is stripped, so "[ Form1 ]" names Form1; "[]"
        // makes a section with an empty name.
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            file.sections_.push_back({std::u16string(stripped(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        // Lines before the first header belong to no section and are lost.
        if (file.sections_.empty()) continue;
        IniLine entry;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c"; a line without '='
        // is kept keyless and written back in its stripped form.
        if (const std::size_t equals = line.find(u'='); equals != std::u16string_view::npos) {
            entry.key = std::u16string(stripped(line.substr(0, equals)));
            entry.text = stripped(line.substr(equals + 1));
        } else {
            entry.text = line;
        }
        file.sections_.back().lines.push_back(std::move(entry));
    }
    return file;
}

std::u16string IniFile::write() const {
    std::u16string text;
    for (const IniSection& section : sections_) {
        text.append(u"[").append(section.name).append(u"]").append(kLineEnd);
        for (const IniLine& line : section.lines) {
            if (line.key) text.append(*line.key).append(u"=");
            text.append(line.text).append(kLineEnd);
        }
        text.append(kLineEnd);
    }
    return text;
}

const std::u16string* IniFile::find(std::u16string_view section, std::u16string_view key) const {
    const IniSection* found = lastSection(sections_, section);
    if (found == nullptr) return nullptr;
    const IniLine* line = lastKeyLine(found->lines, key);
    // The pointer addresses text inside this file and holds only until the next change to it.
    return line == nullptr ? nullptr : &line->text;
}

void IniFile::setValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    IniSection* target = lastSection(sections_, section);
    // A missing section is appended at the end, named as the caller spelled it.
    if (target == nullptr) target = &sections_.emplace_back(IniSection{std::u16string(section), {}});
    const IniLine replacement{std::u16string(key), std::u16string(value)};
    // Only the last matching line is replaced, so earlier duplicates stay in the file, though
    // lookups never reach them; the key takes the caller's spelling.
    if (IniLine* line = lastKeyLine(target->lines, key)) {
        *line = replacement;
    } else {
        target->lines.push_back(replacement);
    }
}

} // namespace skribel
