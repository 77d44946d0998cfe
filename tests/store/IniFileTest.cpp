/*
 * Checks the INI store through IniFile::parse, write, sections, find and setValue. A parse keeps
 * each section with its key lines and plain lines, and write puts them back with CR LF after every
 * line and an empty line after every section. Lookups and edits match section and key names
 * without regard to case, and where a name occurs more than once they take its last occurrence.
 */
#include "store/IniFile.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

// Each case is read and written straight back, so only what the parse keeps survives. In " a = b
// ", codes up to 32 are cut from both ends of key and value, giving "a=b". In "l=3\n\rm=4", LF
// then CR ends two lines, and the empty line between them is dropped like any blank.
TEST(IniFile, WritesBackWhatTheReadingGrammarKeeps) {
    const struct {
        const char* what;
        std::u16string_view text;
        std::u16string_view written;
    } cases[] = {
        {"empty", u"", u""},
        {"comments, blanks and lines before the first section dropped",
         u"stray=1\r\n; note\r\n[S]\r\n a = b \r\n\r\n  ;x=1\r\nplain line \r\n", u"[S]\r\na=b\r\nplain line\r\n\r\n"},
        {"CR LF, lone LF and lone CR end lines; LF CR is two", u"[A]\nk=1\rj=2\r\nl=3\n\rm=4",
         u"[A]\r\nk=1\r\nj=2\r\nl=3\r\nm=4\r\n\r\n"},
        {"codes up to 32 stripped, others kept", u"[\t S \x01]\n\t\x01k\t=\tv\x1F\n\u00A0n=v\u00A0",
         u"[S]\r\nk=v\r\n\u00A0n=v\u00A0\r\n\r\n"},
        {"the key ends at the first =", u"[S]\nk==v=w\n=v\nk=", u"[S]\r\nk==v=w\r\n=v\r\nk=\r\n\r\n"},
        {"a section needs both brackets", u"[S]\n[\n[a\nb]\n[a=b]\n[]",
         u"[S]\r\n[\r\n[a\r\nb]\r\n\r\n[a=b]\r\n\r\n[]\r\n\r\n"},
        {"quotes and escapes are plain text", u"[S]\nk=\"a\\n\"", u"[S]\r\nk=\"a\\n\"\r\n\r\n"},
        {"an empty section keeps its empty line", u"[A]\n[B]\nx=1", u"[A]\r\n\r\n[B]\r\nx=1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IniFile::parse(c.text).write(), c.written);
    }
}

// A line without "=" is kept as a plain line with no key, so find never matches it by its text.
TEST(IniFile, KeyLinesAndPlainLinesAreTold) {
    const IniFile file = IniFile::parse(u"[S]\r\nk = v\r\nplain\r\nj=a=b\r\n");
    // The key ends at the first "=": j holds "a=b", there is no key "j=a".
    const std::vector<IniSection> expected = {{u"S", {{u"k", u"v"}, {std::nullopt, u"plain"}, {u"j", u"a=b"}}}};
    EXPECT_EQ(file.sections(), expected);
    EXPECT_EQ(file.find(u"S", u"plain"), nullptr);
    EXPECT_EQ(file.find(u"S", u"j=a"), nullptr);
}

// Case is folded beyond ASCII too: "ёЛКА" finds "Ёлка". "[Form1]" and "[FORM1]" count as one name,
// so "form1" looks only in the later section, where k is absent. The key j given twice yields its
// last value, 4.
TEST(IniFile, LookupIgnoresCaseAndTakesTheLastOfOneName) {
    const IniFile file = IniFile::parse(u"[Form1]\nk=1\nK=2\n[other]\n[FORM1]\nj=3\nj=4\n[Настройки]\nЁлка=5\nҐ=6");
    const struct {
        std::u16string_view section, key;
        const char16_t* value; // null: not found
    } cases[] = {
        {u"form1", u"k", nullptr}, // only the last section named so counts
        {u"Form1", u"J", u"4"},     {u"OTHER", u"j", nullptr},   {u"НАСТРОЙКИ", u"ёЛКА", u"5"},
        {u"настройки", u"ґ", u"6"}, {u"missing", u"k", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section.begin(), c.section.end()));
        const std::u16string* value = file.find(c.section, c.key);
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(*value, c.value);
        }
    }
}

// "[s]" and "[S]" share a name, so j is set in the later one. "X" replaces the existing x and is
// written spelled "X". A new key goes to the end of its section, and a new section goes after the
// last one, "[Tail]".
TEST(IniFile, SetValueReplacesTheLastKeyOrAppends) {
    IniFile file = IniFile::parse(u"[s]\nk=1\nK = 2\nplain\n[Other]\nx=1\n[S]\nj=1\n[Tail]\n");
    file.setValue(u"S", u"j", u"9");          // the last section named so
    file.setValue(u"Other", u"x_Text", u"a"); // appended at the end of its section
    file.setValue(u"Other", u"X", u"b");      // replaced, spelled as given
    file.setValue(u"New", u"k", u"");         // a new section at the end, spelled as given
    EXPECT_EQ(file.write(), u"[s]\r\nk=1\r\nK=2\r\nplain\r\n\r\n"
                            u"[Other]\r\nX=b\r\nx_Text=a\r\n\r\n"
                            u"[S]\r\nj=9\r\n\r\n"
                            u"[Tail]\r\n\r\n"
                            u"[New]\r\nk=\r\n\r\n");

    // With k twice and a lookup that ignores case, only the last k is replaced, and it takes the
    // caller's spelling "K".
    IniFile twice = IniFile::parse(u"[S]\nk=1\nk=2\n");
    twice.setValue(u"s", u"K", u"3");
    EXPECT_EQ(twice.write(), u"[S]\r\nk=1\r\nK=3\r\n\r\n");
}

} // namespace
} // namespace skribel
