#pragma once
// The recovery copy that a window keeps for its program folder, read as the next start would: the one
// copy of that folder's list in the state folder.

#include "store/RecoveryCopy.h"
#include "tests/StateHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace skribel {

class WindowsCopy {
public:
    WindowsCopy(std::string programFolder, const StateHome& state)
        : programFolder_(std::move(programFolder)), state_(state) {}
    std::optional<std::u16string> left() const {
        std::optional<std::u16string> found;
        for (const std::string& name : state_.entries()) {
            if (!name.starts_with(copyNamePrefix(programFolder_)) || !name.ends_with(".list")) continue;
            EXPECT_FALSE(found.has_value()) << "one copy only";
            const std::optional<CopyContent> content =
                readRecoveryCopyBytes(state_.folder.read("skribel/" + name), programFolder_, 0);
            if (content) found = content->text;
        }
        return found;
    }

private:
    std::string programFolder_;
    const StateHome& state_;
};

} // namespace skribel
