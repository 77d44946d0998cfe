/*
 * Builds the disk layer's failure texts in UTF-16: the operating system's text for an errno value,
 * trimmed at its end, the full message that names a path, and the check that throws FileError when
 * a status is no regular file's.
 */
#include "store/FileError.h"

#include "text/Utf8.h"

#include <cstring>
#include <sys/stat.h>

namespace skribel {

FileError::FileError(Step step, std::u16string reason) : step_(step), reason_(std::move(reason)) {}

std::u16string osErrorText(int errnum) {
    // The loop below drops every trailing character up to U+0020 and every trailing full stop, in
    // any mix, so a text ending in ".\n" loses both; an empty text stays empty.
    std::u16string text = decodeUtf8Lenient(std::strerror(errnum));
    while (!text.empty() && (text.back() <= u' ' || text.back() == u'.')) text.pop_back();
    return text;
}

std::u16string fileFailureText(std::u16string_view what, const std::string& path, std::u16string_view reason) {
    return std::u16string(what) + u" \"" + decodeUtf8Lenient(path) + u"\". " + std::u16string(reason);
}

void requireRegularFile(const struct stat& st, FileError::Step step) {
    if (!S_ISREG(st.st_mode)) throw FileError(step, u"Not a regular file");
}

} // namespace skribel
