// A sample written with decimal commas, opened where the separator is another.

#include "plot/ListSeparator.h"

#include <gtest/gtest.h>

#include <string>

namespace skribel {
namespace {

TEST(ListSeparator, RewritesTheCommasOfEntriesOnlyAndKeepsEveryOtherByte) {
    struct Case {
        std::string list;
        char16_t separator;
        std::string expected;
    };
    const Case cases[] = {
        {"-0,5;4\r\n3;7,5;0,5", u'.', "-0.5;4\r\n3;7.5;0.5"},
        // A title (no ';') keeps its comma; line breaks of every kind and empty lines stay.
        {"Домик, с трубой\n\n1,5;2\r4;6,5\r\n", u'.', "Домик, с трубой\n\n1.5;2\r4;6.5\r\n"},
        // Under a comma locale nothing changes.
        {"Домик, с трубой\r\n1,5;2", u',', "Домик, с трубой\r\n1,5;2"},
        // A separator beyond ASCII is written as its UTF-8 (the Arabic decimal separator U+066B).
        {"1,5;2", u'\u066B', "1\xD9\xAB" "5;2"},
        {"", u'.', ""},
        {"\r\n\r\n", u'.', "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(withDecimalSeparator(c.list, c.separator), c.expected);
    }
}

} // namespace
} // namespace skribel
