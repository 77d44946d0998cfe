#pragma once
// The tests' one way to say "this fails with exactly this message".

#include "text/Failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace skribel {

// What failureOf gives for an action that raises no Failure; no message of the program reads so.
inline constexpr std::u16string_view kNoFailure = u"(no failure)";

// The message of the Failure that action raises, or kNoFailure. Any other exception passes through.
inline std::u16string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return std::u16string(kNoFailure);
}

} // namespace skribel

// Expects statement to raise a Failure whose message is exactly message.
#define EXPECT_FAILURE(statement, message)                                                                             \
    EXPECT_EQ(::skribel::failureOf([&] { statement; }), std::u16string_view(message))
