// The long run of the software extended type against the x87: as many random operand pairs as asked
// for, in blocks, each block with a seed of its own, the count and any mismatch printed as it goes.
//   build/bench/bench_extended_differential [pairs, default 50000000] [first seed, default 1]

#include "tests/plot/ExtendedDifferential.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
#if SKRIBEL_X87_LONG_DOUBLE
    const std::uint64_t pairs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 50000000;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    constexpr std::uint64_t kBlock = 1000000;
    std::uint64_t operations = 0, mismatches = 0;
    for (std::uint64_t done = 0, seed = firstSeed; done < pairs; done += kBlock, ++seed) {
        skribel::extended_differential::Comparison comparison(seed);
        comparison.run(pairs - done < kBlock ? pairs - done : kBlock);
        for (const std::string& mismatch : comparison.firstMismatches()) std::printf("%s\n", mismatch.c_str());
        operations += comparison.operations();
        mismatches += comparison.mismatches();
        std::printf("%llu pairs, %llu operations, %llu mismatches\n",
                    static_cast<unsigned long long>(done + comparison.pairs()),
                    static_cast<unsigned long long>(operations), static_cast<unsigned long long>(mismatches));
        std::fflush(stdout);
    }
    return mismatches == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
#else
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "no x87 long double here to compare with\n");
    return EXIT_FAILURE;
#endif
}
