#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test, and the scoped change of the current folder.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace skribel {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skribel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name = {}) const {
        return name.empty() ? root_.string() + "/" : (root_ / name).string();
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(root_ / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void makeFolder(const std::string& name) const { std::filesystem::create_directories(root_ / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

    // The names in the folder, sorted.
    std::vector<std::string> entries() const { return entriesOf(root_); }
    static std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root_;
};

// Makes a folder the process's current folder for as long as it lives, and the one before current
// again after.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    explicit CurrentFolder(const TempFolder& folder) : CurrentFolder(std::filesystem::path(folder.path())) {}
    ~CurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace skribel
