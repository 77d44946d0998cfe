#include "store/ListLoad.h"

#include "plot/ListBytesParse.h"
#include "plot/Platform.h"

#include <cassert>
#include <exception>
#include <utility>

namespace skribel {

ListLoad::ListLoad(std::string programFolder, char16_t decimalSeparator, CoordinateListFile file)
    : file_(std::move(file)) {
    std::promise<std::shared_ptr<const std::string>> read;
    std::promise<CoordinateList> parsed;
    bytes_ = read.get_future();
    parse_ = parsed.get_future();
    // The thread touches file_ only until the bytes are handed over; the window touches it only after.
    auto load = [this, folder = std::move(programFolder), decimalSeparator, read = std::move(read),
                 parsed = std::move(parsed)]() mutable {
        std::shared_ptr<const std::string> bytes;
        try {
            // Room for the bytes first: a load that succeeded must not be lost to an allocation
            // after it, or the end-of-run save would write an empty list over the file.
            auto loaded = std::make_shared<std::string>();
            *loaded = file_.loadListBytes(folder);
            bytes = std::move(loaded);
        } catch (...) {
            read.set_exception(std::current_exception());
            parsed.set_exception(std::current_exception());
            return;
        }
        read.set_value(bytes);
        try {
            CoordinateList list = parseListBytes(*bytes, decimalSeparator);
            // Let go of the bytes before the window wakes for the parse: what it draws then reuses
            // their memory (once the box has taken them too) rather than adding to the peak.
            bytes.reset();
            parsed.set_value(std::move(list));
        } catch (...) {
            parsed.set_exception(std::current_exception()); // out of memory: the window's guard shows it
        }
    };
    // Where no second thread runs, the load is done before the window is made.
    if constexpr (kSecondThreadRuns) {
        worker_ = std::thread(std::move(load));
    } else {
        load();
    }
}

ListLoad::~ListLoad() {
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const std::string> ListLoad::listBytes() {
    assert(bytes_.valid() && "the bytes are taken once");
    return bytes_.get();
}

std::future<CoordinateList> ListLoad::parse() {
    assert(!bytes_.valid() && parse_.valid() && "the parse is taken once, after the bytes");
    return std::move(parse_);
}

} // namespace skribel
