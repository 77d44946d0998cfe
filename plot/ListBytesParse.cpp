#include "plot/ListBytesParse.h"

#include "plot/ListBytes.h"
#include "plot/ListHalves.h"
#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "plot/Platform.h"

#include <exception>
#include <future>
#include <optional>

namespace skribel {

namespace {

// From this many bytes on, a text is parsed in two halves at once, on two cores, where a second
// thread runs.
constexpr std::size_t kBytesForTwoCores = std::size_t{1} << 20;

// The lines of `listBytes` parsed onto `list` (a CoordinateList or a half of one).
template <typename List>
void parseLines(std::string_view listBytes, List& list, LineBreaksAndSemicolons room) {
    list.reserve(room.breaks + 1, room.semicolons);
    forEachListLine(listBytes, ListLines::kLineLimit, [&list](auto line) { list.appendLine(line); });
}

CoordinateList parseOnOneCore(std::string_view listBytes, char16_t decimalSeparator) {
    CoordinateList list(decimalSeparator);
    parseLines(listBytes, list, countLineBreaksAndSemicolons(listBytes));
    return list;
}

} // namespace

CoordinateList parseListBytes(std::string_view listBytes) { return parseListBytes(listBytes, DecimalSeparator); }

CoordinateList parseListBytes(std::string_view listBytes, char16_t decimalSeparator) {
    // Cut at the first line feed from the middle on: the lines before its break and those after it
    // are the text's lines, and neither half has a line that the other has a part of.
    const std::size_t lineFeed = kSecondThreadRuns && listBytes.size() >= kBytesForTwoCores
                                     ? listBytes.find('\n', listBytes.size() / 2)
                                     : listBytes.npos;
    if (lineFeed == listBytes.npos) return parseOnOneCore(listBytes, decimalSeparator);
    const std::size_t breakStart = lineFeed > 0 && listBytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
    const std::string_view first = listBytes.substr(0, breakStart);
    const std::string_view rest = listBytes.substr(lineFeed + 1);
    // Each half counts its own breaks and semicolons; the halves are made once both counts are known,
    // and the later one waits for them.
    std::optional<ListHalves> halves; // outlives the later half's thread, which `later` waits for
    std::promise<LineBreaksAndSemicolons> laterCount;
    std::future<LineBreaksAndSemicolons> laterCounted = laterCount.get_future();
    std::promise<void> halvesMade;
    std::future<void> later = std::async(std::launch::async, [rest, &halves, laterCount = std::move(laterCount),
                                                              made = halvesMade.get_future()]() mutable {
        const LineBreaksAndSemicolons count = countLineBreaksAndSemicolons(rest);
        laterCount.set_value(count);
        made.get();
        parseLines(rest, halves->later(), count);
    });
    const LineBreaksAndSemicolons firstCount = countLineBreaksAndSemicolons(first);
    LineBreaksAndSemicolons restCount;
    try {
        restCount = laterCounted.get();
        halves.emplace(decimalSeparator, firstCount.semicolons, restCount.semicolons);
    } catch (...) {
        halvesMade.set_exception(std::current_exception()); // else the later half would wait for ever
        throw;
    }
    halvesMade.set_value();
    // Room for the lines of the whole list (the cut's break is one of its breaks), so that the later
    // half's lines join them without a copy of the first half's.
    parseLines(first, halves->first(),
               {firstCount.breaks + 1 + restCount.breaks, firstCount.semicolons + restCount.semicolons});
    later.get();
    return std::move(*halves).join();
}

} // namespace skribel
