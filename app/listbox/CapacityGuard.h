#pragma once
// The most UTF-16 units the list box may hold, and the check of each insertion against them, so that
// a saved list always loads again. The check sees how many bytes come, not which, so next to the
// limit a character of several bytes may be refused a unit or two early.

#include <QScopedValueRollback>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace skribel {

class CapacityGuard {
public:
    // text gives the box's bytes as they stand. It is asked only near the capacity: reading the
    // bytes as one piece moves the component's gap to the end.
    explicit CapacityGuard(std::function<std::string_view()> text);

    void setCapacity(std::size_t units) { capacity_ = units; }
    std::size_t capacity() const { return capacity_; }

    // Whether a text of `units` units fits, for a caller that knows the length of what it inserts.
    bool holds(std::size_t units) const { return units <= capacity_; }
    // Whether inserting some `insertedBytes` bytes at byte `position` of the text, `textBytes` long,
    // keeps it within the capacity; always while vouched. A refusal is counted.
    bool admits(std::size_t textBytes, std::size_t position, std::size_t insertedBytes);
    // How many insertions have been refused: an insertion was refused when this grew while it was made.
    std::size_t refusals() const { return refusals_; }
    // While the returned saver lives, every insertion is admitted: the caller has checked its length.
    [[nodiscard]] QScopedValueRollback<bool> vouch() { return QScopedValueRollback<bool>(vouched_, true); }

    // The counted length follows the edits: the bytes [position, position + length) are about to go,
    // or have just come.
    void beforeDeletion(std::size_t position, std::size_t length);
    void afterInsertion(std::size_t position, std::size_t length);
    // A new text, whose length is counted once an insertion comes near the capacity.
    void forgetLength() { textLength_.reset(); }

private:
    std::function<std::string_view()> text_;
    std::size_t capacity_;
    // The text's length in UTF-16 units, kept from the first time an insertion came near the
    // capacity (below it in bytes, the text is below it in units too, as no unit takes less than a byte).
    std::optional<std::size_t> textLength_;
    std::size_t refusals_ = 0;
    bool vouched_ = false;
};

} // namespace skribel
