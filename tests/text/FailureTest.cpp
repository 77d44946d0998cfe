/*
 * Tests that a Failure keeps its UTF-16 message exactly and gives the same text as UTF-8 through
 * what(), and that withFullStop adds '.' only after a last character whose code is above 46.
 */
#include "text/Failure.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(Failure, KeepsTheExactTextAndOffersItInUtf8) {
    const Failure failure(u"'1,5х' is not a valid floating point value");
    EXPECT_EQ(failure.message(), u"'1,5х' is not a valid floating point value");
    // what() must be UTF-8 for narrow-string callers.
    EXPECT_STREQ(failure.what(), "'1,5\xD1\x85' is not a valid floating point value");
}

TEST(Failure, GetsAFullStopOnlyAfterACharacterAboveTheFullStop) {
    struct Case {
        std::u16string_view message, shown;
    };
    // '?' is 63 and gets a stop. ',' at 44, '-' at 45, ')' at 41, a quote at 39, a blank at 32 and
    // '.' itself do not, and the empty message stays empty.
    const Case cases[] = {
        {u"''7a'' is not a valid integer value", u"''7a'' is not a valid integer value."},
        {u"Ends in a digit 5", u"Ends in a digit 5."},
        {u"Ends in a colon:", u"Ends in a colon:."}, // ':' is 58
        {u"Ends in a question?", u"Ends in a question?."},
        {u"Ends in Я", u"Ends in Я."},
        {u"Already stopped.", u"Already stopped."},
        {u"'1,5' is not a valid floating point value'", u"'1,5' is not a valid floating point value'"},
        {u"comma,", u"comma,"},
        {u"hyphen-", u"hyphen-"},
        {u"(parenthesis)", u"(parenthesis)"},
        {u"slash/", u"slash/."}, // '/' is 47, the first code above the full stop
        {u"blank ", u"blank "},
        {u"", u""},
    };
    for (const Case& c : cases) {
        // The trace needs narrow text, so the message is shown as UTF-8.
        SCOPED_TRACE(encodeUtf8(c.message));
        EXPECT_EQ(withFullStop(c.message), c.shown);
    }
}

} // namespace
} // namespace skribel
