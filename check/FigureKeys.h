#pragma once
// The figures of a check as keys of a hash map: a point, a segment (its two ends in one order, so that
// either direction is the same segment) and a circle, compared as the doubles the drawing uses. The
// map is open addressing in one array, as a check of a million-line list looks up every figure a few
// times and std::unordered_map would allocate for each.

#include "check/DrawnFigures.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

template <std::size_t N>
using FigureKey = std::array<double, N>;

inline FigureKey<2> pointKey(PlanePosition p) { return {p.x, p.y}; }

inline FigureKey<4> segmentKey(PlanePosition a, PlanePosition b) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return {a.x, a.y, b.x, b.y};
}

inline FigureKey<3> circleKey(const DrawnCircle& c) { return {c.centre.x, c.centre.y, c.r}; }

// From a key to the first index put in for it. Keys hold no -0 and no NaN (see drawnFigures), so the
// bits of equal keys are equal.
template <std::size_t N>
class FigureMap {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit FigureMap(std::size_t expected) {
        std::size_t room = 16;
        while (room < expected * 2) room *= 2;
        slots_.resize(room);
    }

    // Puts in key with `index` unless it is in already; the index it has.
    std::uint32_t insert(const FigureKey<N>& key, std::uint32_t index) {
        Slot& slot = find(key);
        if (slot.index == kNone) {
            slot = {key, index};
            if (++size_ * 2 > slots_.size()) grow();
        }
        return slot.index;
    }

    std::uint32_t at(const FigureKey<N>& key) const { return const_cast<FigureMap*>(this)->find(key).index; }
    bool contains(const FigureKey<N>& key) const { return at(key) != kNone; }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        FigureKey<N> key;
        std::uint32_t index = kNone;
    };

    static std::uint64_t hash(const FigureKey<N>& key) {
        std::uint64_t h = 0x9E3779B97F4A7C15u;
        for (const double v : key) h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0xFF51AFD7ED558CCDu;
        return h ^ (h >> 32);
    }

    Slot& find(const FigureKey<N>& key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == kNone || slot.key == key) return slot;
        }
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.index != kNone) find(slot.key) = slot;
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace skribel
