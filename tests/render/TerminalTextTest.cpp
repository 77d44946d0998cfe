#include "render/TerminalText.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(TerminalText, EscapesControlCharactersAndKeepsEverythingElse) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"ivanov.txt", "ivanov.txt"},
        {"Иванов 7;10", "Иванов 7;10"},
        {"a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"2;2\x1b[8m", "2;2\\x1b[8m"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "8m", "c1 \\x9b8m"},       // U+009B, the one-character escape of a terminal
        {"nbsp \xc2\xa0", "nbsp \xc2\xa0"},       // U+00A0 is no control
        {"bad \xff\xc2", "bad \xff\xc2"},         // invalid UTF-8 stays, a lone lead byte at the end too
        {"a\\x0ab", "a\\\\x0ab"},                 // a name cannot pose as an escaped one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(escapedControls(c.text), c.escaped);
    }
}

TEST(TerminalText, CsvFieldsAreQuotedAndNeverFormulas) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"ivanov.txt", "ivanov.txt"},
        {"a, b.txt", "\"a, b.txt\""},
        {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
        {"=1+1.txt", "'=1+1.txt"},
        {"+7.txt", "'+7.txt"},
        {"-2.txt", "'-2.txt"},
        {"@sum.txt", "'@sum.txt"},
        {"=a,b", "\"'=a,b\""},
        {"line\nbreak", "line\\x0abreak"},
        {"a=b.txt", "a=b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.text), c.field);
    }
}

} // namespace
} // namespace skribel
