#pragma once
// The real disk with counted calls and injectable faults, for the tests of the settings store.

#include "store/FileSystem.h"

namespace skribel {

class TestDisk : public FileSystem {
public:
    mutable int reads = 0;
    mutable int writes = 0;
    bool failEveryRead = false;
    int failReadNumber = 0; // the one reading (counted from 1) that fails; 0 for none
    bool failWrites = false;

    std::string readAll(const std::string& path) const override {
        ++reads;
        if (failEveryRead || reads == failReadNumber) throw FileError(FileError::Step::Open, u"Permission denied");
        return FileSystem::readAll(path);
    }
    void replaceAtomically(const std::string& path, std::string_view bytes) const override {
        ++writes;
        if (failWrites) throw FileError(FileError::Step::Write, u"No space left on device");
        FileSystem::replaceAtomically(path, bytes);
    }
};

} // namespace skribel
