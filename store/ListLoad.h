#pragma once
// The start's load of the list file on another core: koord.txt read and decoded into the list box's
// bytes, then parsed, from the moment the program's folder is known, while the toolkit and the
// window are still being made. The window fills its box from the bytes, draws its first picture from
// the parse, and keeps the file for the end-of-run save.

#include "plot/CoordinateList.h"
#include "store/CoordinateListFile.h"

#include <future>
#include <memory>
#include <string>
#include <thread>

namespace skribel {

class ListLoad {
public:
    // Starts loading programFolder + "koord.txt" (see CoordinateListFile::loadListBytes) and parsing
    // it with `decimalSeparator`.
    ListLoad(std::string programFolder, char16_t decimalSeparator, CoordinateListFile file = CoordinateListFile());
    ~ListLoad(); // waits for the other core's work
    ListLoad(const ListLoad&) = delete;
    ListLoad& operator=(const ListLoad&) = delete;

    // Waits for the read and gives the list box's bytes, shared with the parse, which may still be
    // reading them; throws the load's failure. Once only.
    std::shared_ptr<const std::string> listBytes();
    // The parse of those bytes, to be waited for when it is first needed. Once only, after listBytes().
    std::future<CoordinateList> parse();
    // The file that was read, which saves the list at the end of the run. Only after listBytes().
    CoordinateListFile& file() { return file_; }

private:
    CoordinateListFile file_;
    std::future<std::shared_ptr<const std::string>> bytes_;
    std::future<CoordinateList> parse_;
    std::thread worker_;
};

} // namespace skribel
