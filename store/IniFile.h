#pragma once
// The in-memory copy of an INI file: its sections in file order, each with its lines as the reading
// grammar leaves them. Parsing and writing work on text only; IniFileStorage does the disk.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// One line of a section: a key line, written back as key "=" value, or a line without "=", held as
// it was read (stripped) and written back unchanged.
struct IniLine {
    std::optional<std::u16string> key; // set for a key line
    std::u16string text;               // the value of a key line; the whole line otherwise

    bool operator==(const IniLine&) const = default;
};

struct IniSection {
    std::u16string name;
    std::vector<IniLine> lines;

    bool operator==(const IniSection&) const = default;
};

class IniFile {
public:
    // The copy that text gives by the reading grammar. Lines end at CR LF, a lone LF or a lone CR;
    // each is stripped of codes up to 32 at both ends; empty lines, lines beginning with ";" and
    // lines before the first "[name]" are dropped. A key line's key is what stands before its first
    // "=" and its value what follows, both stripped. Never fails: every text gives a copy.
    static IniFile parse(std::u16string_view text);

    // The text of the copy by the writing grammar: for each section "[" name "]", its lines, then an
    // empty line; every line, the last one included, ends with CR LF. An empty copy gives "".
    std::u16string write() const;

    // The value of the last key line named key (without regard to case) in the last section named
    // section, or null. The pointer stays valid until the copy next changes.
    const std::u16string* find(std::u16string_view section, std::u16string_view key) const;

    // Makes that key line (found as by find) read key "=" value with key spelled as given; appends the
    // line at the end of the section when it has none, and the section at the end when there is none.
    void setValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    const std::vector<IniSection>& sections() const { return sections_; }

private:
    std::vector<IniSection> sections_;
};

} // namespace skribel
