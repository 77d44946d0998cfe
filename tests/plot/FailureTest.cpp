/*
 * Checks that a Failure returns its UTF-16 message unchanged, and that what() gives that same text
 * encoded as UTF-8.
 */
#include "plot/Failure.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(Failure, KeepsTheExactTextAndOffersItInUtf8) {
    const Failure failure(u"'1,5х' is not a valid floating point value");
    EXPECT_EQ(failure.message(), u"'1,5х' is not a valid floating point value");
    EXPECT_STREQ(failure.what(), "'1,5\xD1\x85' is not a valid floating point value");
}

} // namespace
} // namespace skribel
