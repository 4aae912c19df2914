#pragma once

// Source-like text for the benchmarks: lines of 2 to 13 words picked at
// random, each followed by a blank.

#include <cstddef>
#include <random>
#include <span>
#include <string>

namespace ui2_bench {

// Stops after `lines` lines or once `bytes` bytes are written, whichever
// comes first; the same seed gives the same text.
inline std::string random_source(std::span<const char* const> words, int lines, std::size_t bytes,
                                 unsigned seed = 11) {
    std::mt19937 rng(seed);
    std::string out;
    for (int line = 0; line < lines && out.size() < bytes; ++line) {
        const int n = 2 + static_cast<int>(rng() % 12);
        for (int w = 0; w < n; ++w) {
            out += words[rng() % words.size()];
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace ui2_bench
