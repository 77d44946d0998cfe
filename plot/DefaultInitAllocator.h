#pragma once
// An allocator whose elements made without a value are left as the memory holds them: a vector of
// doubles resized by millions then touches none of its pages until each value is written, and two
// threads may write their own stretches of it.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace skribel {

template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    using std::allocator<T>::allocator;

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

} // namespace skribel
