#pragma once
// The one failure type of the core. It carries the exact text that the failure message box shows
// (before the box's own full-stop rule), as UTF-16 like every text of the window.

#include <exception>
#include <string>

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

} // namespace skribel
