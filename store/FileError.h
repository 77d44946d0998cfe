#pragma once
// How the disk layer fails: a file operation's step and the operating system's reason in words.

#include <exception>
#include <string>
#include <string_view>

struct stat;

namespace skribel {

// A file operation that failed, with the operating system's reason already in words.
class FileError : public std::exception {
public:
    enum class Step { Open, Create, Write };
    FileError(Step step, std::u16string reason);
    Step step() const noexcept { return step_; }
    const std::u16string& reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return "file operation failed"; }

private:
    Step step_;
    std::u16string reason_;
};

// The operating system's text for errno value errnum, without trailing blanks, control characters
// and full stops, so that the failure box's own full stop does not double one.
std::u16string osErrorText(int errnum);

// The message of a failed file operation: what, the path in quotation marks, ". " and the reason, as in
// Cannot open file "/home/a/koord.txt". Permission denied
std::u16string fileFailureText(std::u16string_view what, const std::string& path, std::u16string_view reason);

// Throws FileError(step, "Not a regular file") unless st is a regular file's status: reading a FIFO
// or a device would block or harm it, and writing or renaming over one is no save.
void requireRegularFile(const struct stat& st, FileError::Step step);

} // namespace skribel
