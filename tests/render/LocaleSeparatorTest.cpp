#include "render/LocaleSeparator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace skribel {
namespace {

TEST(LocaleSeparator, TakesTheDecimalPointWhenItIsOneCharacter) {
    struct Case {
        const char* decimalPoint;
        char16_t separator;
    };
    const Case cases[] = {
        {",", u','},
        {".", u'.'},
        {"\xD9\xAB", u'\u066B'}, // the Arabic decimal separator: two bytes, one character
        {"\xE2\x80\xA4", u'\u2024'},
        {",,", u'.'},
        {"", u'.'},
        {nullptr, u'.'},
        {"\xF0\x9F\x98\x80", u'.'}, // one character, but two UTF-16 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimalPoint == nullptr ? "null" : c.decimalPoint);
        EXPECT_EQ(decimalSeparatorOfDecimalPoint(c.decimalPoint), c.separator);
    }
}

// Puts one environment variable back after the test.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvironmentScope() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        std::setlocale(LC_ALL, "C");
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(LocaleSeparator, ReadsTheLocaleThatTheEnvironmentNames) {
    {
        const EnvironmentScope cLocale("LC_ALL", "C.UTF-8");
        EXPECT_EQ(localeDecimalSeparator(), u'.');
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
    }
    {
        // A locale that is not installed leaves the C locale's full stop.
        const EnvironmentScope missing("LC_ALL", "xx_NOWHERE.UTF-8");
        EXPECT_EQ(localeDecimalSeparator(), u'.');
    }
}

} // namespace
} // namespace skribel
