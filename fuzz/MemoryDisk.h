#pragma once
// A disk held in memory, for the fuzz targets of the two store files: every path is a regular,
// writable file when it has bytes, and nothing otherwise.

#include "store/FileSystem.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace skribel::fuzz {

class MemoryDisk : public FileSystem {
public:
    mutable std::map<std::string, std::string> files;

    FileStatus status(const std::string& path) const override {
        const auto found = files.find(path);
        if (found == files.end()) return {};
        // A distinct identity per path, as the real disk gives distinct files.
        return {.exists = true,
                .regular = true,
                .directory = false,
                .ownerWritable = true,
                .device = 1,
                .inode = std::hash<std::string>{}(path) | 1};
    }
    std::string readAll(const std::string& path) const override {
        const auto found = files.find(path);
        if (found == files.end()) throw FileError(FileError::Step::Open, u"No such file or directory");
        return found->second;
    }
    void replaceAtomically(const std::string& path, std::string_view bytes) const override {
        files[path] = std::string(bytes);
    }
};

} // namespace skribel::fuzz
