#include "app/listbox/CapacityGuard.h"

#include "plot/ListBytes.h"
#include "store/CoordinateListFile.h"

#include <string>
#include <utility>

namespace skribel {

CapacityGuard::CapacityGuard(std::function<std::string_view()> text)
    : text_(std::move(text)), capacity_(kMemoCapacity) {}

bool CapacityGuard::admits(std::size_t textBytes, std::size_t position, std::size_t insertedBytes) {
    if (vouched_ || textBytes + insertedBytes <= capacity_) return true;
    const std::string_view bytes = text_();
    if (!textLength_) textLength_ = listTextLength(bytes);
    // The check is not shown the inserted bytes, only their number. No byte is more than one unit,
    // and bytes that cannot join their neighbours leave those read apart, so as many ASCII letters
    // make the largest text those bytes can make.
    const std::ptrdiff_t change = listTextLengthChange(bytes, position, 0, std::string(insertedBytes, 'a'));
    if (static_cast<std::ptrdiff_t>(*textLength_) + change <= static_cast<std::ptrdiff_t>(capacity_)) return true;
    ++refusals_;
    return false;
}

void CapacityGuard::beforeDeletion(std::size_t position, std::size_t length) {
    if (textLength_) *textLength_ += static_cast<std::size_t>(listTextLengthChange(text_(), position, length, {}));
}

void CapacityGuard::afterInsertion(std::size_t position, std::size_t length) {
    // The inserted bytes taken out again give the text before; the change is that, reversed.
    if (textLength_) *textLength_ -= static_cast<std::size_t>(listTextLengthChange(text_(), position, length, {}));
}

} // namespace skribel
