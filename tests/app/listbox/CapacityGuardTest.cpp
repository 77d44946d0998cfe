// The list box's capacity guard on its own: an insertion is admitted by the units the text would
// have, counted from its bytes (a line break is one unit, CR LF in the box); a refusal is counted.

#include "app/listbox/CapacityGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace skribel {
namespace {

TEST(CapacityGuard, AdmitsAnInsertionByTheUnitsTheTextWouldHave) {
    const struct {
        const char* what;
        std::string text;
        std::size_t position, insertedBytes;
        bool admitted;
    } cases[] = {
        {"within the capacity in bytes", "ab", 2, 2, true},
        {"past it in units", "abcd", 4, 1, false},
        {"CR LF counts as one unit", "a\r\n", 3, 2, true},
        {"two-byte letters count as one unit each", "\xD0\xAF\xD0\xAF", 4, 2, true},
        // Three bytes could make one letter, but the guard does not see which bytes come.
        {"bytes count as units at most", "\xD0\xAF\xD0\xAF", 4, 3, false},
        {"inserted inside the text", "a\r\nb", 1, 1, true},
        {"inserted inside the text, past it", "a\r\nb", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapacityGuard guard([&c] { return std::string_view(c.text); });
        guard.setCapacity(4);
        EXPECT_EQ(guard.admits(c.text.size(), c.position, c.insertedBytes), c.admitted);
        EXPECT_EQ(guard.refusals(), c.admitted ? 0u : 1u);
    }
}

TEST(CapacityGuard, AdmitsEveryInsertionWhileVouchedAndFollowsTheTextsLength) {
    std::string text = "abcd";
    CapacityGuard guard([&text] { return std::string_view(text); });
    guard.setCapacity(4);
    {
        const auto vouched = guard.vouch();
        EXPECT_TRUE(guard.admits(text.size(), 4, 10));
    }
    EXPECT_FALSE(guard.admits(text.size(), 4, 1)); // the length is counted from here on
    // The kept length follows the edits: "cd" deleted, then CR LF inserted, make three units.
    guard.beforeDeletion(2, 2);
    text = "ab";
    text += "\r\n";
    guard.afterInsertion(2, 2);
    EXPECT_TRUE(guard.admits(text.size(), 4, 1));
    EXPECT_FALSE(guard.admits(text.size(), 4, 2));
    EXPECT_EQ(guard.refusals(), 2u);
}

} // namespace
} // namespace skribel
