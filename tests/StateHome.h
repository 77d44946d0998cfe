#pragma once
// Points XDG_STATE_HOME at a fresh folder for as long as it lives, so that what the program keeps in
// the user's state folder (notes of unfinished overwrites, recovery copies) stays inside the test
// and is removed with it.

#include "tests/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace skribel {

class StateHome {
public:
    StateHome() {
        if (const char* old = std::getenv("XDG_STATE_HOME")) saved_ = old;
        ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    }
    ~StateHome() {
        if (saved_) {
            ::setenv("XDG_STATE_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    // The names in the program's state folder, sorted.
    std::vector<std::string> entries() const {
        return folder.exists("skribel") ? TempFolder::entriesOf(folder.path("skribel")) : std::vector<std::string>{};
    }

    TempFolder folder;

private:
    std::optional<std::string> saved_;
};

} // namespace skribel
