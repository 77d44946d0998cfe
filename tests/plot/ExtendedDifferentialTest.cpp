// The software extended type gives what the x87 gives, to the bit, on a few million random operand
// pairs; bench/extended_differential runs the same comparison on as many as it is asked for.

#include "tests/plot/ExtendedDifferential.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

#if SKRIBEL_X87_LONG_DOUBLE

TEST(SoftExtended, GivesTheX87sResultsAndFailuresOnRandomOperands) {
    extended_differential::Comparison comparison(20261217);
    comparison.run(400000);
    for (const std::string& mismatch : comparison.firstMismatches()) ADD_FAILURE() << mismatch;
    EXPECT_EQ(comparison.mismatches(), 0u) << "of " << comparison.operations() << " operations";
}

#endif

} // namespace
} // namespace skribel
