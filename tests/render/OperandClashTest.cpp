/*
 * Checks operandClash on command lines read by parseRenderCommandLine, against the real file
 * system, so an output is matched with an input by the file its name reaches, through a hard or
 * symbolic link, and not by spelling alone. Each case gives the exact message, or an empty one
 * when the command may run.
 */
#include "render/OperandClash.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace skribel {
namespace {

// The command lines run in a folder that holds a list, a second list, a settings file, a picture,
// a hard link and a symbolic link to the list, and nothing named out.*.
TEST(OperandClash, RefusesAnOutputThatIsAnInputByAnyNameATracedListNamedLikeAPictureAndTheStandardInputTwice) {
    TempFolder folder;
    for (const char* name : {"p.txt", "q.txt", "settings.ini", "drawing.png"}) folder.write(name, "1;1\n");
    // hard.txt is a second name for p.txt's file; the cases after it mean nothing if the link
    // fails, so the test stops here.
    ASSERT_EQ(::link(folder.path("p.txt").c_str(), folder.path("hard.txt").c_str()), 0);
    // The relative target is resolved from the link's own folder, so soft.png reaches p.txt while
    // carrying a picture's extension.
    ASSERT_EQ(::symlink("p.txt", folder.path("soft.png").c_str()), 0);

    const struct {
        std::vector<std::string_view> arguments;
        const char* clash; // "" when the command may run
    } cases[] = {
        {{"p.txt", "out.png"}, ""},
        {{"p.txt", "p.txt"}, "the output 'p.txt' is the input 'p.txt': it would be replaced"},
        {{"p.txt", "hard.txt"}, "the output 'hard.txt' is the input 'p.txt': it would be replaced"},
        {{"p.txt", "soft.png"}, "the output 'soft.png' is the input 'p.txt': it would be replaced"},
        {{"--settings", "settings.ini", "p.txt", "settings.ini"},
         "the output 'settings.ini' is the input 'settings.ini': it would be replaced"},
        {{"--worksheet", "p.txt", "q.txt", "q.txt"}, "the output 'q.txt' is the input 'q.txt': it would be replaced"},
        {{"--worksheet", "p.txt", "q.txt", "out.pdf"}, ""},
        {{"--check", "q.txt", "p.txt", "soft.png"}, "the output 'soft.png' is the input 'p.txt': it would be replaced"},
        {{"--check", "q.txt", "p.txt"}, ""},
        {{"--trace", "drawing.png", "drawing.png"},
         "the traced list 'drawing.png' is named like a picture: give it a list's name, such as list.txt"},
        {{"--trace", "drawing.png", "new.JPEG"},
         "the traced list 'new.JPEG' is named like a picture: give it a list's name, such as list.txt"},
        {{"--trace", "drawing.png", "p.txt"}, ""},
        {{"--trace", "drawing.png", "-"}, ""},
        {{"-", "p.txt"}, ""},
        {{"--check", "q.txt", "-", "-"}, "the standard input '-' can be read only once"},
        {{"--check", "-", "-"}, "the standard input '-' can be read only once"},
        {{"--check", "-", "p.txt"}, ""},
    };
    // The cases name their files relatively, so they are read inside the temporary folder.
    const CurrentFolder inside(folder);
    for (const auto& c : cases) {
        std::string line;
        for (const std::string_view argument : c.arguments) line += std::string(argument) + " ";
        SCOPED_TRACE(line);
        const RenderCommand command = parseRenderCommandLine(c.arguments);
        // value_or turns the absence of a clash into the empty string that the cases give for a
        // command that may run.
        EXPECT_EQ(operandClash(command.options, FileSystem::real()).value_or(""), c.clash);
    }
}

} // namespace
} // namespace skribel
