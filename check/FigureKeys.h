#pragma once
// The figures of a check as keys of a hash index: a point, a segment (its two ends in one order, so
// that either direction is the same segment) and a circle, compared as the doubles the drawing uses.
// The index keeps only a figure's number and a part of its key's hash, eight bytes a slot in one
// array, and asks for the key of a number when the hashes agree: a check of a million-line list
// looks up every figure, and std::unordered_map would allocate for each.

#include "check/DrawnFigures.h"
#include "plot/Platform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace skribel {

template <std::size_t N>
using FigureKey = std::array<double, N>;

inline FigureKey<2> pointKey(PlanePosition p) { return {p.x, p.y}; }

inline FigureKey<4> segmentKey(PlanePosition a, PlanePosition b) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return {a.x, a.y, b.x, b.y};
}

inline FigureKey<3> circleKey(PlanePosition centre, double r) { return {centre.x, centre.y, r}; }

inline constexpr std::uint32_t kNoFigure = UINT32_MAX;

// Calls each(i, hash of key(i)) for i in [0, count), with the slot of the key some steps ahead
// already asked for: see FigureIndex::prefetch.
template <typename Index, typename KeyAt, typename Each>
void forEachPrefetched(const Index& index, std::uint32_t count, const KeyAt& keyAt, const Each& each) {
    constexpr std::uint32_t kAhead = 16;
    std::uint64_t ahead[kAhead];
    for (std::uint32_t i = 0; i < std::min(count, kAhead); ++i) index.prefetch(ahead[i] = Index::hash(keyAt(i)));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t h = ahead[i % kAhead];
        if (i + kAhead < count) index.prefetch(ahead[i % kAhead] = Index::hash(keyAt(i + kAhead)));
        each(i, h);
    }
}

// From a key to the first figure number put in with it; keyOf(number) gives a number's key. Keys hold
// no -0 and no NaN (see drawnFigures), so the bits of equal keys are equal.
template <typename KeyOf>
class FigureIndex {
public:
    using Key = std::invoke_result_t<const KeyOf&, std::uint32_t>;

    FigureIndex(KeyOf keyOf, std::size_t expected) : keyOf_(std::move(keyOf)) {
        std::size_t room = 16;
        while (room < expected * 2) room *= 2;
        slots_.resize(room);
    }

    // Puts in `number` unless a number of the same key is in already; the first number of its key.
    std::uint32_t insert(std::uint32_t number) { return insert(number, hash(keyOf_(number))); }
    // The same with the hash of its key, from hash().
    std::uint32_t insert(std::uint32_t number, std::uint64_t h) {
        const Key key = keyOf_(number);
        Slot& slot = find(key, h);
        if (slot.number == kNoFigure) {
            slot = {tagOf(h), number};
            if (++size_ * 2 > slots_.size()) grow();
            return number;
        }
        return slot.number;
    }

    // The first number put in with `key`, or kNoFigure.
    std::uint32_t at(const Key& key) const { return at(key, hash(key)); }
    std::uint32_t at(const Key& key, std::uint64_t h) const {
        return const_cast<FigureIndex*>(this)->find(key, h).number;
    }
    std::size_t size() const { return size_; }

    // A million figures put in or looked up in turn would wait for memory at each: a loop over them
    // asks for the slot of a key some steps ahead of the one it takes, with that key's hash.
    void prefetch([[maybe_unused]] std::uint64_t h) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
#endif
    }
    static std::uint64_t hash(const Key& key) {
        std::uint64_t h = 0x9E3779B97F4A7C15u;
        for (const double v : key) {
            h = (h ^ bitCast<std::uint64_t>(v)) * 0xFF51AFD7ED558CCDu;
            h ^= h >> 29;
        }
        return h;
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t number = kNoFigure;
    };

    static std::uint32_t tagOf(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }

    Slot& find(const Key& key, std::uint64_t h) {
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = tagOf(h);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.number == kNoFigure || (slot.tag == tag && keyOf_(slot.number) == key)) return slot;
        }
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.number == kNoFigure) continue;
            std::size_t i = hash(keyOf_(slot.number)) & mask;
            while (slots_[i].number != kNoFigure) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    KeyOf keyOf_;
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace skribel
