#pragma once
// The one failure type of the core. It carries the exact text that the failure message box shows
// (before the box's own full-stop rule), as UTF-16 like every text of the window, and, when a line
// of the coordinate list raised it, that line: whoever shows the failure names and marks the line
// from here, not from a note passed along beside it.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

class Failure : public std::exception {
public:
    explicit Failure(std::u16string message);
    // A failure of line `listLine` (from 0) of the coordinate list.
    Failure(std::u16string message, std::size_t listLine);

    const std::u16string& message() const noexcept { return message_; }
    // The list line that raised it; nothing for a failure of anything else.
    const std::optional<std::size_t>& listLine() const noexcept { return listLine_; }
    // The message in UTF-8, for logs of tools that have no window.
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::optional<std::size_t> listLine_;
    std::string utf8_;
};

// The text that reports message to the user: the message with "." appended when it is not empty and
// the code of its last character is above 46, the full stop's own (so none after ".", ",", "-", ")",
// "'" or a blank). The window's failure box and the batch renderer's error line both show this.
std::u16string withFullStop(std::u16string_view message);

} // namespace skribel
