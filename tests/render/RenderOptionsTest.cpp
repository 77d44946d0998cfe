#include "render/RenderOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace skribel {
namespace {

RenderCommand parse(const std::vector<std::string_view>& arguments) { return parseRenderCommandLine(arguments); }

std::string joined(const std::vector<std::string_view>& arguments) {
    std::string text;
    for (const std::string_view argument : arguments) text += "[" + std::string(argument) + "]";
    return text;
}

TEST(RenderOptions, ReadsOperandsAndOptionsInEitherForm) {
    struct Case {
        std::vector<std::string_view> arguments;
        RenderOptions expected;
    };
    const Case cases[] = {
        {{"list.txt", "out.png"}, {"list.txt", "out.png", std::nullopt, 791, 765, std::nullopt}},
        {{"--settings", "s.ini", "list.txt", "out.png"}, {"list.txt", "out.png", "s.ini", 791, 765, std::nullopt}},
        {{"list.txt", "--settings=s.ini", "out.png"}, {"list.txt", "out.png", "s.ini", 791, 765, std::nullopt}},
        {{"--size", "1600x1200", "a", "b"}, {"a", "b", std::nullopt, 1600, 1200, std::nullopt}},
        {{"--size=1X1", "a", "b"}, {"a", "b", std::nullopt, 1, 1, std::nullopt}},
        {{"--size=10000x0010000", "a", "b"}, {"a", "b", std::nullopt, 10000, 10000, std::nullopt}},
        {{"--decimal-separator", ",", "a", "b"}, {"a", "b", std::nullopt, 791, 765, u','}},
        {{"--decimal-separator=.", "a", "b"}, {"a", "b", std::nullopt, 791, 765, u'.'}},
        {{"--decimal-separator=\xD9\xAB", "a", "b"}, {"a", "b", std::nullopt, 791, 765, u'\u066B'}}, // Arabic decimal separator
        {{"--size=10x20", "--size=30x40", "a", "b"}, {"a", "b", std::nullopt, 30, 40, std::nullopt}}, // the last counts
        {{"--", "-list.txt", "--size=1x1"}, {"-list.txt", "--size=1x1", std::nullopt, 791, 765, std::nullopt}},
        {{"-", "out.png"}, {"-", "out.png", std::nullopt, 791, 765, std::nullopt}},
        {{"--settings", "--size=2x2", "a", "b"}, {"a", "b", "--size=2x2", 791, 765, std::nullopt}}, // a value is taken whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const RenderCommand command = parse(c.arguments);
        EXPECT_FALSE(command.help);
        EXPECT_EQ(command.options.listPath, c.expected.listPath);
        EXPECT_EQ(command.options.outputPath, c.expected.outputPath);
        EXPECT_EQ(command.options.settingsPath, c.expected.settingsPath);
        EXPECT_EQ(command.options.width, c.expected.width);
        EXPECT_EQ(command.options.height, c.expected.height);
        EXPECT_EQ(command.options.decimalSeparator, c.expected.decimalSeparator);
    }
}

TEST(RenderOptions, HelpWinsOnceItIsMet) {
    for (const std::vector<std::string_view>& arguments : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"-h"}, {"list.txt", "--help"}, {"a", "b", "c", "--help"}}) {
        SCOPED_TRACE(joined(arguments));
        EXPECT_TRUE(parse(arguments).help);
    }
    EXPECT_TRUE(kRenderUsage.starts_with(
        "Usage: skribel-render [--settings FILE] [--size WxH] [--decimal-separator C] LIST OUTPUT.png\n"));
}

TEST(RenderOptions, RefusesABadCommandLineWithOneLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view message;
    };
    const Case cases[] = {
        {{}, "expected a list file and an output file"},
        {{"list.txt"}, "expected an output file after 'list.txt'"},
        {{"a", "b", "c"}, "unexpected operand 'c'"},
        {{"--bogus", "a", "b"}, "unknown option '--bogus'"},
        {{"-x", "a", "b"}, "unknown option '-x'"},
        {{"--settings"}, "option '--settings' needs a value"},
        {{"--settings=", "a", "b"}, "option '--settings' needs a value"},
        {{"a", "b", "--size"}, "option '--size' needs a value"},
        {{"--size", "800", "a", "b"}, "invalid size '800': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=0x10", "a", "b"}, "invalid size '0x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10001x10", "a", "b"}, "invalid size '10001x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=-5x10", "a", "b"}, "invalid size '-5x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10x", "a", "b"}, "invalid size '10x': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10x10x10", "a", "b"}, "invalid size '10x10x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size= 10x10", "a", "b"}, "invalid size ' 10x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=99999999999999999999x1", "a", "b"},
         "invalid size '99999999999999999999x1': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--decimal-separator=,,", "a", "b"}, "invalid decimal separator ',,': expected one character"},
        {{"--decimal-separator=\xF0\x9F\x98\x80", "a", "b"}, // beyond the BMP: two UTF-16 units
         "invalid decimal separator '\xF0\x9F\x98\x80': expected one character"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"", "b"}, "a file name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        try {
            parse(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
} // namespace skribel
