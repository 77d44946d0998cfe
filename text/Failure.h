#pragma once
// The one failure type of the core. It carries the exact text that the failure message box shows
// (before the box's own full-stop rule), as UTF-16 like every text of the window.

#include <exception>
#include <string>
#include <string_view>

namespace skribel {

class Failure : public std::exception {
public:
    explicit Failure(std::u16string message);

    const std::u16string& message() const noexcept { return message_; }
    // The message in UTF-8, for logs of tools that have no window.
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// The text that reports message to the user: the message with "." appended when it is not empty and
// the code of its last character is above 46, the full stop's own (so none after ".", ",", "-", ")",
// "'" or a blank). The window's failure box and the batch renderer's error line both show this.
std::u16string withFullStop(std::u16string_view message);

} // namespace skribel
