#pragma once
// What the platform offers the core beyond the language: a second thread, SSE2, and std::bit_cast,
// which some libraries still lack (emscripten 3.1.6's). A WebAssembly
// build without threads has the thread functions, but a thread made there never runs, so a wait
// for it never ends. SKRIBEL_ONE_THREAD and SKRIBEL_NO_SIMD take either away in a native build, to
// test the paths that such builds take.

#include <bit>

#if defined(__SSE2__) && !defined(SKRIBEL_NO_SIMD)
#define SKRIBEL_SSE2 1
#endif

namespace skribel {

#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || defined(SKRIBEL_ONE_THREAD)
inline constexpr bool kSecondThreadRuns = false;
#else
inline constexpr bool kSecondThreadRuns = true;
#endif

// std::bit_cast, or the compiler's built-in that implements it where the library has none.
template <typename To, typename From>
constexpr To bitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace skribel
